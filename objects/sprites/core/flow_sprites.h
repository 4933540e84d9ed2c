// Flows: sprites that stream one way across the view rectangle (leaves, bubbles, snow,
// petals) with a sideways drift that changes at random, and per edge of the rectangle a
// rule for what a sprite does there: leave and come back at the opposite edge after a
// pause, bounce, or bounce after a pause outside. Rain is a flow with rain defaults,
// streaks turned with the direction and pulsing brightness.
#pragma once

#include <cstdint>

#include "document/media_params.h"
#include "document/stored_level.h"
#include "objects/sprites/core/sprite_prop.h"
#include "render/core/matrix.h"

namespace zv {

class KL_FlowConstructor;

enum SpriteEdge : int32_t { kEdgeTop = 0, kEdgeBottom = 1, kEdgeLeft = 2, kEdgeRight = 3 };

// The rule of one edge.
class KL_BoundControl : public StoredLevel<KL_BoundControl, KL_IOF_Item> {
 public:
  static constexpr char16_t kTag[] = u"KL_BoundControl";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() {
    using C = KL_BoundControl;
    return Fields(Stored("mode", &C::mode), Stored("fade_out", &C::fade_out), Stored("fade_in", &C::fade_in),
                  Stored("pause_min", &C::pause_min), Stored("pause_max", &C::pause_max));
  }
  enum Mode : int32_t { kLeave = 0, kBounce = 1, kPauseThenBounce = 2 };

  explicit KL_BoundControl(int32_t edgeOfFlow) : edge(edgeOfFlow) {}

  // Whether this edge handled the sprite this frame (the flow then asks no further edge).
  bool Apply(SpriteParticle& sprite, const KL_FlowConstructor& flow) const;
  // The sprite lies wholly beyond the edge / touches or crosses it.
  bool Outside(const SpriteParticle& sprite, const KL_FlowConstructor& flow) const;
  bool Touches(const SpriteParticle& sprite, const KL_FlowConstructor& flow) const;

  int32_t edge;
  MediaParamT<int32_t> mode{kLeave};
  MediaParamT<uint32_t> fade_out{0};   // milliseconds
  MediaParamT<uint32_t> fade_in{0};    // milliseconds
  MediaParamT<uint32_t> pause_min{0};  // milliseconds
  MediaParamT<uint32_t> pause_max{0};  // milliseconds

 private:
  bool ApplyHandled(SpriteParticle& sprite, const KL_FlowConstructor& flow) const;
  bool ApplyFree(SpriteParticle& sprite, const KL_FlowConstructor& flow) const;
  // The end of a pause starting at the view clock's total.
  float PauseEnd(const KL_FlowConstructor& flow) const;
  bool Horizontal() const { return edge == kEdgeLeft || edge == kEdgeRight; }
};

class KL_FlowConstructor : public StoredLevel<KL_FlowConstructor, KL_ParticleSystemCtrl, KL_BaseSpriteProp> {
 public:
  static constexpr char16_t kTag[] = u"KL_FlowConstructor";
  static constexpr int32_t kVersion = 4;
  static constexpr auto StoredFields() {
    using C = KL_FlowConstructor;
    return Fields(Stored("angle", &C::angle), Stored("drift", &C::drift), Stored("change_rate", &C::change_rate),
                  Stored("flow_speed", &C::flow_speed), Stored("orientation", &C::orientation).Since(3),
                  CustomRead("turned", &C::ReadTurned).Only(2, 2), Framed("top_edge", &C::top_edge).Since(4),
                  Framed("bottom_edge", &C::bottom_edge).Since(4), Framed("left_edge", &C::left_edge).Since(4),
                  Framed("right_edge", &C::right_edge).Since(4));
  }
  enum Orientation : int32_t { kUpright = 0, kTurned = 1, kMirroredByMotion = 2, kFlippedByMotion = 3 };

  KL_FlowConstructor();
  KL_FlowConstructor(const KL_FlowConstructor& other);

  bool NeedsKeyFrame(int) const override { return changed; }
  void InitParticle(SpriteParticle& sprite) override;
  void UpdateParticle(SpriteParticle& sprite) override;
  // The time line thins the stream out and in (all of a stream below two sprites).
  uint32_t GetDrawCount() const override;

  // The direction from the angle: R turns by (360 - angle) degrees, V1 = R (speed, 0, 0),
  // V2 = R (0, 1, 0).
  void SetAngle(uint32_t degrees);

  const KL_BoundControl& Edge(int32_t edge) const;
  const Vec3& flow_vector() const { return flow_vector_; }
  const Vec3& cross_vector() const { return cross_vector_; }
  const Matrix& direction() const { return direction_; }

  MediaParamT<uint32_t> angle{0};           // degrees
  MediaFloat<uint32_t> drift{0, 3.0f};      // sideways speed: value x 3 pixels per second
  MediaFloat<uint32_t> change_rate{0, 0.25f};  // drift changes per second: value x 0.25
  float flow_speed = 0;                     // pixels per second
  MediaParamT<int32_t> orientation{kUpright};
  KL_BoundControl top_edge{kEdgeTop};
  KL_BoundControl bottom_edge{kEdgeBottom};
  KL_BoundControl left_edge{kEdgeLeft};
  KL_BoundControl right_edge{kEdgeRight};

 protected:
  // The size rule, the colour and the axes by orientation.
  void Shape(SpriteParticle& sprite) const;

 private:
  // Version 2 stored whether the sprites turn with the flow.
  void ReadTurned(ReadContext& ctx, int32_t version);

  Vec3 flow_vector_;
  Vec3 cross_vector_{0, 1, 0};
  Matrix direction_;
  ControlHolder<KL_FlowConstructor> callbacks_{this};  // last: leaves the angle first
};

class KL_RainConstructor : public StoredLevel<KL_RainConstructor, KL_FlowConstructor> {
 public:
  static constexpr char16_t kTag[] = u"KL_RainConstructor";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() { return Fields(); }

  KL_RainConstructor();

  bool NeedsKeyFrame(int framesSinceKey) const override { return framesSinceKey > 1; }
  void InitParticle(SpriteParticle& sprite) override;
  void UpdateParticle(SpriteParticle& sprite) override;

  Matrix streak = Matrix::RotationZ(4.732042f);
};

}  // namespace zv
