// The butterfly's flight model over a few steps: the matrices of its body and wings, its
// banking into turns, the beat of its wings, what the edges of its rectangle make it do,
// how it changes between flapping and gliding, and its random decisions.
#include <gtest/gtest.h>

#include <cmath>

#include "document/crt_random.h"
#include "objects/meshes/core/animation_base.h"
#include "objects/meshes/core/butterfly.h"
#include "objects/meshes/core/butterfly_flight.h"
#include "mesh_test_support.h"
#include "objects/view_size_scope.h"

namespace zv::test {
namespace {

// Maps one draw to 0..1 by dividing by 32767. The tests run it on a second generator with the same
// seed, so its draws must be taken in the same order and number as the butterfly takes them.
float Unit(CrtRandom& r) { return static_cast<float>(r.Next()) / 32767.0f; }

// Holds the constructor object whose fields act as the butterfly's inputs. Tests change them
// between steps, and the butterfly reads them back through the reference it was built with.
class FlightTest : public ::testing::Test {
 protected:
  FlightTest() : view_(800, 600) {}

  // A butterfly in a steady state: heading, speed and bank at their targets.
  void Settle(ZO_Butterfly& b, float heading) {
    // Current and target are equal, so the heading is at rest. The position is the middle of the
    // 800 x 600 view, which keeps the edge rules out of play until a test moves x or y.
    b.heading = {heading, heading, 350};
    b.x = 400;
    b.y = 300;
    owner_.time_step = 0.02f;
    owner_.total_time = 0.1f;
  }

  ScopedViewSize view_;
  KL_ButterflyConstructor owner_;
};

TEST_F(FlightTest, StartsAtARandomPointWithARandomHeading) {
  owner_.left_fraction = 0.5f;
  CrtSrand(11);
  CrtRandom expected(11);
  // The three initialisers run from left to right, so r1, r2 and r3 are the first, second and
  // third draws: x, y and heading.
  const float r1 = Unit(expected), r2 = Unit(expected), r3 = Unit(expected);
  ZO_Butterfly b(owner_);
  // With the left edge at half of 800, x is spread over the remaining 400 pixels and starts at
  // 400.
  EXPECT_FLOAT_EQ(b.x, r1 * 400 + 400);
  EXPECT_FLOAT_EQ(b.y, r2 * 600);
  EXPECT_FLOAT_EQ(b.heading.current, 360 * r3);
  EXPECT_EQ(b.heading.target, b.heading.current);
  EXPECT_EQ(b.flap_speed, 100.0f);
  EXPECT_EQ(b.vertical.rate, 250.0f);
  EXPECT_TRUE(MatrixNear(b.size_matrix, Matrix::Identity())) << "size 100 is the mesh's own size";
  owner_.size.Set(250);
  EXPECT_TRUE(MatrixNear(b.size_matrix, UniformScaling(2.5f))) << "the size follows its parameter";
}

TEST_F(FlightTest, OneStepComposesTheBodyAndWings) {
  owner_.size.Set(200);
  std::unique_ptr<FrameTree> tree = owner_.BuildTree();
  auto* b = dynamic_cast<ZO_Butterfly*>(tree->root().controller());
  ASSERT_NE(b, nullptr);
  // Replaces the random start with a fixed one, so the matrices below can be written out in
  // numbers.
  Settle(*b, 0);
  tree->root().Update(nullptr);

  // Wings 0 -> 14 degrees; at half speed the nose is up 7.5 degrees; moved 1 pixel right and
  // 1 down (speeds 50).
  EXPECT_FLOAT_EQ(b->flap_angle, 14.0f);
  // The body's own placement, applied after the flight turns and before the move to the new
  // position. The order of factors matters, because with row vectors the leftmost acts first.
  const Matrix local = UniformScaling(0.5f) * RotationYDegrees(90);
  // The body bobs against the wings: at 14 degrees it is shifted by 14 x -3 / 45, about -0.93,
  // before the turns.
  const Matrix body = UniformScaling(2) * Matrix::Translation(0, 14 * -3.0f / 45, 0) * RotationZDegrees(0) *
                      RotationXDegrees(10) * RotationXDegrees(7.5f) * RotationYDegrees(0) * local *
                      Matrix::Translation(401, 301, 0);
  EXPECT_TRUE(MatrixNear(tree->root().world, body));
  EXPECT_TRUE(MatrixNear(tree->node(1).world, RotationZDegrees(14) * body));
  // Both wings turn by the same +14 degrees. The mirroring in x comes after the turn, so the
  // second wing is a reflection of the first and they rise together.
  EXPECT_TRUE(MatrixNear(tree->node(2).world, RotationZDegrees(14) * Matrix::Scaling(-1, 1, 1) * body));
  EXPECT_EQ(tree->node(1).flag, 1) << "a wing beating down shows one face";
  EXPECT_EQ(tree->node(2).flag, 0) << "its mirror the other";
}

TEST_F(FlightTest, WingScaleScalesEachWingNode) {
  owner_.wing_scale = 0.5f;
  std::unique_ptr<FrameTree> tree = owner_.BuildTree();
  ASSERT_EQ(tree->size(), 3u);
  EXPECT_TRUE(MatrixNear(tree->node(1).local, UniformScaling(0.5f)));
  EXPECT_TRUE(MatrixNear(tree->node(2).local, UniformScaling(0.5f)));
}

TEST_F(FlightTest, WingsBeatBetweenTheirLimits) {
  ZO_Butterfly b(owner_);
  Settle(b, 0);
  KL_Frame node;
  float highest = 0, lowest = 0;
  // The wings climb 0.02 x 7 x 100 = 14 degrees a step, so from 0 they pass 55 at 56 on the fourth
  // step and then fall by 22.4 a step. 200 steps cover many beats.
  for (int i = 0; i < 200; ++i) {
    owner_.total_time = 0.1f;  // no decision
    b.Apply(node);
    highest = std::max(highest, b.flap_angle);
    lowest = std::min(lowest, b.flap_angle);
    // The limit is tested after the angle has moved, so the angle may overshoot for one step, but
    // the speed must already point back.
    if (b.flap_angle > b.flap_max) {
      EXPECT_EQ(b.flap_speed, -160.0f);
    }
    if (b.flap_angle < b.flap_min) {
      EXPECT_EQ(b.flap_speed, 100.0f);
    }
  }
  EXPECT_GT(highest, 55.0f);
  // The overshoot stays below one step of the faster, downward beat: 55 + 22.4 = 77.4.
  EXPECT_LT(highest, 55.0f + 0.02f * 7 * 160);
  EXPECT_LT(lowest, -55.0f);
  EXPECT_EQ(b.wing1()->cull, b.flap_angle > 0);
  EXPECT_EQ(b.wing2()->cull, b.flap_angle < 0);
}

TEST_F(FlightTest, SettledHeadingKeepsTheBankLevel) {
  ZO_Butterfly b(owner_);
  Settle(b, 30);
  KL_Frame node;
  for (int i = 0; i < 20; ++i) {
    owner_.total_time = 0.1f;
    b.Apply(node);
  }
  // Exact comparison is right here: a heading at its target must never start a bank, not even a
  // small one that later cancels.
  EXPECT_EQ(b.bank.current, 0.0f);
  EXPECT_EQ(b.bank.target, 0.0f);
}

TEST_F(FlightTest, BanksIntoATurnAndLevelsOut) {
  ZO_Butterfly b(owner_);
  Settle(b, 0);
  // The target lies above the current 0, so the rate stays at +350 and the turn is towards larger
  // angles.
  b.heading.SetTarget(90);
  KL_Frame node;
  owner_.total_time = 0.1f;
  b.Apply(node);
  EXPECT_EQ(b.bank.target, 25.0f) << "turning towards a larger heading";
  // In one step the bank moves 0.02 x 50 = 1 degree while the heading moves 7, so the bank lags
  // behind its target of 25.
  EXPECT_FLOAT_EQ(b.bank.current, 0.02f * 50);
  EXPECT_FLOAT_EQ(b.heading.current, 0.02f * 350);

  b.heading = {90, 0, -350};
  b.Apply(node);
  EXPECT_EQ(b.bank.target, -25.0f) << "and the other way";

  b.heading = {10, 10, 350};
  // Bank at its target with the heading settled is the state from which levelling starts. The rate
  // must change sign from -50, since 0 lies above -25.
  b.bank = {-25, -25, -50};
  b.Apply(node);
  EXPECT_EQ(b.bank.target, 0.0f) << "once the bank is reached it levels out";
  EXPECT_GT(b.bank.rate, 0.0f);
}

TEST_F(FlightTest, ApproachStopsOnTheTarget) {
  // The members are current value, target and rate. Half a second at 100 would move 50, far past
  // 1, so the step has to clamp.
  Approached a{0, 1, 100};
  a.Step(0.5f);
  EXPECT_EQ(a.current, 1.0f);
  a.SetTarget(-3);
  // SetTarget keeps the size of the rate and takes its sign from the side on which the new target
  // lies.
  EXPECT_EQ(a.rate, -100.0f);
  a.Step(0.01f);
  EXPECT_FLOAT_EQ(a.current, 0.0f);
  a.Step(1);
  EXPECT_EQ(a.current, -3.0f);
}

TEST_F(FlightTest, TheRectangleTurnsItBack) {
  owner_.left_fraction = 0.25f;
  owner_.right_fraction = 0.75f;
  owner_.top_fraction = 0.25f;
  owner_.bottom_fraction = 0.75f;
  ZO_Butterfly b(owner_);
  Settle(b, -180);
  KL_Frame node;

  // Set after Settle, which would otherwise put it back in the middle. Both edges are broken at
  // once, so one step shows the horizontal and vertical answers together.
  b.x = 150;  // left of 200
  b.y = 500;  // below 450
  b.Apply(node);
  EXPECT_EQ(b.heading.target, 0.0f);
  EXPECT_EQ(b.heading.rate, 350.0f);
  EXPECT_EQ(b.forward.target, 300.0f);
  // y grows downwards, so the negative target makes it climb, and flapping (mode 0) is requested
  // for that.
  EXPECT_EQ(b.vertical.target, -190.0f);
  EXPECT_LT(b.vertical.rate, 0.0f);
  EXPECT_EQ(b.requested_mode, 0);

  b.x = 650;
  b.y = 100;  // above 150
  // The step before has already begun turning towards 0, so the heading is reset to fly right, out
  // over the right edge at 600.
  b.heading = {0, 0, 350};
  b.Apply(node);
  EXPECT_EQ(b.heading.target, -180.0f);
  EXPECT_EQ(b.heading.rate, -350.0f);
  EXPECT_EQ(b.vertical.target, 100.0f);
  // Above the top edge it is sent down at 100 and asked to glide, the opposite of the case below
  // the bottom.
  EXPECT_EQ(b.requested_mode, 1);
}

TEST_F(FlightTest, GlidesOnceItsWingsAreUp) {
  ZO_Butterfly b(owner_);
  Settle(b, 0);
  KL_Frame node;
  b.requested_mode = 1;
  b.flap_angle = 0;
  b.flap_speed = -160;
  b.Apply(node);
  // A requested glide first lowers the upper limit to 0; the mode itself changes in a later step.
  EXPECT_EQ(b.flap_max, 0.0f);
  EXPECT_EQ(b.mode, 0) << "the wings are not up yet";
  b.flap_angle = -30;
  b.Apply(node);
  EXPECT_EQ(b.mode, 1);
  // Gliding slows the beat to a hundredth: -160 becomes -1.6.
  EXPECT_FLOAT_EQ(b.flap_speed, -1.6f);

  // Back to flapping: at speed 50 the beat starts down at -160 + r x (50/3 - 50 + 160).
  b.requested_mode = 0;
  // Seeded right before the step, so the first draw in it is the one for the new beat.
  CrtSrand(5);
  CrtRandom expected(5);
  const float r = Unit(expected);
  b.Apply(node);
  EXPECT_EQ(b.mode, 0);
  EXPECT_EQ(b.flap_max, 55.0f);
  EXPECT_FLOAT_EQ(b.flap_speed, -160 + r * (50.0f / 3 - 50 + 160));
}

TEST_F(FlightTest, DecidesAtRandomEveryQuarterSecond) {
  ZO_Butterfly b(owner_);
  Settle(b, 0);
  KL_Frame node;
  // Find seeds whose first draw picks each decision.
  for (int k = 0; k < 5; ++k) {
    // The first draw modulo 5 picks the decision, so seeds are tried in turn until one gives k.
    // Outcomes 3 and 4 share the default branch: both turn.
    uint32_t seed = 1;
    while (CrtRandom(seed).Next() % 5 != k) ++seed;
    CrtRandom expected(seed);
    // Skips the draw that chose the decision, leaving this generator at the first value used by
    // it.
    expected.Next();
    Settle(b, 0);
    // A glide requested in the previous round would otherwise carry over and could change mode in
    // this step.
    b.mode = b.requested_mode = 0;
    b.vertical = {50, 50, 250};
    b.forward = {50, 50, 350};
    b.flap_angle = 0;
    b.last_decision = 0;
    owner_.total_time = 0.3f;
    CrtSrand(seed);
    b.Apply(node);
    EXPECT_EQ(b.last_decision, 0.3f) << k;
    const float r1 = Unit(expected);
    switch (k) {
      case 0:
        EXPECT_EQ(b.requested_mode, 0);
        EXPECT_FLOAT_EQ(b.vertical.target, r1 * 190 - 190);
        break;
      case 1:
        EXPECT_EQ(b.requested_mode, 1);
        EXPECT_FLOAT_EQ(b.vertical.target, r1 * 50 + 100);
        break;
      case 2:
        EXPECT_FLOAT_EQ(b.forward.target, r1 * 325 - 25);
        break;
      default: {
        // The order of draws is rate, then parity, then angle; swapping the last two would predict
        // the wrong heading.
        const bool back = expected.Next() % 2 == 0;
        const float r2 = Unit(expected);
        // The size of the rate is 50..350. Its sign depends on which side of heading 0 the target
        // falls, hence the absolute value.
        EXPECT_FLOAT_EQ(std::fabs(b.heading.rate), r1 * 300 + 50) << k;
        EXPECT_FLOAT_EQ(b.heading.target, back ? r2 * 50 + 155 : r2 * 50 - 25) << k;
      }
    }
  }
  // Within a quarter of a second of the last decision nothing is decided.
  b.last_decision = 0.2f;
  // 0.4 - 0.2 = 0.2 seconds, short of the quarter second.
  owner_.total_time = 0.4f;
  // A separate generator reveals the first value of seed 99 without touching the shared one. If
  // the step drew anything, CrtRand below would return a later value.
  const int before = CrtRandom(99).Next();
  CrtSrand(99);
  b.Apply(node);
  EXPECT_EQ(CrtRand(), before) << "no draw was taken";
}

}  // namespace
}  // namespace zv::test
