// DrawTarget: everything a scene-object description asks of its compiled effect, of the
// picture view and of the picture renderer while it draws. A family's Render is written
// against it alone, so its sequence is checked with a recording double without a device
// (tests/support/recording_draw_target.h); on the device the generic run-time objects bind
// it to their effect, their declared images (declared_resources.h), their own geometry and
// the renderer (render/device_draw_target.h).
//
// Parameters and techniques are set by name just before drawing; a name the effect does
// not have changes nothing. Without an effect (HasEffect false) only the fixed-function
// layer draw reaches the screen.
#pragma once

#include <cstddef>
#include <cstdint>

#include "document/values.h"
#include "render/core/matrix.h"

namespace zv {

// A texture the object binds: one of its declared images (the current frame, or frame f of
// an animated set), the scene behind it, or its off-screen target (the texture being drawn,
// or the one drawn before the last flip).
struct TextureRef {
  enum Kind : uint8_t { kImage, kFrame, kBackground, kTarget, kFlippedTarget };
  Kind kind = kImage;
  uint32_t index = 0;  // the declared image (kImage, kFrame)
  uint32_t frame = 0;  // kFrame

  static constexpr TextureRef Image(size_t i) { return {kImage, static_cast<uint32_t>(i), 0}; }
  static constexpr TextureRef Frame(size_t i, size_t f) {
    return {kFrame, static_cast<uint32_t>(i), static_cast<uint32_t>(f)};
  }
  // The picture, or while an object that reads the background draws, the scene so far.
  static constexpr TextureRef Background() { return {kBackground, 0, 0}; }
  static constexpr TextureRef Target() { return {kTarget, 0, 0}; }
  // The texture of the off-screen target that FlipTarget finished.
  static constexpr TextureRef FlippedTarget() { return {kFlippedTarget, 0, 0}; }
  friend bool operator==(const TextureRef&, const TextureRef&) = default;
};

class DrawTarget {
 public:
  virtual ~DrawTarget() = default;

  // ---- the picture, the picture view
  virtual float PictureWidth() const = 0;
  virtual float PictureHeight() const = 0;
  // Render-target pixels per picture pixel, x then y ("bg_scale_factor").
  virtual void GetOutputScale(float out[2]) const = 0;

  // ---- the compiled effect
  virtual bool HasEffect() const = 0;
  virtual void SetTechnique(const char* name) = 0;
  virtual void SetFloat(const char* name, float value) = 0;
  virtual void SetFloatArray(const char* name, const float* values, int count) = 0;
  virtual void SetVector(const char* name, const Vec4& value) = 0;
  virtual void SetInt(const char* name, int32_t value) = 0;
  virtual void SetBool(const char* name, bool value) = 0;
  virtual void SetMatrix(const char* name, const Matrix& value) = 0;
  // world x view x projection, the world composed by the picture view (its pan, zoom and
  // the object's depth offset) as the renderer composes the world of a geometry it draws
  // ("WorldViewProj" of a transform node's world matrix).
  virtual void SetWorldViewProj(const char* name, const Matrix& world) = 0;
  // The picture view's view x projection ("ViewProj").
  virtual void SetViewProj(const char* name) = 0;

  // ---- textures
  virtual void SetTexture(const char* name, TextureRef texture) = 0;
  // The image declared for parameter `name`, bound to it (nothing when none is declared).
  virtual void BindImage(const char* name) = 0;
  // How many declared images, counted from the first, have a texture.
  virtual size_t TextureCount() const = 0;
  // Texture stage 0 of the fixed-function path.
  virtual void SetStageTexture(TextureRef texture) = 0;

  // ---- geometry: the effect's passes over it (the technique set last)
  // The picture quad: the whole picture. An object with an off-screen target draws it only
  // while the target exists (it is what the quad lays over the scene).
  virtual void DrawPictureQuad() = 0;
  // The object's grid over its covered area.
  virtual void DrawGrid() = 0;
  // Quads first .. first + count - 1 of one of the object's own quad layers, through the
  // effect or with the fixed-function stage. Through the effect they go into the off-screen
  // target while it is begun (nothing when it was asked for and is not there), and onto the
  // scene otherwise.
  virtual void DrawLayer(size_t layer, bool withEffect, uint32_t first, uint32_t count) = 0;

  // ---- the object's off-screen target: begin it, push its view and clear it to `argb`;
  // then end and pop.
  virtual void BeginTarget(uint32_t argb) = 0;
  virtual void EndTarget() = 0;
  // While the target is begun: the texture drawn so far is kept (FlippedTarget), and its
  // other texture becomes the one drawn, cleared to `argb`.
  virtual void FlipTarget(uint32_t argb) = 0;

  // Draws with a named technique.
  void DrawPictureQuad(const char* technique) {
    SetTechnique(technique);
    DrawPictureQuad();
  }
  void DrawGrid(const char* technique) {
    SetTechnique(technique);
    DrawGrid();
  }
  void DrawLayer(const char* technique, size_t layer, uint32_t first, uint32_t count) {
    SetTechnique(technique);
    DrawLayer(layer, true, first, count);
  }
};

}  // namespace zv
