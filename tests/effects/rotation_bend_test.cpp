// The rotation and bend effects: their records, the squeezed turn and the sway they compute,
// and what they set on their effects before drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "effect_levels.h"
#include "effect_test_helpers.h"
#include "effects/core/rotation_bend.h"
#include "support/recording_draw_target.h"

namespace zv::test {
namespace {

using Calls = std::vector<std::string>;

// The ellipse is stored in thousandths, so 500 is read as 0.5. The central level follows with the
// centre the tests expect.
std::vector<uint8_t> RotationRecord(uint32_t ellipse, uint32_t tilt, int32_t reverse) {
  DocumentWriter w;
  w.WriteLevel(u"KL_RotationFX", 1);
  w.WriteUInt(ellipse);
  w.WriteUInt(tilt);
  w.WriteParamValue(reverse);
  CentralLevel(w);
  return w.Take();
}

// Both versions have the same fields; only the meaning of the mode differs, so records of versions
// 1 and 2 have the same layout.
std::vector<uint8_t> BendRecord(int32_t version, int32_t mode) {
  DocumentWriter w;
  w.WriteLevel(u"KL_BendFX", version);
  // Forward, backward and bend in stored units: 100 and 50 x 0.002 give 0.2 and 0.1, and 25 x 0.02
  // gives 0.5.
  for (uint32_t v : {100u, 50u, 25u}) w.WriteUInt(v);
  w.WriteParamValue(mode);
  CentralLevel(w);
  return w.Take();
}

TEST(RotationRecords, RecordIsWrittenBackAndItsValuesRead) {
  EXPECT_EQ(Rewritten<KL_RotationFX>(RotationRecord(500, 30, 1)), RotationRecord(500, 30, 1));
  auto fx = ReadTaggedAs<KL_RotationFX>(RotationRecord(500, 30, 1));
  ASSERT_TRUE(fx);
  auto clone = CloneOf(*fx);
  EXPECT_FLOAT_EQ(clone->ellipse.Result(), 0.5f);
  EXPECT_EQ(clone->tilt.Get(), 30u);
  EXPECT_EQ(clone->reverse.Get(), 1);
  EXPECT_EQ(clone->centre.Get(), kStoredCentre);
}

// An ellipse of 0 is the default and stands for a plain circle, as the table of turns below shows.
TEST(RotationRecords, DefaultsTurnWithTheTimeLineAtASlowSpeed) {
  KL_RotationFX fx;
  EXPECT_EQ(fx.effect_link.Data(), (FileLinkData{}));
  EXPECT_FLOAT_EQ(fx.speed.Factor(), 0.005f);
  EXPECT_EQ(fx.timing.time_mode.Get(), 2);
  EXPECT_EQ(fx.ellipse.Get(), 0u);
}

// At this speed the angle in radians equals the effect time. After the direction is reversed the
// clock is advanced to the time it already has, so the angle keeps its size and changes only its
// sign.
TEST(Rotation, AngleFollowsTheEffectTimeBackwardsWhenReversed) {
  KL_RotationFX fx;
  RunClockTo(fx, 1.5f);
  EXPECT_FLOAT_EQ(fx.Angle(), 1.5f);
  fx.reverse.Set(1);
  fx.Advance(fx.Last());
  EXPECT_FLOAT_EQ(fx.Angle(), -1.5f);
}

// The matrix is listed row by row, in the order in which CoordTransform fills its four floats.
struct TurnCase {
  uint32_t ellipse_value;  // e = value / 1000
  uint32_t tilt;
  float angle;
  float m[4];  // M11, M12, M21, M22
};

void PrintTo(const TurnCase& c, std::ostream* os) {
  *os << "ellipse " << c.ellipse_value << ", tilt " << c.tilt << ", angle " << c.angle;
}

class RotationTurn : public ::testing::TestWithParam<TurnCase> {};

// With squeeze e and tilt 0 the matrix is cos, e sin, -sin / e, cos. One term is multiplied by e
// and the other divided by it, so the determinant stays 1: for e = 0.5 the factors are 0.5 and -2.
TEST_P(RotationTurn, SqueezedAlongTheTiltedAxis) {
  const TurnCase& c = GetParam();
  KL_RotationFX fx;
  fx.ellipse.Set(c.ellipse_value);
  fx.tilt.Set(c.tilt);
  RunClockTo(fx, c.angle);
  float m[4];
  fx.CoordTransform(m);
  for (int i = 0; i < 4; ++i) {
    // The division by e would give an infinity or NaN for an ellipse of 0, so this is checked
    // apart from the values.
    EXPECT_TRUE(std::isfinite(m[i])) << i;
    EXPECT_NEAR(m[i], c.m[i], 1e-5f) << i;
  }
}

const float kC = std::cos(1.0f), kS = std::sin(1.0f);

INSTANTIATE_TEST_SUITE_P(
    Table, RotationTurn,
    ::testing::Values(TurnCase{1000, 0, 1.0f, {kC, kS, -kS, kC}},                 // a circle
                      TurnCase{500, 0, 1.0f, {kC, 0.5f * kS, -2.0f * kS, kC}},    // squeezed
                      TurnCase{500, 90, 1.5707964f, {0, 2.0f, -0.5f, 0}},         // the axes swap
                      TurnCase{500, 450, 1.5707964f, {0, 2.0f, -0.5f, 0}},        // a full turn more
                      TurnCase{0, 0, 1.0f, {kC, kS, -kS, kC}},                    // no ellipse: a circle
                      TurnCase{0, 45, 1.0f, {kC, kS, -kS, kC}}));

// The offset is the centre in parts of the picture with its sign turned: -200 / 800 = -0.25 and
// -300 / 600 = -0.5. This effect sets its own values before the technique and textures, while the
// bend sets them after.
TEST(RotationRender, TurnOffsetAndMixThenTheWholePicture) {
  KL_RotationFX fx;
  fx.centre.Assign({200, 300, 0});
  PlaceIn(fx, 800, 600);
  RecordingDrawTarget target(fx);
  fx.Render(target);  // angle 0, a circle
  EXPECT_EQ(target.calls, (Calls{"coord_transf = 1 0 0 1", "offset = -0.25 -0.5", "mix_color = 1 1 1 1",
                                 "technique Main", "Scale = 2 1", "Mask = image 0", "Background = background",
                                 "draw picture"}));
  float mix[4];
  HoldTimeLineAt(fx, 0.3f);
  fx.MixColor(mix);
  EXPECT_FLOAT_EQ(mix[3], 1.0f);  // time mode 2: the time line sets the speed, not the alpha
  fx.timing.time_mode.Set(1);
  fx.MixColor(mix);
  // In time mode 1 the time line becomes the alpha, and the colour parts stay at 1.
  EXPECT_FLOAT_EQ(mix[3], 0.3f);
  EXPECT_FLOAT_EQ(mix[0], 1.0f);
}

// The shift by 3 is a wrapping 32-bit addition: INT32_MAX - 1 becomes INT32_MIN + 1. A mode of
// version 2 is written back unchanged.
TEST(BendRecords, CurrentRecordIsWrittenBackAndVersionOneModesMoveUpByThree) {
  EXPECT_EQ(Rewritten<KL_BendFX>(BendRecord(2, 2)), BendRecord(2, 2));
  EXPECT_EQ(Rewritten<KL_BendFX>(BendRecord(1, 0)), BendRecord(2, 3));  // sine
  EXPECT_EQ(Rewritten<KL_BendFX>(BendRecord(1, 1)), BendRecord(2, 4));  // noise
  EXPECT_EQ(Rewritten<KL_BendFX>(BendRecord(1, INT32_MAX - 1)), BendRecord(2, INT32_MIN + 1));  // wraps
  auto fx = ReadTaggedAs<KL_BendFX>(BendRecord(2, 2));
  ASSERT_TRUE(fx);
  auto clone = CloneOf(*fx);
  EXPECT_FLOAT_EQ(clone->forward.Result(), 0.2f);
  EXPECT_FLOAT_EQ(clone->backward.Result(), 0.1f);
  EXPECT_FLOAT_EQ(clone->bend.Result(), 0.5f);
  EXPECT_FLOAT_EQ(clone->speed.Factor(), 30 * 0.02f);
  EXPECT_EQ(clone->GridCells(), 2u);
}

// `angle` is signed. The steady modes 0 and 1 both use the forward amount A, with opposite signs.
struct BendCase {
  int32_t mode;
  float time;
  float angle;
};

void PrintTo(const BendCase& c, std::ostream* os) { *os << "mode " << c.mode << " at " << c.time << " s"; }

class BendMotion : public ::testing::TestWithParam<BendCase> {};

// A = 0.2 forward, B = 0.1 backward.
TEST_P(BendMotion, AngleByMode) {
  const BendCase& c = GetParam();
  KL_BendFX fx;
  fx.forward.Set(100);
  fx.backward.Set(50);
  fx.motion_mode.Set(c.mode);
  // The amounts and the mode are set first, so the angle is worked out from them when the clock
  // runs.
  RunClockTo(fx, c.time);
  EXPECT_NEAR(fx.BendAngle(), c.angle, 1e-5f);
}

// Mode 3 swings between A and -B: 0.2 at the top of the sine, -0.1 at its bottom. Mode 2 begins at
// -B.
INSTANTIATE_TEST_SUITE_P(Table, BendMotion,
                         ::testing::Values(BendCase{0, 0.5f, -0.2f},  // mode 0 bends by -A, unlike expand
                                           BendCase{1, 0.5f, 0.2f},
                                           BendCase{3, 1.5707964f, 0.2f},
                                           BendCase{3, 4.712389f, -0.1f},
                                           BendCase{2, 0.0f, -0.1f}));

TEST(BendRender, CentreSwayAndBendThenTheCoveredArea) {
  KL_BendFX fx;
  fx.forward.Set(100);  // A = 0.2, mode 0: -0.2
  fx.bend.Set(50);      // 1.0
  fx.centre.Assign({400, 100, 0});
  PlaceIn(fx, 800, 400);
  // Half of the time line halves the sway, so -0.2 is drawn as -0.1, while the bend stays at its
  // full 1.
  HoldTimeLineAt(fx, 0.5f);
  fx.Advance(0.1f);
  RecordingDrawTarget target(fx);
  fx.Render(target);
  // The centre is 400 / 800 = 0.5 and 100 / 400 = 0.25. The second technique line comes from the
  // step that draws the covered area.
  EXPECT_EQ(target.calls, (Calls{"Scale = 2 1 0.5 1", "Mask = image 0", "Background = background", "technique Main",
                                 "Center = 0.5 0.25", "Angle = -0.1", "Bend = 1", "technique Main", "draw grid"}));
  fx.background_mode.Set(1);
  target.calls.clear();
  fx.Render(target);
  EXPECT_EQ(target.calls.back(), "draw picture");
  // The technique has to be set just before the drawing call, so it is looked up from the end of
  // the list.
  EXPECT_EQ(target.calls[target.calls.size() - 2], "technique MainFX");
}

}  // namespace
}  // namespace zv::test
