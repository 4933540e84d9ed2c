// What a particle system asks of its effect, its textures, its glow surface and the
// drawing interface while it draws. The drawing layer implements it over the look's
// compiled effect, texture states and blur surface and the renderer's calls; the systems'
// drawing sequences are written against it, so they are checked without a device.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zv {

class ParticleProps;

// A texture a look names: the current frame of one of its images, the blurred glow, or the
// scene drawn behind the object.
enum class ParticleTexture : uint8_t { kFrame, kGlow, kBackground };

class ParticleDrawTarget {
 public:
  virtual ~ParticleDrawTarget() = default;

  // The look whose effect, textures and glow surface the calls below use.
  virtual void UseLook(const ParticleProps& look) = 0;
  virtual bool HasEffect() const = 0;
  // Whether image `index` of the look has a current frame texture.
  virtual bool HasFrame(size_t index) const = 0;
  virtual void SetTexture(const char* name, ParticleTexture texture, size_t index = 0) = 0;
  virtual void SetFloat(const char* name, float value) = 0;
  virtual void SetFloatArray(const char* name, const float* values, uint32_t count) = 0;
  virtual void SetTechnique(const char* name) = 0;
  // The glow surface's first target becomes the one drawn into, cleared; false when it has
  // no targets (then nothing of the glow is drawn).
  virtual bool BeginGlow() = 0;
  // Blurs it (two passes and two per extra pass) and gives the caller's target back; the
  // blurred texture is ParticleTexture::kGlow.
  virtual void EndGlow(uint32_t extraPasses) = 0;
  // Mesh part `part` through every pass of the effect; a null technique keeps the one
  // that is current on the effect.
  virtual void DrawPart(size_t part, const char* technique) = 0;
  // The renderer's picture quad through every pass of the effect.
  virtual void DrawPictureQuad() = 0;
};

}  // namespace zv
