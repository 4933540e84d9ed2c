// The pixel size of a PNG or JPEG from its header, for placing objects by picture fractions.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace zv::compose {

struct PixelSize {
  int width = 0, height = 0;
};

// Nothing for other formats or a header cut short.
std::optional<PixelSize> ImagePixelSize(const std::vector<uint8_t>& bytes);

}  // namespace zv::compose
