// Generators that draw sprites rather than clouds: KL_StaticAnimation shows a
// frame-animated picture on a quadrilateral that fades with its time line;
// KL_BrownAnimation keeps sprites wandering inside a rectangle; KL_PathAnimtion walks one
// sprite back and forth along a path, upright, turned along it or mirrored with the
// direction of travel (KL_PathGenerator is the level that holds the path). Their frames
// run on clocks of their own.
#pragma once

#include "document/smart_path.h"
#include "particles/core/point_list_form.h"
#include "particles/core/falling_stars.h"
#include "particles/core/generator_textures.h"
#include "particles/core/plant.h"

namespace zv {

// Layer 0 straight onto the scene with frame `frame` of the first image on texture stage 0:
// through the effect with whatever technique it has current, or fixed-function without one
// (the wandering and path-walking sprites; nothing without an image).
void RenderSimpleLayer(DrawTarget& target, const QuadLayers& layers, uint32_t frame);

class KL_StaticAnimation : public StoredLevel<KL_StaticAnimation, KL_SingleRectGN> {
 public:
  static constexpr char16_t kTag[] = u"KL_StaticAnimation";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() {
    return Fields(Stored("frame_speed", &KL_StaticAnimation::frame_speed),
                  Stored("frame_direction", &KL_StaticAnimation::frame_direction));
  }

  KL_StaticAnimation();
  KL_StaticAnimation(const KL_StaticAnimation&) = default;

  // The frame clock only: forward, or backward for a nonzero direction.
  // Its effect and frames: it draws straight onto the scene, without an off-screen target.
  void DeclareResources(ResourceList& list) override { DeclareEffectAndImages(list); }
  void TakeResourceFacts(const ResourceFacts& facts) override { first_image = facts.Image(0); }
  void Update(float t, QuadLayers* layers) override;
  // The quad onto the scene with "Blend_Normal", faded by the time line's value.
  void Render(DrawTarget& target, const QuadLayers& layers) override;
  uint32_t Frame() const { return clock_.frame; }

  MediaSpeedParam frame_speed;          // 0.01 per unit
  MediaParamT<int32_t> frame_direction; // 0 forward
  ImageFacts first_image;               // its frames, as loaded

 private:
  FrameClock clock_;
};

class KL_BrownAnimation : public StoredLevel<KL_BrownAnimation, KL_ParticleRctRgnGenerator> {
 public:
  static constexpr char16_t kTag[] = u"KL_BrownAnimation";
  static constexpr int32_t kVersion = 2;
  static constexpr auto StoredFields() {
    using C = KL_BrownAnimation;
    return Fields(Stored("count", &C::count), Stored("size", &C::size), Stored("motion", &C::motion),
                  Stored("change_interval", &C::change_interval), Stored("steer_time", &C::steer_time),
                  Stored("frame_speed", &C::frame_speed).Since(2));
  }
  // Sprites at most: a stored count cannot flood the frame.
  static constexpr uint32_t kMaxSprites = 16384;

  KL_BrownAnimation();
  // The copy's sprites wander by the copy's own settings, never by those of the object it
  // was copied from (a clone outlives the description it was made from).
  KL_BrownAnimation(const KL_BrownAnimation& other);

  void DeclareResources(ResourceList& list) override { DeclareEffectAndImages(list); }
  void TakeResourceFacts(const ResourceFacts& facts) override { first_image = facts.Image(0); }
  // One layer; the sprites are made by the first update.
  void PrepareRuntime(QuadLayers* layers) override;
  // Frames, the sprites' wandering, sprites made or dropped to the count, then the quads.
  void Update(float t, QuadLayers* layers) override;
  void Render(DrawTarget& target, const QuadLayers& layers) override;

  void Fill();
  void FillSpriteQuads(QuadLayers* layers) const;
  const BrownianSettings& Settings() const { return settings_; }
  uint32_t Frame() const { return clock_.frame; }

  MediaParamT<uint32_t> count;
  UINTSclaleTo<float> size{0, 0.01f};                    // of the picture's pixel size
  UINTSclaleTo<float> motion{0, 0.04f};                  // M
  MediaSpeedParam frame_speed;
  UINTSclaleTo<float> change_interval{0, 0.08f, 0.25f};  // I, seconds
  UINTSclaleTo<float> steer_time{0, 0.02f, 0.02f};       // T, seconds
  ImageFacts first_image;                                // the sprite's frames and size, as loaded

 private:
  // The values every wandering sprite reads at each step.
  void RefreshSettings();

  BrownianSettings settings_;
  FrameClock clock_;
};

class KL_PathGenerator : public StoredLevel<KL_PathGenerator, KL_TexParticleGenerator> {
 public:
  static constexpr char16_t kTag[] = u"KL_PathGenerator";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() {
    return Fields(StoredAs<PathPointsForm>("path", &KL_PathGenerator::path));
  }

  KL_PathGenerator() = default;
  KL_PathGenerator(const KL_PathGenerator&) = default;

  SmartPath<DX_SmartPnt> path;
};

// The ping-pong walk along a path's points.
struct PathWalk {
  int32_t index = 0;     // the point the current segment starts at
  bool forward = true;
  float remaining = 0;   // distance along the current segment
  Vec3 current, previous;
  Vec3 heading{1, 0, 0}; // the last direction of travel

  // Back to the first point, going forward.
  void Restart(const std::vector<Vec3>& points);
  // Moves `distance` on, turning back at the first and last points. A path of one point
  // keeps the sprite there; one whose points all coincide never moves.
  void Walk(const std::vector<Vec3>& points, float distance);
};

class KL_PathAnimtion : public StoredLevel<KL_PathAnimtion, KL_PathGenerator> {
 public:
  static constexpr char16_t kTag[] = u"KL_PathAnimtion";
  static constexpr int32_t kVersion = 2;
  static constexpr auto StoredFields() {
    using C = KL_PathAnimtion;
    return Fields(Stored("path_speed", &C::path_speed), Stored("size", &C::size), Stored("orientation", &C::orientation),
                  Stored("vertical_flip", &C::vertical_flip), Stored("horizontal_flip", &C::horizontal_flip),
                  Stored("frame_speed", &C::frame_speed).Since(2));
  }

  KL_PathAnimtion();
  KL_PathAnimtion(const KL_PathAnimtion&) = default;

  void DeclareResources(ResourceList& list) override { DeclareEffectAndImages(list); }
  void TakeResourceFacts(const ResourceFacts& facts) override { first_image = facts.Image(0); }
  // One layer of one quad; the walk starts at the first point.
  void PrepareRuntime(QuadLayers* layers) override;
  // Clocks, the walk, then the sprite's quad.
  void Update(float t, QuadLayers* layers) override;
  void Render(DrawTarget& target, const QuadLayers& layers) override;

  void FillSpriteQuad(QuadLayers* layers) const;
  const PathWalk& Walk() const { return walk_; }
  uint32_t Frame() const { return clock_.frame; }

  MediaSpeedParam path_speed;   // 3 pixels per second per unit
  MediaSpeedParam frame_speed;
  UINTSclaleTo<float> size{0, 0.01f};
  MediaParamT<int32_t> orientation;  // 0 upright, 1 along the path, 2 mirrored moving left, 3 mirrored moving down
  MediaParamT<int32_t> vertical_flip;
  MediaParamT<int32_t> horizontal_flip;
  ImageFacts first_image;  // the sprite's frames and size, as loaded

 private:
  std::vector<Vec3> points_;  // the path's positions, taken when the run-time object is made
  PathWalk walk_;
  FrameClock clock_;
};

}  // namespace zv
