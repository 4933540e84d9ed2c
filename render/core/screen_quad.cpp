/*
 * Places pictures in a view as axis-aligned quads with y growing downwards. FitQuad and FillQuad
 * compare the picture's aspect with the view's to choose which side matches exactly, derive the
 * other from the aspect and centre it.
 */
#include "render/core/screen_quad.h"

namespace zv {

ScreenQuad ScreenQuad::FromRect(float left, float top, float right, float bottom) {
  ScreenQuad q;
  q.c[0].x = left;  q.c[0].y = bottom;
  q.c[1].x = left;  q.c[1].y = top;
  q.c[2].x = right; q.c[2].y = bottom;
  q.c[3].x = right; q.c[3].y = top;
  return q;
}

ScreenQuad ScreenQuad::FullViewport(float width, float height) {
  return FromRect(0, 0, width, height);
}

void ScreenQuad::ScaleToViewport(float w, float h, float backWidth, float backHeight) {
  const float sx = backWidth / w;
  const float sy = backHeight / h;
  for (QuadCorner& corner : c) {
    corner.x *= sx;
    corner.y *= sy;
  }
}

ScreenQuad FitQuad(float aspect, float width, float height) {
  // Aspect 1 in 200 x 100: 1 > 0.5, so the height matches, w is 100 and x is 50.
  if (aspect > height / width) {
    const float w = height / aspect;
    const float x = (width - w) / 2;
    return ScreenQuad::FromRect(x, 0, x + w, height);
  }
  const float h = width * aspect;
  const float y = (height - h) / 2;
  return ScreenQuad::FromRect(0, y, width, y + h);
}

ScreenQuad FillQuad(float aspect, float width, float height) {
  // The same picture here matches the width: h is 200 and y is -50, so 50 overhangs above and
  // below.
  if (aspect > height / width) {
    const float h = width * aspect;
    const float y = (height - h) / 2;
    return ScreenQuad::FromRect(0, y, width, y + h);
  }
  const float w = height / aspect;
  const float x = (width - w) / 2;
  return ScreenQuad::FromRect(x, 0, x + w, height);
}

}  // namespace zv
