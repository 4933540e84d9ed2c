// The perspective and stretch effects: their records (the perspective's first version
// converted), the tilt and stretch they compute, and the line parameters they draw with.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "effect_levels.h"
#include "effect_test_helpers.h"
#include "effects/core/perspective_stretch.h"
#include "support/recording_draw_target.h"

namespace zv::test {
namespace {

using Calls = std::vector<std::string>;

// Version 1 stores a selector where later versions store the motion mode; version 3 adds
// the backward tilt.
std::vector<uint8_t> PerspectiveRecord(int32_t version, uint32_t forward, int32_t modeOrSelector,
                                       uint32_t backward = 0) {
  // `backward` is written from version 3 on and ignored below it, so a test of an older version
  // can leave it out.
  DocumentWriter w;
  w.WriteLevel(u"KL_PerspectiveFX", version);
  w.WriteUInt(forward);
  // Fixed for all the records here; a stored 3 reads as a depth of 30.
  w.WriteUInt(3);  // depth
  w.WriteParamValue(modeOrSelector);
  if (version >= 3) w.WriteUInt(backward);
  LineLevel(w);
  return w.Take();
}

// Both amounts are stored in hundredths, outward before inward. The line level that follows brings
// the angle, centre and speed the tests expect.
std::vector<uint8_t> StretchRecord(int32_t mode, uint32_t outward, uint32_t inward) {
  DocumentWriter w;
  w.WriteLevel(u"KL_StretchFX", 1);
  w.WriteParamValue(mode);
  w.WriteUInt(outward);
  w.WriteUInt(inward);
  LineLevel(w);
  return w.Take();
}

TEST(PerspectiveRecords, CurrentRecordIsWrittenBackAndVersionTwoHasNoBackwardTilt) {
  EXPECT_EQ(Rewritten<KL_PerspectiveFX>(PerspectiveRecord(3, 80, 2, 40)), PerspectiveRecord(3, 80, 2, 40));
  // The mode of version 2 is kept as it is, since the selector is converted for version 1 only.
  // The missing backward tilt becomes 0.
  EXPECT_EQ(Rewritten<KL_PerspectiveFX>(PerspectiveRecord(2, 80, 1)), PerspectiveRecord(3, 80, 1, 0));
  auto fx = ReadTaggedAs<KL_PerspectiveFX>(PerspectiveRecord(3, 80, 2, 40));
  ASSERT_TRUE(fx);
  auto clone = CloneOf(*fx);
  // Tilts count in steps of 0.002, so 80 gives 0.16 and 40 gives 0.08.
  EXPECT_FLOAT_EQ(clone->forward_tilt.Result(), 0.16f);
  EXPECT_FLOAT_EQ(clone->backward_tilt.Result(), 0.08f);
  EXPECT_FLOAT_EQ(clone->depth.Result(), 30.0f);
  EXPECT_EQ(clone->line_angle.Get(), 30u);
  EXPECT_NEAR(clone->line_angle.AxisX().y, 0.5f, 1e-6f);  // the clone's axes follow the read angle
  EXPECT_EQ(clone->centre.Get(), kStoredCentre);
}

// The record always stores a forward tilt of 100. The two expected values show where the
// conversion puts it: forward, backward or both.
struct SelectorCase {
  int32_t selector;
  uint32_t forward, backward;  // stored values after the conversion
};

void PrintTo(const SelectorCase& c, std::ostream* os) { *os << "selector " << c.selector; }

class PerspectiveVersionOne : public ::testing::TestWithParam<SelectorCase> {};

// Version 1 has one tilt and a selector. The conversion makes the motion a sine wave and uses the
// selector to choose which tilts receive the amount.
TEST_P(PerspectiveVersionOne, SwingsInASineOneWayOrBoth) {
  const SelectorCase& c = GetParam();
  // Comparing the bytes covers the whole record, including the line level that the conversion must
  // leave alone; the reads below check the factors.
  EXPECT_EQ(Rewritten<KL_PerspectiveFX>(PerspectiveRecord(1, 100, c.selector)),
            PerspectiveRecord(3, c.forward, kWaveSine, c.backward));
  auto fx = ReadTaggedAs<KL_PerspectiveFX>(PerspectiveRecord(1, 100, c.selector));
  ASSERT_TRUE(fx);
  EXPECT_FLOAT_EQ(fx->backward_tilt.Result(), float(c.backward) * 0.002f);
  EXPECT_FLOAT_EQ(fx->forward_tilt.Result(), float(c.forward) * 0.002f);
}

// Selector 0 keeps the tilt forward and 1 moves it to backward. A value outside the known ones,
// such as -1, swings both ways just as 2 does.
INSTANTIATE_TEST_SUITE_P(Table, PerspectiveVersionOne,
                         ::testing::Values(SelectorCase{0, 100, 0}, SelectorCase{1, 0, 100},
                                           SelectorCase{2, 100, 100}, SelectorCase{-1, 100, 100}));

// `phi` is the current tilt divided by the larger of the two and `k` is that larger tilt. For
// tilts 100/150 in mode 1, k is 150 x 0.002 = 0.3 and phi is -1.
struct TiltCase {
  int32_t mode;
  uint32_t forward, backward;  // stored values (x 0.002)
  float time;
  float phi, k;  // the swing angle and the larger tilt
};

void PrintTo(const TiltCase& c, std::ostream* os) {
  *os << "mode " << c.mode << ", tilts " << c.forward << "/" << c.backward << " at " << c.time << " s";
}

class PerspectiveTilt : public ::testing::TestWithParam<TiltCase> {};

// "amplitude" (|cos phi| - 1) k and "p_amplitude" sin phi x depth x k x 10, depth 10.
TEST_P(PerspectiveTilt, AmplitudesOfTheSwing) {
  // Traced for the last case: the sine is at -1, so the backward tilt 0.1 over the larger 0.2
  // gives phi = -0.5. The amplitude is then (cos 0.5 - 1) x 0.2, about -0.0245, and p_amplitude is
  // sin(-0.5) x 20, about -9.59.
  const TiltCase& c = GetParam();
  KL_PerspectiveFX fx;
  fx.forward_tilt.Set(c.forward);
  fx.backward_tilt.Set(c.backward);
  fx.depth.Set(1);
  fx.motion_mode.Set(c.mode);
  // The clock runs last, when the tilts, depth and mode are already in place.
  RunClockTo(fx, c.time);
  const KL_PerspectiveFX::Tilt tilt = fx.CurrentTilt();
  EXPECT_NEAR(tilt.amplitude, (std::fabs(std::cos(c.phi)) - 1.0f) * c.k, 1e-5f);
  EXPECT_NEAR(tilt.p_amplitude, std::sin(c.phi) * 10.0f * c.k * 10.0f, 1e-4f);
}

// The times 1.5707964 and 4.712389 are a quarter and three quarters of a turn, where the sine is 1
// and -1. With both tilts 0 the results must be plain zeros; a NaN from 0 / 0 would fail the
// comparison.
INSTANTIATE_TEST_SUITE_P(
    Table, PerspectiveTilt,
    ::testing::Values(TiltCase{0, 100, 50, 0.5f, 1.0f, 0.2f},          // forward only: phi 1 rad
                      TiltCase{1, 100, 150, 0.5f, -1.0f, 0.3f},        // backward only
                      TiltCase{0, 0, 0, 0.5f, 0.0f, 0.0f},             // no tilt at all
                      TiltCase{3, 100, 50, 1.5707964f, 1.0f, 0.2f},    // sine at its top: a = 1, b = 0.5
                      TiltCase{3, 100, 50, 4.712389f, -0.5f, 0.2f}));  // and at its bottom

// A fresh object with neither clock nor time line touched is already at its full forward tilt:
// (cos 1 - 1) x 0.2 = -0.0919.
TEST(PerspectiveTilt, ForwardTiltOfAFifthAtTheEdgeCase) {
  KL_PerspectiveFX fx;
  fx.forward_tilt.Set(100);  // 0.2
  fx.depth.Set(1);           // 10
  const KL_PerspectiveFX::Tilt tilt = fx.CurrentTilt();
  EXPECT_NEAR(tilt.amplitude, -0.0919f, 1e-4f);
  EXPECT_NEAR(tilt.p_amplitude, std::sin(1.0f) * 10.0f * 2.0f, 1e-4f);
}

// The centre is given in parts of the picture: 400 / 800 and 300 / 600 are both 0.5. The third
// number of "Ln" and "Lt" makes each line pass through that centre: 0 x 0.5 + 1 x 0.5 - 0.5 = 0.
TEST(PerspectiveRender, LineParametersThenTheTiltOnTheCoveredArea) {
  KL_PerspectiveFX fx;
  fx.centre.Assign({400, 300, 0});
  PlaceIn(fx, 800, 600);
  // The time line scales the tilt, so holding it at 0 brings both amplitudes to 0 whatever the
  // default tilts are.
  HoldTimeLineAt(fx, 0.0f);  // no tilt yet
  RecordingDrawTarget target(fx);
  fx.Render(target);
  EXPECT_EQ(target.calls, (Calls{"Scale = 2 1 0.5 1", "Mask = image 0", "Background = background", "technique Main",
                                 "Center = 0.5 0.5", "Ln = 0 1 -0.5", "Lt = 1 0 -0.5", "t = 0 -1", "n = 1 0",
                                 "amplitude = 0", "p_amplitude = 0", "technique Main", "draw grid"}));
  EXPECT_FLOAT_EQ(fx.speed.Factor(), 0.02f);
  EXPECT_EQ(fx.GridCells(), 2u);
}

TEST(StretchRecords, RecordIsWrittenBackAndItsValuesRead) {
  EXPECT_EQ(Rewritten<KL_StretchFX>(StretchRecord(2, 30, 60)), StretchRecord(2, 30, 60));
  auto fx = ReadTaggedAs<KL_StretchFX>(StretchRecord(2, 30, 60));
  ASSERT_TRUE(fx);
  auto clone = CloneOf(*fx);
  EXPECT_EQ(clone->motion_mode.Get(), 2);
  EXPECT_FLOAT_EQ(clone->outward.Result(), 0.3f);
  EXPECT_FLOAT_EQ(clone->inward.Result(), 0.6f);
  // The stored speed is 30, while the new object below has the factor of a stored 1.
  EXPECT_FLOAT_EQ(clone->speed.Factor(), 30 * 0.05f);
  KL_StretchFX fresh;
  EXPECT_FLOAT_EQ(fresh.speed.Factor(), 0.05f);
  EXPECT_EQ(fresh.line_angle.Get(), 0u);
}

// The sign of `amount` gives the direction: positive stretches outward, at most by A, and negative
// inward, at most by B.
struct StretchCase {
  int32_t mode;
  float time, line_value;
  float amount;
};

void PrintTo(const StretchCase& c, std::ostream* os) {
  *os << "mode " << c.mode << " at " << c.time << " s, time line " << c.line_value;
}

class StretchMotion : public ::testing::TestWithParam<StretchCase> {};

// A = 0.3 outward, B = 0.5 inward.
TEST_P(StretchMotion, AmountByMode) {
  const StretchCase& c = GetParam();
  KL_StretchFX fx;
  fx.outward.Set(30);
  fx.inward.Set(50);
  fx.motion_mode.Set(c.mode);
  // The time line value multiplies the amount, so it is fixed before the clock runs: in mode 1 a
  // value of 0.5 turns 0.3 into 0.15.
  HoldTimeLineAt(fx, c.line_value);
  RunClockTo(fx, c.time);
  EXPECT_NEAR(fx.StretchAmount(), c.amount, 1e-5f);
}

// Mode 3 reaches the full outward amount at the top of its sine, while mode 2 at time 0 stands at
// the full inward one.
INSTANTIATE_TEST_SUITE_P(Table, StretchMotion,
                         ::testing::Values(StretchCase{0, 0.5f, 1.0f, -0.5f},  // constant -B
                                           StretchCase{1, 0.5f, 1.0f, 0.3f},   // constant A
                                           StretchCase{1, 0.5f, 0.5f, 0.15f},
                                           StretchCase{3, 1.5707964f, 1.0f, 0.3f},
                                           StretchCase{2, 0.0f, 1.0f, -0.5f}));

// The centre off the middle shows that the line offsets follow it: 200 / 800 and 150 / 600 are
// both 0.25. With background mode 1 both techniques become MainFX and the picture is drawn in
// place of the grid.
TEST(StretchRender, LineParametersThenTheAmountOnTheCoveredArea) {
  KL_StretchFX fx;
  fx.inward.Set(50);  // mode 0: -0.5
  fx.centre.Assign({200, 150, 0});
  PlaceIn(fx, 800, 600);
  fx.background_mode.Set(1);
  fx.Advance(0.1f);
  RecordingDrawTarget target(fx);
  fx.Render(target);
  EXPECT_EQ(target.calls, (Calls{"Scale = 2 1 0.5 1", "Mask = image 0", "Background = background",
                                 "technique MainFX", "Center = 0.25 0.25", "Ln = 0 1 -0.25", "Lt = 1 0 -0.25",
                                 "t = 0 -1", "n = 1 0", "amplitude = -0.5", "technique MainFX",
                                 "draw picture"}));
}

}  // namespace
}  // namespace zv::test
