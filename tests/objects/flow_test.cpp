// Flows and rain: the direction from the angle, the edges' rules (leave, fade, pause and
// come back at the other side; bounce; pause outside then bounce), the time line thinning
// the stream, and the stored records.
#include <gtest/gtest.h>

#include <cmath>

#include "document/crt_random.h"
#include "objects/sprites/core/flow_sprites.h"
#include "sprite_test_support.h"
#include "view_size_scope.h"

namespace zv::test {
namespace {

// A flow in an 800 x 600 view with one 20 x 20 sprite of its own, drift 0.
struct FlowRun {
  // aux.x and aux.y hold the sign of travel on each axis: +1 here, and -1 once a bounce has turned
  // it. With half sizes of 10 the sprite is wholly out on the right beyond x = 810, the limit the
  // edge tests count on.
  explicit FlowRun(uint32_t angle = 0, float speedPixels = 100) {
    flow.flow_speed = speedPixels;
    flow.angle.Set(angle);
    flow.SetAngle(angle);
    sprite.aux = {1, 1, 0};
    sprite.half_width = sprite.half_height = 10;
    sprite.position = {400, 300, 0};
  }
  // Frames of `dt` up to slide time `until`.
  void Run(float until, float dt = 0.05f) {
    // `until` is an absolute slide time, not a duration, because t carries over between calls:
    // Run(0.5f) after Run(0.05f) plays nine more frames. The slack of 1e-4 absorbs the rounding of
    // repeated additions, so the last frame is not lost.
    while (t + dt <= until + 1e-4f) {
      t += dt;
      flow.AdvanceTime(t);
      flow.UpdateParticle(sprite);
    }
  }
  // Members are built in this order and destroyed in reverse, so the view size is in force before
  // flow is constructed and until it is gone.
  ScopedViewSize view{800, 600};
  KL_FlowConstructor flow;
  SpriteParticle sprite;
  float t = 0;
};

TEST(Flow, AngleZeroStreamsRightAtTheSpeedTimesTheSizeFactor) {
  FlowRun run(0, 100);
  run.sprite.size_factor = 0.5f;
  run.Run(1.0f);
  EXPECT_NEAR(run.sprite.position.x, 450, 1e-2f);
  EXPECT_NEAR(run.sprite.position.y, 300, 1e-2f);
}

TEST(Flow, AngleNinetyStreamsUpTheScreen) {
  FlowRun run(90, 100);
  run.Run(1.0f);
  EXPECT_NEAR(run.sprite.position.x, 400, 1e-2f);
  EXPECT_NEAR(run.sprite.position.y, 200, 1e-2f);
}

TEST(Flow, DriftMovesAcrossTheStream) {
  // With a flow speed of 0 the drift is the sole movement. velocity.z scales it and gives its
  // sign: 30 x -1 for one second takes y from 300 to 270.
  FlowRun run(0, 0);
  run.flow.drift.Set(10);  // 30 pixels per second
  run.sprite.velocity.z = -1;
  run.Run(1.0f);
  EXPECT_NEAR(run.sprite.position.y, 270, 1e-2f);
}

// Mode 0: out of the rectangle the sprite fades, waits out of sight, is carried to the
// other side and fades in while moving on.
TEST(FlowEdges, LeavesFadesWaitsAndComesBackAtTheOtherSide) {
  FlowRun run(0, 100);
  KL_BoundControl& right = run.flow.right_edge;
  // Times are in milliseconds: a fade-out of 500 takes 0.05 / 0.5 = 0.1 from the alpha factor per
  // frame. Equal pause limits fix the pause at 0.2 s.
  right.fade_out.Set(500);
  right.fade_in.Set(250);
  right.pause_min.Set(200);
  right.pause_max.Set(200);
  run.sprite.position.x = 811;  // wholly out on the right
  run.Run(0.05f);
  EXPECT_EQ(run.sprite.edge, kEdgeRight);
  EXPECT_EQ(run.sprite.alpha_factor, 1.0f);
  run.Run(0.5f);
  EXPECT_NEAR(run.sprite.alpha_factor, 0.1f, 1e-4f);
  EXPECT_FALSE(run.sprite.waiting);
  run.Run(0.55f);  // half a second of fading in all
  EXPECT_EQ(run.sprite.alpha_factor, 0.0f);
  EXPECT_TRUE(run.sprite.waiting);
  const float x = run.sprite.position.x;
  run.Run(0.6f);  // carried over, it does not move while it waits
  // -9 is one pixel inside the left limit of -10, so the sprite does not count as out again on
  // arrival.
  EXPECT_EQ(run.sprite.position.x, -9.0f);
  EXPECT_TRUE(run.sprite.reentering);
  EXPECT_GE(run.sprite.position.y, 0.0f);
  EXPECT_LE(run.sprite.position.y, 600.0f);
  EXPECT_NE(x, run.sprite.position.x);
  run.Run(0.75f);
  EXPECT_TRUE(run.sprite.waiting);
  EXPECT_EQ(run.sprite.alpha_factor, 0.0f);
  run.Run(0.85f);  // the pause of 0.2 s is over: moving and fading in, 0.2 a frame
  EXPECT_FALSE(run.sprite.waiting);
  EXPECT_GT(run.sprite.alpha_factor, 0.0f);
  EXPECT_GT(run.sprite.position.x, -9.0f);
  run.Run(1.2f);
  EXPECT_EQ(run.sprite.alpha_factor, 1.0f);
  EXPECT_EQ(run.sprite.edge, -1);
  EXPECT_FALSE(run.sprite.reentering);
  EXPECT_TRUE(run.flow.changed);
}

TEST(FlowEdges, NoFadesWrapAtOnce) {
  FlowRun run(0, 100);
  // Without fade times the wrap still goes in steps: the edge is noted at 0.05 s, the alpha factor
  // drops to 0 at 0.1 s, the sprite stands at -9 at 0.15 s, and it is back at full strength by 0.3
  // s.
  run.sprite.position.x = 809;
  run.Run(0.05f);  // 814: wholly out
  EXPECT_EQ(run.sprite.alpha_factor, 1.0f);
  run.Run(0.1f);
  EXPECT_EQ(run.sprite.alpha_factor, 0.0f);
  run.Run(0.15f);
  EXPECT_EQ(run.sprite.position.x, -9.0f);
  run.Run(0.3f);
  EXPECT_EQ(run.sprite.alpha_factor, 1.0f);
  EXPECT_EQ(run.sprite.edge, -1);
}

// Each edge has its own mode, and one left at mode 0 would wrap the sprite instead of turning it.
void SetAllModes(KL_FlowConstructor& flow, int32_t mode) {
  for (KL_BoundControl* e : {&flow.top_edge, &flow.bottom_edge, &flow.left_edge, &flow.right_edge}) e->mode.Set(mode);
}

TEST(FlowEdges, BounceKeepsSpritesInsideAndTurnsThem) {
  // At 30 degrees and 300 pixels a second, ten seconds cover about 2600 pixels across and 1500
  // vertically, enough for more than four turns in this view.
  FlowRun run(30, 300);
  SetAllModes(run.flow, KL_BoundControl::kBounce);
  run.sprite.velocity.z = 0;
  float sx = 1, sy = 1;
  int turns = 0;
  for (int i = 0; i < 200; ++i) {
    run.Run(run.t + 0.05f);
    const SpriteParticle& s = run.sprite;
    ASSERT_GE(s.position.x, -10.0f);
    ASSERT_LE(s.position.x, 810.0f);
    ASSERT_GE(s.position.y, -10.0f);
    ASSERT_LE(s.position.y, 610.0f);
    turns += (s.aux.x != sx) + (s.aux.y != sy);
    sx = s.aux.x;
    sy = s.aux.y;
  }
  EXPECT_GT(turns, 4);
}

TEST(FlowEdges, BounceBringsASpriteOutsideToOnePixelInside) {
  FlowRun run(0, 100);
  SetAllModes(run.flow, KL_BoundControl::kBounce);
  // The first frame only turns the sprite and notes the edge. The second puts it at 800 - 10 - 1 =
  // 789, clear of the edge, so it is not turned again.
  run.sprite.position.x = 900;
  run.Run(0.05f);
  EXPECT_EQ(run.sprite.aux.x, -1.0f);
  EXPECT_EQ(run.sprite.edge, kEdgeRight);
  run.Run(0.1f);
  EXPECT_FLOAT_EQ(run.sprite.position.x, 789.0f);
  EXPECT_EQ(run.sprite.edge, -1);
}

TEST(FlowEdges, PauseOutsideThenBounce) {
  FlowRun run(0, 100);
  run.flow.right_edge.mode.Set(KL_BoundControl::kPauseThenBounce);
  run.flow.right_edge.pause_min.Set(300);
  run.flow.right_edge.pause_max.Set(300);
  // One step of 5 pixels leads to 814, past the limit of 810. The pause of 0.3 s starts there, so
  // the sprite still waits at 0.3 s and has come back past the edge by 0.5 s.
  run.sprite.position.x = 809;
  run.Run(0.05f);  // wholly out: it turns and waits outside
  EXPECT_EQ(run.sprite.aux.x, -1.0f);
  EXPECT_TRUE(run.sprite.waiting);
  const float x = run.sprite.position.x;
  run.Run(0.3f);
  EXPECT_TRUE(run.sprite.waiting);
  EXPECT_LE(run.sprite.position.x, x);  // kept just outside
  EXPECT_GT(run.sprite.position.x, 800.0f);
  run.Run(0.5f);
  EXPECT_FALSE(run.sprite.waiting);
  EXPECT_LT(run.sprite.position.x, 800.0f);  // on its way back in
}

TEST(Flow, TimeLineThinsTheStream) {
  KL_FlowConstructor flow;
  flow.count.Set(10);
  // 10 x 0.35 = 3.5 is cut down to 3 sprites. A count of 1 would be cut down to 0 in the same way,
  // yet the single sprite is still drawn.
  HoldTimeLine(flow.timing, kFadingIn, 0.35f);
  EXPECT_EQ(flow.GetDrawCount(), 3u);
  flow.count.Set(1);
  EXPECT_EQ(flow.GetDrawCount(), 1u);
}

// A change rate of 0 never changes the drift: its period is not computed as 1 / 0.
TEST(Flow, ChangeRateZeroKeepsTheDrift) {
  FlowRun run(0, 0);
  run.sprite.velocity.z = 0.5f;
  run.Run(10.0f, 0.1f);
  EXPECT_EQ(run.sprite.velocity.z, 0.5f);
  EXPECT_EQ(run.sprite.last_change, 0.0f);

  FlowRun rated(0, 0);
  rated.flow.change_rate.Set(4);  // once a second
  rated.Run(3.05f, 0.1f);
  EXPECT_GT(rated.sprite.last_change, 1.9f);  // the third second has begun
}

TEST(Flow, OrientationFollowsTheMotion) {
  FlowRun run(180, 100);  // leftwards
  run.flow.orientation.Set(KL_FlowConstructor::kMirroredByMotion);
  run.Run(0.05f);
  EXPECT_EQ(run.sprite.x_axis, (Vec3{-1, 0, 0}));
  FlowRun up(90, 100);
  up.flow.orientation.Set(KL_FlowConstructor::kFlippedByMotion);
  up.Run(0.05f);
  EXPECT_EQ(up.sprite.y_axis, (Vec3{0, -1, 0}));
}

TEST(Flow, TurnedSpritesTakeTheDirection) {
  ScopedViewSize view(800, 600);
  KL_FlowConstructor flow;
  flow.orientation.Set(KL_FlowConstructor::kTurned);
  flow.angle.Set(90);
  SpriteParticle s;
  // No SetAngle call and no frame come before this, so InitParticle has to supply the direction
  // itself. At 90 degrees it is (cos 90, -sin 90) = (0, -1), as screen y grows downwards.
  flow.InitParticle(s);
  EXPECT_NEAR(s.x_axis.x, 0, 1e-6f);
  EXPECT_NEAR(s.x_axis.y, -1, 1e-6f);
  EXPECT_EQ(s.aux, (Vec3{1, 1, 0}));
  EXPECT_GE(s.velocity.z, -1.0f);
  EXPECT_LE(s.velocity.z, 1.0f);
}

TEST(Rain, FallsDownOnceCopied) {
  ScopedViewSize view(800, 600);
  KL_RainConstructor rain;
  EXPECT_EQ(rain.angle.Get(), 270u);
  EXPECT_EQ(rain.flow_speed, 2000.0f);
  EXPECT_EQ(rain.size_factor_min, 0.5f);
  EXPECT_EQ(rain.orientation.Get(), KL_FlowConstructor::kTurned);
  std::unique_ptr<KL_BaseSpriteProp> clone(rain.Clone());
  auto& copy = static_cast<KL_RainConstructor&>(*clone);
  EXPECT_NEAR(copy.flow_vector().x, 0, 1e-2f);
  EXPECT_NEAR(copy.flow_vector().y, 2000, 1e-2f);
  SpriteParticle s;
  copy.InitParticle(s);
  // Turned with the direction, then by the streak: about upright again.
  EXPECT_NEAR(s.y_axis.y, std::cos(4.732042f + kPi / 2), 1e-4f);
  EXPECT_TRUE(copy.NeedsKeyFrame(2));
  EXPECT_FALSE(copy.NeedsKeyFrame(1));
}

TEST(Rain, PulsesAndEdgesFadeOnAFactorOfOne) {
  ScopedViewSize view(800, 600);
  KL_RainConstructor rain;
  rain.alpha_min = 0.2f;
  rain.alpha_max = 0.8f;
  std::unique_ptr<KL_BaseSpriteProp> clone(rain.Clone());
  auto& copy = static_cast<KL_RainConstructor&>(*clone);
  SpriteParticle s;
  s.aux = {1, 1, 0};
  s.half_width = s.half_height = 4;
  s.position = {400, 100, 0};
  s.alpha_factor = 0.5f;
  s.pulse_rate = 1;
  // The second call makes a frame of 0.1 s. The pulse adds 1 x 0.1 to 0.5, giving 0.6; scaled by
  // the alpha range of 0.6 it would give 0.56. The fall is 2000 x 0.1 = 200 pixels.
  copy.AdvanceTime(0.0f);
  copy.AdvanceTime(0.1f);
  copy.UpdateParticle(s);
  EXPECT_NEAR(s.alpha_factor, 0.6f, 1e-6f);
  EXPECT_NEAR(s.position.y, 100 + 200, 1e-2f);
}

struct FlowVersion {
  int32_t version;
  int32_t stored_orientation;
  int32_t orientation;
  bool edges;
};
std::ostream& operator<<(std::ostream& os, const FlowVersion& c) { return os << c.version; }
class FlowRecord : public ::testing::TestWithParam<FlowVersion> {};

// The record is written by hand in the order it is read: the flow's own values, the four edges
// from version 4 on, then the base class's level. Drift 6 comes back as 18 (x 3) and change rate 8
// as 2 (/ 4).
TEST_P(FlowRecord, ReadsEveryVersion) {
  const FlowVersion& c = GetParam();
  KL_FlowConstructor sprite_level_source;
  DocumentWriter w;
  w.WriteLevel(u"KL_FlowConstructor", c.version);
  w.WriteUInt(45);
  w.WriteUInt(6);
  w.WriteUInt(8);
  w.WriteFloat(120);
  if (c.version == 2) w.WriteInt(c.stored_orientation);
  if (c.version > 2) w.WriteParamValue(c.stored_orientation);
  if (c.version > 3) {
    for (int edge = 0; edge < 4; ++edge) {
      w.WriteLevel(u"KL_BoundControl", 1);
      // Edge 0 is the top and edge 3 the right one. The mode of 2 and the first values, 100 to
      // 103, tell the edges apart, so a swapped order would be noticed.
      w.WriteParamValue(edge == 3 ? 2 : 1);
      for (uint32_t v : {100u + edge, 200u, 300u, 400u}) w.WriteUInt(v);
    }
  }
  WriteContext ctx = w.Context();
  sprite_level_source.KL_BaseSpriteProp::WriteLevel(ctx);
  bool whole = false;
  auto flow = ReadObject<KL_FlowConstructor>(w.Take(), &whole);
  ASSERT_TRUE(flow);
  EXPECT_TRUE(whole);
  EXPECT_EQ(flow->angle.Get(), 45u);
  EXPECT_FLOAT_EQ(flow->drift.Result(), 18.0f);
  EXPECT_FLOAT_EQ(flow->change_rate.Result(), 2.0f);
  EXPECT_EQ(flow->flow_speed, 120.0f);
  EXPECT_EQ(flow->orientation.Get(), c.orientation);
  EXPECT_EQ(flow->right_edge.mode.Get(), c.edges ? 2 : 0);
  EXPECT_EQ(flow->top_edge.fade_out.Get(), c.edges ? 100u : 0u);
  EXPECT_EQ(flow->right_edge.fade_out.Get(), c.edges ? 103u : 0u);
  EXPECT_EQ(flow->left_edge.pause_max.Get(), c.edges ? 400u : 0u);
  // The edge levels written above do not say which edge they belong to, so reading has to leave
  // this field as it was.
  EXPECT_EQ(flow->left_edge.edge, kEdgeLeft);
}

INSTANTIATE_TEST_SUITE_P(Versions, FlowRecord,
                         ::testing::Values(FlowVersion{1, 0, 0, false}, FlowVersion{2, 7, 1, false},
                                           FlowVersion{2, 0, 0, false}, FlowVersion{3, 3, 3, false},
                                           FlowVersion{4, 2, 2, true}),
                         [](const auto& info) {
                           // Version 2 comes twice, with 7 read as 1 and 0 as 0, so the
                           // orientation is needed to keep the test names unique.
                           return std::string("V").append(std::to_string(info.param.version))
                               .append("Orientation").append(std::to_string(info.param.stored_orientation));
                         });

TEST(FlowRecord, CurrentFlowAndRainRoundTrip) {
  KL_FlowConstructor flow;
  flow.angle.Set(200);
  flow.bottom_edge.mode.Set(1);
  flow.bottom_edge.pause_min.Set(55);
  auto back = RoundTripObject(flow);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->bottom_edge.mode.Get(), 1);
  EXPECT_EQ(back->bottom_edge.pause_min.Get(), 55u);
  EXPECT_EQ(back->bottom_edge.edge, kEdgeBottom);

  KL_RainConstructor rain;
  auto rainBack = RoundTripObject(rain);
  ASSERT_TRUE(rainBack);
  EXPECT_EQ(rainBack->flow_speed, 2000.0f);
  EXPECT_EQ(rainBack->angle.Get(), 270u);
}

}  // namespace
}  // namespace zv::test
