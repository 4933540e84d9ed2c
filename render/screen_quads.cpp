/*
 * Keeps four pre-transformed vertices per quad in system memory, mirrors them into a vertex buffer
 * and draws them as a two-triangle strip. Changes flow one way: a setter edits the vertex array
 * and uploads all of it, and drawing reads only the buffer. A quad whose buffer was not created
 * draws nothing. Textures come from the caller, from a resource of the program or from a resampled
 * copy. The device and the back buffer size are looked up in the shared engine context at the time
 * of the call.
 */
#include "render/screen_quads.h"

#include <d3dx9.h>

#include <cstring>

#include "render/engine_context.h"
#include "render/texture_set.h"

namespace zv {

namespace {
// The buffer is created by the first upload, sized for exactly N vertices, and reused after that.
// The managed pool keeps a system memory copy, so the contents survive a device reset without
// another upload. When there is no device or creation fails, the buffer stays null and the next
// upload tries again.
template <class V, size_t N>
void UploadVertices(ComPtr<IDirect3DVertexBuffer9>& buffer, const V (&vertices)[N]) {
  IDirect3DDevice9* device = Engine().device;
  if (!buffer) {
    if (!device || FAILED(device->CreateVertexBuffer(UINT(sizeof(vertices)), D3DUSAGE_WRITEONLY,
                                                     V::kFvf, D3DPOOL_MANAGED, &buffer,
                                                     nullptr))) {
      buffer.Reset();
      return;
    }
  }
  void* data = nullptr;
  if (SUCCEEDED(buffer->Lock(0, 0, &data, 0)) && data) {
    std::memcpy(data, vertices, sizeof(vertices));
    buffer->Unlock();
  }
}

// Truncates: 0.5 gives 127.5 and so 127. The mask keeps the low byte, so values outside 0 to 1
// wrap and do not clamp: 1.01 gives 257, kept as 1.
uint32_t AlphaByte(float a) { return uint32_t(int64_t(a * 255.0f)) & 0xFFu; }
}  // namespace

ScreenQuad FullBackBufferQuad() {
  return ScreenQuad::FullViewport(float(Engine().backBufferWidth), float(Engine().backBufferHeight));
}

void ScaleToBackBuffer(ScreenQuad& quad, float width, float height) {
  quad.ScaleToViewport(width, height, float(Engine().backBufferWidth),
                       float(Engine().backBufferHeight));
}

// Hands the record's aspect to the overload that takes a number, so this is not a recursion.
ScreenQuad FitQuad(const TextureRecord& picture, float width, float height) {
  return FitQuad(picture.aspect, width, height);
}

ScreenQuad FillQuad(const TextureRecord& picture, float width, float height) {
  return FillQuad(picture.aspect, width, height);
}

void ColorQuad::Set(const ScreenQuad& quad, D3DCOLOR argb) {
  // Colours are written first because SetVertices ends with the upload, which then carries both.
  for (ColorVertexRhw& v : vertices_) v.color = argb;
  SetVertices(quad);
}

void ColorQuad::SetAlphas(float a0, float a1, float a2, float a3) {
  const float a[4] = {a0, a1, a2, a3};
  for (int i = 0; i < 4; ++i)
    vertices_[i].color = (vertices_[i].color & 0x00FFFFFFu) | (AlphaByte(a[i]) << 24);
  Upload();
}

void ColorQuad::SetVertices(const ScreenQuad& quad) {
  for (int i = 0; i < 4; ++i) {
    vertices_[i].x = quad.c[i].x;
    vertices_[i].y = quad.c[i].y;
    vertices_[i].z = 0;
    // The corner's z field carries the reciprocal w; the depth itself is fixed at 0.
    vertices_[i].rhw = quad.c[i].z;
  }
  Upload();
}

void ColorQuad::Upload() { UploadVertices(buffer_, vertices_); }

void ColorQuad::Draw() const {
  IDirect3DDevice9* device = Engine().device;
  if (!device || !buffer_) return;
  device->SetFVF(ColorVertexRhw::kFvf);
  device->SetStreamSource(0, buffer_.Get(), 0, sizeof(ColorVertexRhw));
  device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
}

void TexturedQuad::Set(IDirect3DTexture9* texture, const ScreenQuad& quad) {
  texture_ = texture;
  for (TexturedVertexRhw& v : vertices_) v.color = 0xFFFFFFFFu;
  SetVertices(quad);
}

void TexturedQuad::SetVertices(const ScreenQuad& quad) {
  for (int i = 0; i < 4; ++i) {
    vertices_[i].x = quad.c[i].x;
    vertices_[i].y = quad.c[i].y;
    vertices_[i].z = 0;
    vertices_[i].rhw = quad.c[i].z;
    vertices_[i].u = quad.c[i].u;
    vertices_[i].v = quad.c[i].v;
  }
  Upload();
}

void TexturedQuad::SetQuadAlpha(float a) {
  // One alpha for all four corners: 0.5 turns 0xFFFFFFFF into 0x7FFFFFFF.
  for (TexturedVertexRhw& v : vertices_)
    v.color = (v.color & 0x00FFFFFFu) | (AlphaByte(a) << 24);
  Upload();
}

void TexturedQuad::Upload() { UploadVertices(buffer_, vertices_); }

ComPtr<IDirect3DTexture9> TexturedQuad::ProgramResourceTexture(int id) {
  IDirect3DDevice9* device = Engine().device;
  HRSRC info = FindResourceW(nullptr, MAKEINTRESOURCEW(id), L"KLR");
  if (!device || !info) return nullptr;
  const DWORD size = SizeofResource(nullptr, info);
  HGLOBAL loaded = LoadResource(nullptr, info);
  // Resource memory belongs to the loaded module, so nothing has to be freed after decoding.
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  ComPtr<IDirect3DTexture9> texture;
  if (!bytes || size == 0 ||
      FAILED(D3DXCreateTextureFromFileInMemoryEx(
          device, bytes, size, D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 1, 0, D3DFMT_UNKNOWN,
          D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, nullptr, nullptr, &texture)))
    return nullptr;
  return texture;
}

void TexturedQuad::LoadResourceTexture(const ScreenQuad& quad) {
  // The temporary reference lasts until the end of the statement, by which time Set has taken its
  // own.
  Set(ProgramResourceTexture(0).Get(), quad);
}

void TexturedQuad::Bind() const {
  IDirect3DDevice9* device = Engine().device;
  if (!device) return;
  device->SetTexture(0, texture_.Get());
  device->SetFVF(TexturedVertexRhw::kFvf);
  device->SetStreamSource(0, buffer_.Get(), 0, sizeof(TexturedVertexRhw));
}

void TexturedQuad::Draw() const {
  IDirect3DDevice9* device = Engine().device;
  if (!device || !buffer_) return;
  Bind();
  device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
}

bool LoadingQuad::Load(uint32_t backWidth, uint32_t backHeight) {
  // The quad is placed even when the image cannot be loaded; the result only tells whether there
  // is a texture.
  Set(ProgramResourceTexture(5).Get(), SplashQuad(float(backWidth), float(backHeight)));
  return texture_ != nullptr;
}

void PictureQuad::SetTextureCopy(IDirect3DTexture9* source, uint32_t shift) {
  if (shift > 6) shift = 6;  // 8192 pixels: beyond any device's texture limit
  D3DSURFACE_DESC desc{};
  if (!source || FAILED(source->GetLevelDesc(0, &desc))) {
    // An unusable source leaves the quad without a texture, not with the previous one.
    texture_.Reset();
    return;
  }
  // A shift of 0 gives 128, 3 gives 1024 and 6 gives 8192.
  const uint32_t side = 128u << shift;
  texture_ = CloneTexture(source, side, side, desc.Format);
}

void ScreenCamera::Arrange(float width, float height, float pictureWidth, float pictureHeight,
                           int mode, bool inTargetView) {
  const EngineContext& e = Engine();
  // The matrices are computed even without a device, so math() still reflects the last
  // arrangement.
  math_.Arrange(width, height, pictureWidth, pictureHeight, mode, inTargetView,
                float(e.backBufferWidth), float(e.backBufferHeight));
  if (IDirect3DDevice9* device = e.device) {
    SetTransform(device, D3DTS_WORLD, math_.world);
    SetTransform(device, D3DTS_VIEW, math_.view);
    SetTransform(device, D3DTS_PROJECTION, math_.projection);
  }
}

}  // namespace zv
