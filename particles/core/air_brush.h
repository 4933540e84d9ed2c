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

class KL_AirBrush : public KL_TexParticleGenerator {
 public:
  static constexpr char16_t kTag[] = u"KL_AirBrush";
  static constexpr int32_t kVersion = 3;

  KL_AirBrush() = default;
  KL_AirBrush(const KL_AirBrush&) = default;

  bool YesNoQuery() const override { return false; }
  void Update(float, QuadLayers*) override {}
  // Layer 0 with the first image; nothing without one.
  void Render(GeneratorDrawTarget& target, const QuadLayers& layers) override;
  void PrepareRuntime(QuadLayers* layers) override;
  // Authoring side: a sprayed point at `at`.
  void AddPoint(Vec3 at) { points.emplace_back(at); }

  // One rotated quad per point into layer 0, coloured by colour 1 and the time line value.
  void FillPointQuads(QuadLayers* layers) const;

  bool Read(ReadContext& ctx, int32_t version);
  void WriteLevel(WriteContext& ctx) const;

  MediaParamT<uint32_t> brush_size;  // pixels
  float aspect = 1.0f;               // height / width; not stored
  std::vector<GeneratorParticle> points;
};

class KL_Bling : public KL_AirBrush {
 public:
  static constexpr char16_t kTag[] = u"KL_Bling";
  static constexpr int32_t kVersion = 2;

  KL_Bling();
  KL_Bling(const KL_Bling&) = default;

  // Two layers, then every point starts a flash with a random head start.
  void PrepareRuntime(QuadLayers* layers) override;
  void Update(float t, QuadLayers* layers) override;
  // Both layers with their own images, then the composite; nothing with fewer than two.
  void Render(GeneratorDrawTarget& target, const QuadLayers& layers) override;
  KL_Bling* Clone() const override { return new KL_Bling(*this); }
  void Write(WriteContext& ctx) const override { WriteLevel(ctx); }

  // A flash of rise + fall seconds on the point's size; returns its length. A flash of no
  // length gives the point no processes: it stays at rest instead of restarting each frame.
  float StartFlash(GeneratorParticle& point) const;

  bool Read(ReadContext& ctx, int32_t version);
  void WriteLevel(WriteContext& ctx) const;

  MediaSpeedParam flash_speed;   // clock A
  TimeParam rise_time;
  TimeParam fall_time;
  MediaSpeedParam spin_speed;    // clock B
  UINTSclaleTo<float> minimum_size{0, 0.01f};
};

class KL_CustomAirBrush : public KL_AirBrush {
 public:
  static constexpr char16_t kTag[] = u"KL_CustomAirBrush";
  static constexpr int32_t kVersion = 1;

  KL_CustomAirBrush();
  KL_CustomAirBrush(const KL_CustomAirBrush&) = default;

  // One layer; the sprite's frame delays (seconds) and aspect come from its texture set.
  void PrepareSprite(QuadLayers* layers, std::vector<float> frameDelays, float spriteAspect);
  void Update(float t, QuadLayers* layers) override;
  // Layer 0 with the sprite's current frame; nothing without frames.
  void Render(GeneratorDrawTarget& target, const QuadLayers& layers) override;
  KL_CustomAirBrush* Clone() const override { return new KL_CustomAirBrush(*this); }
  void Write(WriteContext& ctx) const override { WriteLevel(ctx); }

  size_t CurrentFrame() const { return current_frame_; }

  bool Read(ReadContext& ctx, int32_t version);
  void WriteLevel(WriteContext& ctx) const;

  KL_ImageFileLink sprite_image;
  MediaSpeedParam animation_speed;

 private:
  std::vector<float> frame_delays_;
  float last_switch_ = 0;
  size_t current_frame_ = 0;
};

class KL_TwinklingStars : public KL_AirBrush {
 public:
  static constexpr char16_t kTag[] = u"KL_TwinklingStars";
  static constexpr int32_t kVersion = 1;

  KL_TwinklingStars();
  KL_TwinklingStars(const KL_TwinklingStars&) = default;

  // One layer; each point twinkles its size around its own stored size.
  void PrepareRuntime(QuadLayers* layers) override;
  void Update(float t, QuadLayers* layers) override;
  KL_TwinklingStars* Clone() const override { return new KL_TwinklingStars(*this); }
  void Write(WriteContext& ctx) const override { WriteLevel(ctx); }

  bool Read(ReadContext& ctx, int32_t version);
  void WriteLevel(WriteContext& ctx) const;

  MediaSpeedParam twinkle_speed;  // 1 + value / 100
};

}  // namespace zv
