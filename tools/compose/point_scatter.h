// Sprayed points for the descriptions' "scatter": what an author's air brush leaves on
// the picture, drawn from the C runtime's generator so that a description always gives
// the same points.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "document/io_item.h"

namespace zv::compose {

struct ScatterSpec {
  int count = 0;
  float left = 0, top = 0, right = 0, bottom = 0;  // picture pixels
  uint32_t seed = 1;
  float fade = 1.0f;  // y = top + u^fade * height
  struct Channel {
    int index = 0;
    float min = 0, max = 0;
    bool along = false;  // min at the left edge to max at the right, not drawn
  };
  std::vector<Channel> channels;  // drawn in this order after x and y
};

// The channel index of a name (life, size, opacity, age, angle, bling_scale, bling_angle,
// or channel0 to channel9).
std::optional<int> ChannelIndex(std::string_view name);

// Adds the points to an object that holds sprayed points; false (nothing added) for any
// other object.
bool ScatterPoints(KL_IOF_Item& object, const ScatterSpec& spec);

}  // namespace zv::compose
