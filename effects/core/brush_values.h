// Small conversions the shader brushes share when they hand stored values to their effects.
#pragma once

#include <cstdint>

namespace zv {

// (R, G, B) / 255 of a COLORREF (red in the low byte).
inline void ColourToFloats(uint32_t colour, float out[3]) {
  out[0] = static_cast<float>(colour & 0xFFu) / 255.0f;
  out[1] = static_cast<float>((colour >> 8) & 0xFFu) / 255.0f;
  out[2] = static_cast<float>((colour >> 16) & 0xFFu) / 255.0f;
}

// A COLORREF from its three bytes.
constexpr uint32_t ColourRef(uint32_t red, uint32_t green, uint32_t blue) {
  return (red & 0xFFu) | ((green & 0xFFu) << 8) | ((blue & 0xFFu) << 16);
}

}  // namespace zv
