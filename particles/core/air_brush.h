// The air-brush generators: points sprayed onto the picture, stored with their channel
// values and animated in place (no births, no deaths). Bling flashes and turns its points,
// the custom air brush draws them with a frame-animated sprite, twinkling stars flicker
// their size.
#pragma once

#include <vector>

#include "particles/core/tex_particle_generator.h"

namespace zv {

inline constexpr int kChBlingScale = 6;   // scales the bling quad
inline constexpr int kChBlingAngle = 9;   // angle offset of a bling point
inline constexpr uint32_t kStoredChannelPairs = 5;

class KL_AirBrush : public StoredLevel<KL_AirBrush, KL_TexParticleGenerator> {
 public:
  static constexpr char16_t kTag[] = u"KL_AirBrush";
  static constexpr int32_t kVersion = 3;
  static constexpr auto StoredFields() {
    return Fields(Stored("brush_size", &KL_AirBrush::brush_size),
                  Custom("points", &KL_AirBrush::ReadPoints, &KL_AirBrush::WritePoints));
  }

  KL_AirBrush() = default;
  KL_AirBrush(const KL_AirBrush&) = default;

  bool YesNoQuery() const override { return false; }
  void Update(float, QuadLayers*) override {}
  // Layer 0 with the first image; nothing without one.
  void Render(DrawTarget& target, const QuadLayers& layers) override;
  void PrepareRuntime(QuadLayers* layers) override;
  // Authoring side: a sprayed point at `at`.
  void AddPoint(Vec3 at) { points.emplace_back(at); }

  // One rotated quad per point into layer 0, coloured by colour 1 and the time line value.
  void FillPointQuads(QuadLayers* layers) const;

  MediaParamT<uint32_t> brush_size;  // pixels
  float aspect = 1.0f;               // height / width; not stored
  std::vector<GeneratorParticle> points;

 private:
  // A count (int32 at version 1, then uint32), then each point: x, y, z and, from version 2,
  // a count of channel values (single values at version 2, pairs from version 3).
  void ReadPoints(ReadContext& ctx, int32_t version);
  void WritePoints(WriteContext& ctx) const;
};

class KL_Bling : public StoredLevel<KL_Bling, KL_AirBrush> {
 public:
  static constexpr char16_t kTag[] = u"KL_Bling";
  static constexpr int32_t kVersion = 2;
  static constexpr auto StoredFields() {
    using C = KL_Bling;
    return Fields(Stored("flash_speed", &C::flash_speed), Stored("fall_time", &C::fall_time).Notified(),
                  Stored("rise_time", &C::rise_time).Notified(), Stored("spin_speed", &C::spin_speed).Since(2),
                  Stored("minimum_size", &C::minimum_size).Since(2).Notified());
  }

  KL_Bling();
  KL_Bling(const KL_Bling&) = default;

  // Two layers, then every point starts a flash with a random head start.
  void PrepareRuntime(QuadLayers* layers) override;
  void Update(float t, QuadLayers* layers) override;
  // Both layers with their own images, then the composite; nothing with fewer than two.
  void Render(DrawTarget& target, const QuadLayers& layers) override;

  // A flash of rise + fall seconds on the point's size; returns its length. A flash of no
  // length gives the point no processes: it stays at rest instead of restarting each frame.
  float StartFlash(GeneratorParticle& point) const;

  MediaSpeedParam flash_speed;   // clock A
  TimeParam rise_time;
  TimeParam fall_time;
  MediaSpeedParam spin_speed;    // clock B
  UINTSclaleTo<float> minimum_size{0, 0.01f};
};

class KL_CustomAirBrush : public StoredLevel<KL_CustomAirBrush, KL_AirBrush> {
 public:
  static constexpr char16_t kTag[] = u"KL_CustomAirBrush";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() {
    return Fields(Stored("sprite_image", &KL_CustomAirBrush::sprite_image),
                  Stored("animation_speed", &KL_CustomAirBrush::animation_speed));
  }

  KL_CustomAirBrush();
  KL_CustomAirBrush(const KL_CustomAirBrush&) = default;

  // The sprite's frames, after the textured level's images.
  void DeclareResources(ResourceList& list) override;
  // The sprite's frame delays and aspect, from its texture set (a still sprite is one frame
  // that never switches; without frames nothing is drawn).
  void TakeResourceFacts(const ResourceFacts& facts) override;
  void PrepareRuntime(QuadLayers* layers) override { PrepareSprite(layers, sprite_delays_, sprite_aspect_); }
  // One layer; the sprite's frame delays (seconds) and aspect come from its texture set.
  void PrepareSprite(QuadLayers* layers, std::vector<float> frameDelays, float spriteAspect);
  void Update(float t, QuadLayers* layers) override;
  // Layer 0 with the sprite's current frame; nothing without frames.
  void Render(DrawTarget& target, const QuadLayers& layers) override;

  size_t CurrentFrame() const { return current_frame_; }

  KL_ImageFileLink sprite_image;
  MediaSpeedParam animation_speed;

 private:
  size_t sprite_image_ = 0;  // the declared index of its frames
  std::vector<float> sprite_delays_;
  float sprite_aspect_ = 1.0f;
  std::vector<float> frame_delays_;
  float last_switch_ = 0;
  size_t current_frame_ = 0;
};

class KL_TwinklingStars : public StoredLevel<KL_TwinklingStars, KL_AirBrush> {
 public:
  static constexpr char16_t kTag[] = u"KL_TwinklingStars";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() { return Fields(Stored("twinkle_speed", &KL_TwinklingStars::twinkle_speed)); }

  KL_TwinklingStars();
  KL_TwinklingStars(const KL_TwinklingStars&) = default;

  // One layer; each point twinkles its size around its own stored size.
  void PrepareRuntime(QuadLayers* layers) override;
  void Update(float t, QuadLayers* layers) override;

  MediaSpeedParam twinkle_speed;  // 1 + value / 100
};

}  // namespace zv
