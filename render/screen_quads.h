// Screen-space quads drawn from pre-transformed vertices (the slide-change overlay, the
// splash square, picture quads of some lights) and the screen camera of a picture view.
#pragma once

#include <d3d9.h>

#include <cstdint>

#include "render/core/screen_quad.h"
#include "render/core/view_math.h"
#include "render/d3d_helpers.h"

namespace zv {

struct ColorVertexRhw {
  float x, y, z, rhw;
  D3DCOLOR color;
  static constexpr DWORD kFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;
};
static_assert(sizeof(ColorVertexRhw) == 20);

struct TexturedVertexRhw {
  float x, y, z, rhw;
  D3DCOLOR color;
  float u, v;
  static constexpr DWORD kFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
};
static_assert(sizeof(TexturedVertexRhw) == 28);

struct TextureRecord;

// The quad forms on the current back buffer.
ScreenQuad FullBackBufferQuad();
void ScaleToBackBuffer(ScreenQuad& quad, float width, float height);
// A picture of the record's aspect fitted into / covering W x H.
ScreenQuad FitQuad(const TextureRecord& picture, float width, float height);
ScreenQuad FillQuad(const TextureRecord& picture, float width, float height);

class ColorQuad {
 public:
  void Set(const ScreenQuad& quad, D3DCOLOR argb);
  // Alpha of each vertex = value x 255 (truncated), RGB kept.
  void SetAlphas(float a0, float a1, float a2, float a3);
  void SetVertices(const ScreenQuad& quad);
  void Draw() const;
  const ColorVertexRhw& vertex(int i) const { return vertices_[i & 3]; }

 private:
  void Upload();
  ComPtr<IDirect3DVertexBuffer9> buffer_;
  ColorVertexRhw vertices_[4] = {};
};

class TexturedQuad {
 public:
  // Takes a reference on the texture; positions and texture coordinates from the quad,
  // colours opaque white.
  void Set(IDirect3DTexture9* texture, const ScreenQuad& quad);
  void SetVertices(const ScreenQuad& quad);
  // The program's "KLR" resource 0 (absent: the quad keeps no texture).
  void LoadResourceTexture(const ScreenQuad& quad);
  void SetQuadAlpha(float a);
  // Texture on stage 0, the vertex format and the stream.
  void Bind() const;
  void Draw() const;
  IDirect3DTexture9* texture() const { return texture_.Get(); }
  const TexturedVertexRhw& vertex(int i) const { return vertices_[i & 3]; }

 protected:
  // Decodes the program's own "KLR" resource `id` (size and format from the file, one
  // level, managed, no filtering); null when missing or undecodable.
  static ComPtr<IDirect3DTexture9> ProgramResourceTexture(int id);
  ComPtr<IDirect3DTexture9> texture_;

 private:
  void Upload();
  ComPtr<IDirect3DVertexBuffer9> buffer_;
  TexturedVertexRhw vertices_[4] = {};
};

// The splash: the program's "KLR"/5 image as a centred square of two thirds the height.
class LoadingQuad : public TexturedQuad {
 public:
  bool Load(uint32_t backWidth, uint32_t backHeight);
};

class PictureQuad : public TexturedQuad {
 public:
  // The quad's texture becomes a copy of `source` resampled to 128 << shift square.
  void SetTextureCopy(IDirect3DTexture9* source, uint32_t shift);
};

// Fits a picture into a picture view and sets the world, view and projection transforms.
class ScreenCamera {
 public:
  void Arrange(float width, float height, float pictureWidth, float pictureHeight, int mode,
               bool inTargetView);
  void SetZoom(float offsetX, float offsetY, float scaleX, float scaleY) {
    math_.SetZoom(offsetX, offsetY, scaleX, scaleY);
  }
  const ScreenCameraMath& math() const { return math_; }

 private:
  ScreenCameraMath math_;
};

}  // namespace zv
