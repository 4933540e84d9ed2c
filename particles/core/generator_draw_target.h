// What a generator asks of its effect, its textures and the drawing interface while it
// draws its layers. The drawing layer implements it over the generator's ID3DXEffect, its
// texture sets, its off-screen target and the renderer's calls; the generators' drawing
// sequences are written against it, so they are tested without a device.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zv {

// A texture a generator names: the current frame of one of its image links, a frame of a
// custom air brush's sprite, its off-screen target or the scene drawn behind it.
struct GeneratorTexture {
  enum Kind { Layer, SpriteFrame, Target, Background } kind = Layer;
  size_t index = 0;
  friend bool operator==(const GeneratorTexture&, const GeneratorTexture&) = default;
};

class GeneratorDrawTarget {
 public:
  virtual ~GeneratorDrawTarget() = default;
  // Whether the generator's effect loaded; without it only the fixed-function single layer
  // draws.
  virtual bool HasEffect() const = 0;
  // How many image links have textures.
  virtual size_t TextureCount() const = 0;
  virtual void SetTechnique(const char* name) = 0;
  virtual void SetTexture(const char* name, GeneratorTexture texture) = 0;
  // Off-screen target: begin it, push its view and clear it to `argb`; then end and pop.
  virtual void BeginTarget(uint32_t argb) = 0;
  virtual void EndTarget() = 0;
  // Quads first .. first + count - 1 of a layer, through the effect or fixed-function.
  virtual void DrawLayer(size_t layer, bool withEffect, uint32_t first, uint32_t count) = 0;
  // Stage 0 texture of the fixed-function path.
  virtual void SetStageTexture(GeneratorTexture texture) = 0;
  // The effect's passes over the picture quad.
  virtual void DrawPictureQuad() = 0;
};

}  // namespace zv
