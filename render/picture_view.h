// The per-screen 2D view through which a slide is drawn: picture pixels to render-target
// pixels for stretch, fit, fill and render targets, the camera's pan and zoom, the
// per-object depth offset, and the black masks around the picture.
#pragma once

#include <d3d9.h>

#include "render/core/view_math.h"
#include "render/screen_quads.h"
#include "render/solid_quad.h"

namespace zv {

class PictureView {
 public:
  // The rectangle from a screen quad (corner 0's x, corner 1's y, corner 3's x minus
  // corner 0's, corner 2's y minus corner 1's), then Setup and the screen camera.
  void SetupForRect(const ScreenQuad& rect, float pictureWidth, float pictureHeight,
                    float windowWidth, float windowHeight, int mode, bool inTargetView);
  // Projection over the current render target; the window fitted into `rect`.
  void Setup(const FloatRect& rect, const FloatRect& window, int mode);
  void ApplyPanZoom(float pictureWidth, float pictureHeight, Vec3 centre, float scale,
                    bool active) {
    math_.ApplyPanZoom(pictureWidth, pictureHeight, centre, scale, active);
  }
  Matrix ComposeWorld(const Matrix& m) const { return math_.ComposeWorld(m); }
  void SetWorld(const Matrix& m) const;
  // Sets world (composed), view and projection for drawing in picture pixels.
  void SetTransforms(const Matrix& object) const;
  // (Re)builds the four masks as empty opaque black quads.
  void ResetBorders();
  void DrawBorders() const;
  void GetOutputScale(float* x, float* y) const { math_.GetOutputScale(x, y); }

  void SetDepthOffset(const Matrix& m) { math_.depthOffset = m; }
  void SetScreenCamera(ScreenCamera* camera) { camera_ = camera; }
  ScreenCamera* screenCamera() const { return camera_; }
  const PictureViewMath& math() const { return math_; }
  int mode() const { return math_.mode; }
  const SolidQuad& border(int i) const { return borders_[i & 3]; }

 private:
  PictureViewMath math_;
  SolidQuad borders_[4];
  ScreenCamera* camera_ = nullptr;
};

}  // namespace zv
