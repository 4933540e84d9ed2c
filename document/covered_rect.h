// The screen rectangle a scene object covers, in picture pixels: its left-top corner and its
// extent. Every family reports its area in this one form (an effect its covered quad, a
// generator the bounds of each quad it draws), and the picture lights collect them.
#pragma once

namespace zv {

struct CoveredRect {
  float left = 0, top = 0, width = 0, height = 0;
  friend bool operator==(const CoveredRect&, const CoveredRect&) = default;
};

}  // namespace zv
