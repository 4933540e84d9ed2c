// An electric bolt between two points, drawn with the glow: a chain of segments, one
// sprite per segment stretched along it. Ten times a second a new random chain is made,
// and the drawn chain slides from the previous shape towards the new one.
#pragma once

#include <cstdint>
#include <vector>

#include "document/media_params.h"
#include "document/stored_level.h"
#include "objects/sprites/core/fx_sprite_levels.h"

namespace zv {

struct BoltSegment {
  Vec3 midpoint;
  Vec3 direction;  // unit
  Vec3 cross;      // unit
  float length = 0;
};

// A chain of n segments from `start` to `end`: each step aims at the end with a sideways
// error of up to `jaggedness` (a factor), the last one straight at it, so the chain always
// ends at `end`. The headings lie in the plane z = const; z runs evenly along the chain.
void BuildBolt(Vec3 start, Vec3 end, float jaggedness, std::vector<BoltSegment>* chain);

class KL_DischargeFXConstructor : public StoredLevel<KL_DischargeFXConstructor, KL_GlowEffectCtrl> {
 public:
  static constexpr char16_t kTag[] = u"KL_DischargeFXConstructor";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() {
    using C = KL_DischargeFXConstructor;
    return Fields(Stored("start", &C::start_point), Stored("end", &C::end_point),
                  Stored("jaggedness", &C::jaggedness).Notified(), Stored("image_choice", &C::image_choice),
                  Stored("texture_period", &C::texture_period).Notified(),
                  Stored("morph_rate", &C::morph_rate).Notified());
  }
  static constexpr int32_t kEffectResource = 97;
  static constexpr int32_t kImageResource = 95;     // image choice nonzero
  static constexpr int32_t kAltImageResource = 98;  // image choice zero

  KL_DischargeFXConstructor();

  void Reset() override;
  // Both chains afresh before the next frame (the sprite itself is placed by the frame's
  // update). Rebuilt once however many sprites were placed: a rebuild per sprite would
  // make a stored count of n cost n x n at load.
  void InitParticle(SpriteParticle& sprite) override { chains_stale_ = true; }
  // Places the sprite of the next segment of this frame.
  void UpdateParticle(SpriteParticle& sprite) override;
  // The sprite image by the image choice; unplaced, the points go 100 pixels in from the
  // rectangle's corners.
  void LoadResources() override;
  // A new chain ten times a second of the view clock.
  void FrameHook() override;

  const std::vector<BoltSegment>& previous_chain() const { return previous_; }
  const std::vector<BoltSegment>& next_chain() const { return next_; }
  float last_reshape() const { return last_reshape_; }
  bool reshaped() const { return reshaped_ != 0; }

  MediaParamT<Vec3> start_point{{100, 100, 0}};  // pixels
  MediaParamT<Vec3> end_point;                   // pixels
  UINTSclaleTo<float> jaggedness{50, 0.01f};
  MediaParamT<int32_t> image_choice{1};
  UINTSclaleTo<float> texture_period{100, -0.001f, 0.1f};  // seconds: 100 gives 0, 0 gives 0.1
  UINTSclaleTo<float> morph_rate{50, 0.1f};                 // per second

 private:
  void RebuildChains();

  std::vector<BoltSegment> previous_;
  std::vector<BoltSegment> next_;
  Vec3 current_start_;
  uint32_t segment_index_ = 0;
  float last_reshape_ = 0;
  int32_t reshaped_ = 1;
  bool chains_stale_ = true;
};

}  // namespace zv
