// What an effect object asks of the compiled effect and of the picture renderer while it
// draws. The drawing layer implements it over the object's ID3DXEffect (parameters and
// techniques set by name), its textures and the renderer's geometry calls; the effect
// objects' Render sequences are written against it, so they are tested without a device.
// A run-time object whose effect did not load never calls Render.
#pragma once

namespace zv {

// The textures an effect object hands its effect.
enum class FxTexture { Mask, Background, NoiseMap };

class FxDrawTarget {
 public:
  virtual ~FxDrawTarget() = default;
  virtual float PictureWidth() const = 0;
  virtual float PictureHeight() const = 0;
  virtual void SetTechnique(const char* name) = 0;
  virtual void SetFloatArray(const char* name, const float* values, int count) = 0;
  virtual void SetFloat(const char* name, float value) = 0;
  virtual void SetTexture(const char* name, FxTexture texture) = 0;
  // The effect's passes over the picture quad (the whole picture).
  virtual void DrawPictureQuad() = 0;
  // The effect's passes over the object's grid (the covered area only).
  virtual void DrawGrid() = 0;
};

}  // namespace zv
