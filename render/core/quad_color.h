// Vertex colours of quads from a stored colour (COLORREF: red in the lowest byte) and a
// transparency byte.
#pragma once

#include <cstdint>

namespace zv {

// ARGB: r, g, b = byte / 255; a = transparency x factor / 255; each channel 255 at or
// above 1, 0 at or below 0, else truncate(c x 255 + 0.5).
uint32_t PackQuadColor(uint32_t colorref, uint32_t transparency, float factor);

}  // namespace zv
