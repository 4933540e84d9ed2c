/*
 * Resolves channel names to indices and scatters seeded random points, with their channel values,
 * over a rectangle of a brush.
 */
#include "tools/compose/point_scatter.h"

#include <cmath>

#include "document/crt_random.h"
#include "particles/core/air_brush.h"

namespace zv::compose {

std::optional<int> ChannelIndex(std::string_view name) {
  struct Named {
    std::string_view name;
    int index;
  };
  static constexpr Named kChannels[] = {{"life", kChLife},   {"size", kChSize},
                                        {"opacity", kChOpacity}, {"age", kChAge},
                                        {"angle", kChAngle}, {"bling_scale", kChBlingScale},
                                        {"bling_angle", kChBlingAngle}};
  for (const Named& c : kChannels)
    if (c.name == name) return c.index;
  // Any channel by its number: "channel0" to "channel9".
  if (name.size() == 8 && name.substr(0, 7) == "channel" && name[7] >= '0' && name[7] < '0' + kChannelCount)
    return name[7] - '0';
  return std::nullopt;
}

bool ScatterPoints(KL_IOF_Item& object, const ScatterSpec& spec) {
  auto* brush = dynamic_cast<KL_AirBrush*>(&object);
  // Other kinds of object are refused before any point is added.
  if (!brush) return false;
  // One generator serves x, y, then the drawn channels in list order, so adding a drawn channel
  // shifts the values of later points under the same seed.
  CrtRandom random(spec.seed);
  const auto uniform = [&random] { return static_cast<float>(random.Next()) / kCrtRandMax; };
  const float width = spec.right - spec.left, height = spec.bottom - spec.top;
  for (int i = 0; i < spec.count; ++i) {
    const float x = spec.left + uniform() * width;
    // With a fade of 2, a draw of 0.5 lands 0.25 of the way down: values above 1 crowd points
    // towards the top.
    const float y = spec.top + std::pow(uniform(), spec.fade) * height;
    brush->AddPoint({x, y, 0});
    GeneratorParticle& p = brush->points.back();
    for (const ScatterSpec::Channel& c : spec.channels) {
      // A channel along the rectangle follows the point's place (an aurora's phase runs
      // along its curtain); the others are drawn.
      const float f = c.along ? (width > 0 ? (x - spec.left) / width : 0.0f) : uniform();
      // For a range of 2 to 4, f = 0.25 gives 2.5.
      p.channels[c.index] = c.min + f * (c.max - c.min);
    }
  }
  return true;
}

}  // namespace zv::compose
