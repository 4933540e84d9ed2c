/*
 * Centres a box and then carries it from step to step. The position and speed live in the
 * ErrorBox, so placement must come before the first move.
 */
#include "error_box.h"

void PlaceErrorBox(ErrorBox& box, const BoxBounds& b, bool preview) {
  if (preview) {
    box = ErrorBox{0, 0, float(b.right - b.left), float(b.bottom - b.top), 0, 0};
    return;
  }
  box.width = kErrorBoxWidth;
  box.height = kErrorBoxHeight;
  box.x = float(b.left + b.right - kErrorBoxWidth) * 0.5f;
  box.y = float(b.top + b.bottom - kErrorBoxHeight) * 0.5f;
  box.dx = float(b.right - b.left) / 10.0f;
  box.dy = float(b.bottom - b.top) / 20.0f;
}

void MoveErrorBox(ErrorBox& box, const BoxBounds& b, float t) {
  // The direction is tested too, so a box still past an edge after turning keeps heading back
  // instead of turning again.
  if ((box.x + box.dx * t + box.width > float(b.right) && box.dx > 0) ||
      (box.x + box.dx * t < float(b.left) && box.dx < 0)) {
    box.dx = -box.dx;
  }
  if ((box.y + box.dy * t + box.height > float(b.bottom) && box.dy > 0) ||
      (box.y + box.dy * t < float(b.top) && box.dy < 0)) {
    box.dy = -box.dy;
  }
  box.x += box.dx * t;
  box.y += box.dy * t;
}
