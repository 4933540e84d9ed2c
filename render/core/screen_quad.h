// Screen-space quads: four corners in triangle-strip order (bottom-left, top-left,
// bottom-right, top-right) with z and one texture coordinate pair each.
#pragma once

#include <cmath>

namespace zv {

struct QuadCorner {
  float x = 0, y = 0, z = 1.0f, u = 0, v = 0;
};

struct ScreenQuad {
  QuadCorner c[4] = {{0, 0, 1.0f, 0, 1}, {0, 0, 1.0f, 0, 0}, {0, 0, 1.0f, 1, 1},
                     {0, 0, 1.0f, 1, 0}};

  // The axis-aligned rectangle from (left, top) to (right, bottom), default texture coordinates.
  static ScreenQuad FromRect(float left, float top, float right, float bottom);
  // Corners (0, H), (0, 0), (W, H), (W, 0).
  static ScreenQuad FullViewport(float width, float height);
  // Multiplies x by backWidth / w and y by backHeight / h.
  void ScaleToViewport(float w, float h, float backWidth, float backHeight);
};

// The picture of aspect (height / width) fitted into W x H, centred, bars on two sides.
ScreenQuad FitQuad(float aspect, float width, float height);
// The picture covering W x H, centred, overhanging on two sides.
ScreenQuad FillQuad(float aspect, float width, float height);

// Nearest integer, ties to even (the processor's default rounding).
inline int RoundToInt(float x) { return static_cast<int>(std::nearbyint(x)); }

}  // namespace zv

namespace zv {
// The splash square: side two thirds of the height, centred in W x H.
inline ScreenQuad SplashQuad(float width, float height) {
  const float side = height * 2 / 3;
  const float x = (width - side) / 2;
  const float y = (height - side) / 2;
  return ScreenQuad::FromRect(x, y, x + side, y + side);
}
}  // namespace zv
