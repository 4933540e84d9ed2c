/*
 * Works out, without a device, the matrices and sizes that place a picture in a view. In
 * PictureViewMath, Setup comes first: ApplyPanZoom uses its window size, and ComposeWorld and
 * GetOutputScale use its mode. ScreenCameraMath does its layout in one Arrange call, which ends by
 * setting the zoom through SetZoom. In the matrix products the left factor applies first.
 */
#include "render/core/view_math.h"

#include <cmath>

namespace zv {

FloatRect FitRect(const FloatRect& window, float a, float b, int mode) {
  // Both aspects are height / width. A 100 x 100 window in a 200 x 100 rectangle has d 1 and c
  // 0.5: fit gives x 50 and size 100 x 100, fill gives y -50 and size 200 x 200.
  const float d = window.height / window.width;
  const float c = b / a;
  if (mode == kViewFit) {
    if (d > c) return {(a - b / d) / 2, 0, b / d, b};
    return {0, (b - d * a) / 2, a, d * a};
  }
  if (mode == kViewFill) {
    if (d > c) return {0, (b - d * a) / 2, a, d * a};
    return {(a - b / d) / 2, 0, b / d, b};
  }
  // The remaining modes take the whole rectangle and ignore the aspect.
  return {0, 0, a, b};
}

void PictureViewMath::Setup(const FloatRect& rect, const FloatRect& window, int viewMode,
                            float targetWidth, float targetHeight) {
  windowWidth = window.width;
  windowHeight = window.height;
  rectWidth = rect.width;
  rectHeight = rect.height;
  mode = viewMode;
  projection = Matrix::OrthoOffCenterLH(0, targetWidth, targetHeight, 0, -5000, 5000);
  const FloatRect fitted = FitRect(window, rect.width, rect.height, mode);
  view = Matrix::Scaling(fitted.width / window.width, fitted.height / window.height, 1) *
         Matrix::Translation(rect.x + fitted.x, rect.y + fitted.y, 0);
  inverseView = Inverse(view);
}

void PictureViewMath::ApplyPanZoom(float picWidth, float picHeight, Vec3 centre, float scale,
                                   bool active) {
  cameraActive = active;
  const float hx = windowWidth / 2;
  const float hy = windowHeight / 2;
  // The first two translations add up to -centre, so scaling happens about the centre before it
  // moves to mid-window. With window width 200, centre.x 30 and scale 2, x 30 lands at 100 and x
  // 40 at 120.
  panZoom = Matrix::Translation(hx - centre.x, hy - centre.y, 0) *
            Matrix::Translation(-hx, -hy, 0) * Matrix::Scaling(scale, scale, 1) *
            Matrix::Translation(hx, hy, 0);
  depthDirection = {picWidth / 2 - centre.x, picHeight / 2 - centre.y, 0};
}

Matrix PictureViewMath::ComposeWorld(const Matrix& m) const {
  Matrix r = m;
  // Render target mode skips both pan/zoom and borderWorld, but depthOffset below still applies
  // while the camera is active.
  if (mode != kViewRenderTarget) r = m * (cameraActive ? panZoom : borderWorld);
  if (cameraActive) r = r * depthOffset;
  return r;
}

void PictureViewMath::GetOutputScale(float* x, float* y) const {
  // The fit uses whole sizes but the ratio keeps the fraction: stretching a width of 100.6 gives
  // 100.6 / 100 = 1.006.
  const float w = std::trunc(rectWidth);
  const float h = std::trunc(rectHeight);
  if (mode == kViewFit || mode == kViewFill) {
    const FloatRect fitted = FitRect({0, 0, windowWidth, windowHeight}, w, h, mode);
    *x = rectWidth / fitted.width;
    *y = rectHeight / fitted.height;
    return;
  }
  *x = rectWidth / w;
  *y = rectHeight / h;
}

std::array<BorderCorners, 4> PictureViewMath::Borders() const {
  const float W = windowWidth;
  const float H = windowHeight;
  // The masks reach 1000 units beyond the window. The side masks also span the full height from
  // -1000 to H + 1000, so they overlap the other two at the corners.
  return {{
      {{{W + 1000, -1000, 0}, {W + 1000, 0, 0}, {-1000, -1000, 0}, {-1000, 0, 0}}},
      {{{-1000, -1000, 0}, {0, -1000, 0}, {-1000, H + 1000, 0}, {0, H + 1000, 0}}},
      {{{-1000, H + 1000, 0}, {-1000, H, 0}, {W + 1000, H + 1000, 0}, {W + 1000, H, 0}}},
      {{{W + 1000, H + 1000, 0}, {W, H + 1000, 0}, {W + 1000, -1000, 0}, {W, -1000, 0}}},
  }};
}

void ScreenCameraMath::Arrange(float W, float H, float pw, float ph, int viewMode,
                               bool inTargetView, float backWidth, float backHeight) {
  // A picture that failed to load has no size: lay it out as the view itself rather than
  // dividing by zero (and converting the result to pixels).
  if (!(pw > 0 && ph > 0)) {
    pw = W;
    ph = H;
  }
  // Leaving before the first member is written keeps the previous layout when the view has no
  // size.
  if (!(W > 0 && H > 0)) return;
  mode = viewMode;
  pictureWidth = pw;
  pictureHeight = ph;
  const float r = ph / pw;
  float wf, hf;
  int ox = 0, oy = 0;
  // A 50 x 50 picture in a 200 x 100 view has r 1 > 0.5, so it is fitted to 100 x 100 with ox 50.
  if (r > H / W) {
    wf = H / r;
    hf = H;
    ox = static_cast<int>((W - wf) * 0.5f);
  } else {
    wf = W;
    hf = W * r;
    oy = static_cast<int>((H - hf) * 0.5f);
  }
  fittedLeft = ox;
  fittedTop = oy;
  fittedRight = ox + static_cast<int>(wf);
  fittedBottom = oy + static_cast<int>(hf);
  quad = ScreenQuad::FromRect(float(ox), float(oy), float(ox) + wf, float(oy) + hf);
  // Picture pixels per view unit, taken from the side that fits exactly; in the example above 50 /
  // 100 = 0.5.
  pictureScale = wf == W ? pw / W : ph / H;
  if (!inTargetView) quad.ScaleToViewport(W, H, backWidth, backHeight);

  projection = Matrix::OrthoOffCenterLH(0, W, H, 0, -5000, 5000);
  const float sw = inTargetView ? W : backWidth;
  const float sh = inTargetView ? H : backHeight;
  outputScaleX = sw / wf;
  outputScaleY = sh / hf;
  world = Matrix::Scaling(1 / pictureScale, 1 / pictureScale, 1) *
          Matrix::Translation(ox / (sw / W), oy / (sh / H), 0);

  float zx = 1, zy = 1;
  if (mode == kViewStretch || mode == kViewRenderTarget) {
    // This is the view size over the fitted size, up to the truncation of ox: (2 x 50 + 100) / 100
    // = 2 removes the side bars.
    zx = (2 * ox + wf) / wf;
    zy = (2 * oy + hf) / hf;
  } else if (mode == kViewFill) {
    // Fill applies one factor to both axes, taken from the axis that has bars, so the aspect is
    // kept.
    zx = zy = ox == 0 ? (2 * oy + hf) / hf : (2 * ox + wf) / wf;
  }
  // SetZoom moves before it scales, so this offset keeps the picture's middle in place: pw 50 and
  // zx 2 give -12.5, and (25 - 12.5) x 2 = 25.
  SetZoom((1 - zx) * 0.5f * pw / zx, (1 - zy) * 0.5f * ph / zy, zx, zy);
}

void ScreenCameraMath::SetZoom(float offsetX, float offsetY, float scaleX, float scaleY) {
  zoomOffsetX = offsetX;
  zoomOffsetY = offsetY;
  // The members hold the inverse, 0.5 for a scale of 2, so the scales passed in must not be zero.
  zoomScaleX = 1 / scaleX;
  zoomScaleY = 1 / scaleY;
  zoom = Matrix::Translation(offsetX, offsetY, 0) * Matrix::Scaling(scaleX, scaleY, 1);
}

}  // namespace zv
