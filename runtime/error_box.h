// The box that carries the error message across a black saver window.
#pragma once

struct BoxBounds {
  int left = 0, top = 0, right = 0, bottom = 0;
};

struct ErrorBox {
  float x = 0, y = 0, width = 0, height = 0;  // client pixels; width 0 = not placed yet
  float dx = 0, dy = 0;                       // pixels per second
};

constexpr float kErrorBoxWidth = 300;
constexpr float kErrorBoxHeight = 150;

// First placement: in the preview the box is the whole window and stays; elsewhere a
// 300 by 150 box in the middle, crossing the window in 10 s across and 20 s down.
void PlaceErrorBox(ErrorBox& box, const BoxBounds& bounds, bool preview);

// Moves the box by `seconds`, turning it back at the edges it would pass.
void MoveErrorBox(ErrorBox& box, const BoxBounds& bounds, float seconds);
