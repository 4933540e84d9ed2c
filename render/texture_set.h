// Textures of image links: one texture with its size, the frames of an animated image
// with their delays, and an object's own playback state over such a set.
#pragma once

#include <d3d9.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/core/frame_timer.h"
#include "render/d3d_helpers.h"

namespace zv {

struct TextureRecord {
  ComPtr<IDirect3DTexture9> texture;
  uint32_t width = 0;
  uint32_t height = 0;
  float aspect = 1.0f;

  void Assign(IDirect3DTexture9* t, uint32_t w, uint32_t h);
  bool decoded() const { return texture != nullptr; }
};

struct TextureSet {
  std::vector<ComPtr<IDirect3DTexture9>> textures;
  std::vector<float> delays;  // seconds per frame; empty for a single picture
  uint32_t width = 0;
  uint32_t height = 0;
  float aspect = 1.0f;
  float lastSwitch = 0;
  uint32_t frame = 0;

  TextureRecord FirstFrame() const;
  // The set becomes the one texture of `record`; delays stay.
  void SetSingle(const TextureRecord& record);
  void AdvanceFrame(float t);
  // The frame's texture; null for an empty set.
  IDirect3DTexture9* Current() const;
};

// One stored frame of an engine-side image (sprites, particles).
struct FrameRecord {
  int32_t size = 0;
  std::shared_ptr<const std::vector<uint8_t>> bytes;
  float delay = 0;  // seconds
  std::u16string name;
};

struct AnimatedTextureState {
  uint32_t imageWidth = 0, imageHeight = 0;
  uint32_t textureWidth = 0, textureHeight = 0;
  float uScale = 1, vScale = 1;
  float aspect = 1;
  std::vector<ComPtr<IDirect3DTexture9>> textures;
  std::vector<float> delays;
  uint32_t frame = 0;
  float lastSwitch = 0;

  static AnimatedTextureState FromTextureSet(const TextureSet& set);
  void AdvanceForward(float t);
  void AdvanceBackward(float t);
  IDirect3DTexture9* Current() const;
};

// Decodes each frame into a texture (DXT1 when asked) and takes the delays and the image
// extent inside the texture. Frames that do not decode leave null textures.
void BuildTextures(AnimatedTextureState& state, const std::vector<FrameRecord>& frames,
                   bool dxt1);

// A managed copy of level 0 of `source` resampled to width x height (full mip chain,
// only level 0 filled). Null for a null source or a failed creation.
ComPtr<IDirect3DTexture9> CloneTexture(IDirect3DTexture9* source, uint32_t width,
                                       uint32_t height, D3DFORMAT format);

}  // namespace zv
