#include "tools/compose/mask_painter.h"

#include <algorithm>
#include <cmath>

namespace zv::compose {
namespace {

void PutUInt32(std::vector<uint8_t>* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// 0 at the edge, 1 `feather` inside it, smooth between.
float Inside(float x, float low, float high, float feather) {
  const float d = std::min(x - low, high - x);
  if (d <= 0) return 0;
  if (feather <= 0 || d >= feather) return 1;
  const float t = d / feather;
  return t * t * (3 - 2 * t);
}

}  // namespace

std::vector<uint8_t> RectangleMaskDds(float pictureWidth, float pictureHeight, float left, float top, float right,
                                      float bottom, float feather, int size) {
  std::vector<uint8_t> dds = {'D', 'D', 'S', ' '};
  // DDS_HEADER: size, flags (caps, height, width, pitch, pixel format), height, width,
  // pitch, depth, mip levels, 11 reserved words.
  const uint32_t header[] = {124, 0x1 | 0x2 | 0x4 | 0x8 | 0x1000, static_cast<uint32_t>(size),
                             static_cast<uint32_t>(size), static_cast<uint32_t>(size) * 4, 0, 0};
  for (uint32_t v : header) PutUInt32(&dds, v);
  for (int i = 0; i < 11; ++i) PutUInt32(&dds, 0);
  // DDS_PIXELFORMAT: size, flags (RGB with alpha), no FourCC, 32 bits, the four masks.
  const uint32_t format[] = {32, 0x40 | 0x1, 0, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
  for (uint32_t v : format) PutUInt32(&dds, v);
  // Caps: a texture; no further caps; two reserved words.
  for (uint32_t v : {0x1000u, 0u, 0u, 0u, 0u}) PutUInt32(&dds, v);
  for (int y = 0; y < size; ++y) {
    const float py = (static_cast<float>(y) + 0.5f) * pictureHeight / static_cast<float>(size);
    const float down = Inside(py, top, bottom, feather);
    for (int x = 0; x < size; ++x) {
      const float px = (static_cast<float>(x) + 0.5f) * pictureWidth / static_cast<float>(size);
      const float alpha = down * Inside(px, left, right, feather);
      // B, G, R, A.
      dds.insert(dds.end(), {255, 255, 255, static_cast<uint8_t>(std::lround(alpha * 255.0f))});
    }
  }
  return dds;
}

}  // namespace zv::compose
