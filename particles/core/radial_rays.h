// KL_RadialRays: a fan of textured rays from the position, like sun rays, spread around a
// full turn and turning slowly (forwards, backwards or swinging), optionally with random
// lengths and spacing that stay the same from frame to frame.
#pragma once

#include "particles/core/static_generator.h"

namespace zv {

class KL_RadialRays : public StoredLevel<KL_RadialRays, KL_StaticGenerator> {
 public:
  static constexpr char16_t kTag[] = u"KL_RadialRays";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() {
    using C = KL_RadialRays;
    return Fields(Stored("ray_length", &C::ray_length), Stored("ray_width", &C::ray_width),
                  Stored("ray_count", &C::ray_count), Stored("texture_index", &C::texture_index),
                  Stored("random", &C::random), Stored("seed", &C::seed),
                  Stored("random_minimum", &C::random_minimum).Notified(), Stored("turn_speed", &C::turn_speed),
                  Stored("turn_mode", &C::turn_mode), Stored("growth_minimum", &C::growth_minimum).Notified(),
                  Stored("swing_amplitude", &C::swing_amplitude).Notified());
  }
  // Rays at most: a stored count cannot flood the frame.
  static constexpr uint32_t kMaxRays = 4096;

  KL_RadialRays();
  KL_RadialRays(const KL_RadialRays&) = default;

  // One layer and the fan.
  void PrepareRuntime(QuadLayers* layers) override;
  // The turning clock and angle, then the fan (written here, before the frame draws).
  void Update(float t, QuadLayers* layers) override;
  // The fan into the off-screen target with its image, composited by blend mode; nothing
  // when the texture index names no image.
  void Render(DrawTarget& target, const QuadLayers& layers) override;

  // The rays at the current angle. A random fan is drawn from a generator of its own
  // seeded with the seed on every frame: the same fan each time, and the rest of the show
  // draws the same numbers as if there were no rays.
  void FillRayQuads(QuadLayers* layers) const;
  float Angle() const { return angle_; }

  MediaParamT<uint32_t> ray_length;               // L, pixels
  MediaParamT<uint32_t> ray_width;                // W, pixels
  MediaParamT<uint32_t> ray_count;                // n
  MediaParamT<int32_t> texture_index;
  MediaParamT<int32_t> random;
  MediaParamT<uint32_t> seed;
  UINTSclaleTo<float> random_minimum{0, -0.01f, 1.0f};  // m
  MediaSpeedParam turn_speed;
  MediaParamT<int32_t> turn_mode;                 // 0 forwards, 1 backwards, 2 swinging
  UINTSclaleTo<float> growth_minimum{0, -0.01f, 1.0f};  // g0
  UINTSclaleTo<float> swing_amplitude{0, 0.02f};  // radians

 private:
  float angle_ = 0;  // the turn, radians
};

}  // namespace zv
