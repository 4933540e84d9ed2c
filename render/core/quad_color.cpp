/*
 * Packs a stored colour and a transparency byte into ARGB, which moves red from the lowest byte up
 * to bits 16 to 23.
 */
#include "render/core/quad_color.h"

namespace zv {

namespace {
uint32_t Channel(float c) {
  if (c >= 1.0f) return 255;
  if (c <= 0.0f) return 0;
  return uint32_t(c * 255.0f + 0.5f);
}
}  // namespace

uint32_t PackQuadColor(uint32_t colorref, uint32_t transparency, float factor) {
  const uint32_t r = Channel(float(colorref & 0xFF) / 255.0f);
  const uint32_t g = Channel(float((colorref >> 8) & 0xFF) / 255.0f);
  const uint32_t b = Channel(float((colorref >> 16) & 0xFF) / 255.0f);
  // The factor applies before the clamp: 128 with factor 2 gives 256 / 255 and saturates at 255.
  const uint32_t a = Channel(float(transparency & 0xFF) * factor / 255.0f);
  return a << 24 | r << 16 | g << 8 | b;
}

}  // namespace zv
