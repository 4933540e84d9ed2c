// The device-free half of the picture view and the screen camera: how a picture window
// maps into a screen rectangle for the picture positions stretch, fit and fill, the pan
// and zoom of the camera, and the masks around the picture.
#pragma once

#include <array>

#include "render/core/matrix.h"
#include "render/core/screen_quad.h"

namespace zv {

enum ViewMode : int { kViewStretch = 0, kViewFit = 1, kViewFill = 2, kViewRenderTarget = 3 };

struct FloatRect {
  float x = 0, y = 0, width = 0, height = 0;
};

// Where a window of the given size lands in an a x b rectangle for a mode.
FloatRect FitRect(const FloatRect& window, float a, float b, int mode);

using BorderCorners = std::array<Vec3, 4>;

// The matrices and sizes of one picture view; the device-side PictureView holds one.
class PictureViewMath {
 public:
  // rect: the screen rectangle; window: the visible part of the picture (origin 0, 0).
  void Setup(const FloatRect& rect, const FloatRect& window, int mode, float targetWidth,
             float targetHeight);
  // The camera's pan/zoom: the centre lands mid-window, scaled about it.
  void ApplyPanZoom(float pictureWidth, float pictureHeight, Vec3 centre, float scale,
                    bool active);
  Matrix ComposeWorld(const Matrix& m) const;
  // Ratio between the rectangle and the drawn picture (whole pixels first).
  void GetOutputScale(float* x, float* y) const;
  // Corners of the black masks above, left of, below and right of the window.
  std::array<BorderCorners, 4> Borders() const;

  Matrix projection;
  Matrix view;
  Matrix inverseView;
  Matrix borderWorld;
  Matrix spare;
  Matrix panZoom;
  Matrix depthOffset;
  Vec3 depthDirection;
  float windowWidth = 0, windowHeight = 0;
  float pictureWidth = 0, pictureHeight = 0;
  float rectWidth = 0, rectHeight = 0;
  bool cameraActive = false;
  int mode = kViewFit;
};

// The screen camera's layout of a picture in a W x H view.
struct ScreenCameraMath {
  // backWidth/backHeight: the back buffer, used unless inTargetView.
  void Arrange(float width, float height, float pictureWidth, float pictureHeight, int viewMode,
               bool inTargetView, float backWidth, float backHeight);
  void SetZoom(float offsetX, float offsetY, float scaleX, float scaleY);

  Matrix identity;
  Matrix zoom;
  Matrix world;
  Matrix view = Matrix::LookAtLH({0, 0, -1}, {0, 0, 0}, {0, 1, 0});
  Matrix projection;
  float zoomScaleX = 1, zoomScaleY = 1;
  float zoomOffsetX = 0, zoomOffsetY = 0;
  int mode = kViewFit;
  float pictureWidth = 0, pictureHeight = 0;
  float outputScaleX = 1, outputScaleY = 1;
  float pictureScale = 1;
  int fittedLeft = 0, fittedTop = 0, fittedRight = 0, fittedBottom = 0;
  ScreenQuad quad;
};

}  // namespace zv
