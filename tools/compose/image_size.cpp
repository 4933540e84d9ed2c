#include "tools/compose/image_size.h"

#include <algorithm>
#include <iterator>

namespace zv::compose {
namespace {

uint32_t BigEndian(const std::vector<uint8_t>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | b[at + static_cast<size_t>(i)];
  return v;
}

std::optional<PixelSize> PngSize(const std::vector<uint8_t>& b) {
  // Signature (8), chunk length (4), "IHDR", then width and height.
  if (b.size() < 24 || b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return std::nullopt;
  return PixelSize{static_cast<int>(BigEndian(b, 16, 4)), static_cast<int>(BigEndian(b, 20, 4))};
}

// The first start-of-frame segment (markers C0 to CF but C4, C8 and CC, which are tables
// and a reserved code) holds the height, then the width.
std::optional<PixelSize> JpegSize(const std::vector<uint8_t>& b) {
  size_t at = 2;
  while (at + 4 <= b.size()) {
    if (b[at] != 0xFF) return std::nullopt;
    const uint8_t marker = b[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    const size_t length = BigEndian(b, at + 2, 2);
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (at + 9 > b.size()) return std::nullopt;
      return PixelSize{static_cast<int>(BigEndian(b, at + 7, 2)), static_cast<int>(BigEndian(b, at + 5, 2))};
    }
    if (length < 2) return std::nullopt;
    at += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<PixelSize> ImagePixelSize(const std::vector<uint8_t>& bytes) {
  static constexpr uint8_t kPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (bytes.size() >= 8 && std::equal(std::begin(kPng), std::end(kPng), bytes.begin())) return PngSize(bytes);
  if (bytes.size() >= 4 && bytes[0] == 0xFF && bytes[1] == 0xD8) return JpegSize(bytes);
  return std::nullopt;
}

}  // namespace zv::compose
