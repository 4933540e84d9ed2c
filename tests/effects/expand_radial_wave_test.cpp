// The expand and radial wave effects: their records at every version, the zoom and the
// rings they compute, and what they set on their effects before drawing the whole picture.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "effect_levels.h"
#include "effect_test_helpers.h"
#include "effects/core/expand_radial_wave.h"
#include "support/recording_draw_target.h"

namespace zv::test {
namespace {

using Calls = std::vector<std::string>;

// Writes the class's own level first and the central level after it, in the order a record is
// read. Versions 1 and 2 hold the same fields here; only the meaning of the mode differs, so one
// writer serves both.
std::vector<uint8_t> ExpandRecord(int32_t version, uint32_t outward, uint32_t inward, int32_t mode) {
  DocumentWriter w;
  w.WriteLevel(u"KL_ExpandFX", version);
  w.WriteUInt(outward);
  w.WriteUInt(inward);
  w.WriteParamValue(mode);
  CentralLevel(w);
  return w.Take();
}

// Version 1 has no fields of its own, so the value arguments are ignored there. The default
// arguments differ from the class's defaults (50, 50, 50, 0), so a field that was skipped on
// reading shows up in the comparison.
std::vector<uint8_t> RadialWaveRecord(int32_t version, uint32_t amplitude = 40, uint32_t frequency = 30,
                                      uint32_t stretch = 25, int32_t inward = 1) {
  DocumentWriter w;
  w.WriteLevel(u"KL_RadialWaveFX", version);
  if (version >= 2) {
    w.WriteUInt(amplitude);
    w.WriteUInt(frequency);
    w.WriteUInt(stretch);
    w.WriteParamValue(inward);
  }
  CentralLevel(w);
  return w.Take();
}

// Reads a record and writes it again, which always gives version 2. Version 1 knew only the two
// waves, numbered 0 and 1; the constant modes now hold those numbers, so an old 0 becomes 2 and an
// old 1 becomes 3.
TEST(ExpandRecords, CurrentRecordIsWrittenBackAndVersionOneModesMoveUpByTwo) {
  EXPECT_EQ(Rewritten<KL_ExpandFX>(ExpandRecord(2, 60, 20, 1)), ExpandRecord(2, 60, 20, 1));
  EXPECT_EQ(Rewritten<KL_ExpandFX>(ExpandRecord(1, 60, 20, 0)), ExpandRecord(2, 60, 20, 2));  // triangle
  EXPECT_EQ(Rewritten<KL_ExpandFX>(ExpandRecord(1, 60, 20, 1)), ExpandRecord(2, 60, 20, 3));
  // A stored mode at the top of the range wraps as the 32-bit addition does.
  EXPECT_EQ(Rewritten<KL_ExpandFX>(ExpandRecord(1, 60, 20, INT32_MAX)), ExpandRecord(2, 60, 20, INT32_MIN + 1));
  auto fx = ReadTaggedAs<KL_ExpandFX>(ExpandRecord(2, 60, 20, 1));
  ASSERT_TRUE(fx);
  // Checking the clone covers both the reading and the copying of each value.
  auto clone = CloneOf(*fx);
  // A stored unit is worth 0.005: 60 gives 0.3 and 20 gives 0.1.
  EXPECT_FLOAT_EQ(clone->outward.Result(), 0.3f);
  EXPECT_FLOAT_EQ(clone->inward.Result(), 0.1f);
  EXPECT_EQ(clone->centre.Get(), kStoredCentre);
  EXPECT_EQ(clone->effect_link.Data(), (FileLinkData{u"doc.fx", 42}));  // the stored link wins
}

TEST(ExpandRecords, DefaultsLinkEffect102AtSpeedOne) {
  KL_ExpandFX fx;
  EXPECT_EQ(fx.effect_link.Data(), (FileLinkData{u"common_res.dll", 102}));
  EXPECT_FLOAT_EQ(fx.speed.Factor(), 1.0f);
  EXPECT_FLOAT_EQ(fx.outward.Result(), 0.25f);
  EXPECT_FLOAT_EQ(fx.inward.Result(), 0.0f);
  EXPECT_EQ(fx.motion_mode.Get(), 0);
}

// Versions 2 and 3 hold the same four fields in this level, so only the number changes. A version
// 1 record gains the fields at their defaults when it is written back.
TEST(RadialWaveRecords, CurrentRecordIsWrittenBackAndVersionOneKeepsTheDefaults) {
  EXPECT_EQ(Rewritten<KL_RadialWaveFX>(RadialWaveRecord(3)), RadialWaveRecord(3));
  EXPECT_EQ(Rewritten<KL_RadialWaveFX>(RadialWaveRecord(2)), RadialWaveRecord(3));
  EXPECT_EQ(Rewritten<KL_RadialWaveFX>(RadialWaveRecord(1)), RadialWaveRecord(3, 50, 50, 50, 0));
  auto fx = ReadTaggedAs<KL_RadialWaveFX>(RadialWaveRecord(3));
  ASSERT_TRUE(fx);
  auto clone = CloneOf(*fx);
  // The stored numbers are mapped linearly, two of them from zero or an offset: 40 x 0.00025 =
  // 0.01, 0.001 + 30 x 0.0001 = 0.004, and 25 + 25 = 50.
  EXPECT_FLOAT_EQ(clone->amplitude.Result(), 0.01f);
  EXPECT_FLOAT_EQ(clone->frequency.Result(), 0.004f);
  EXPECT_FLOAT_EQ(clone->stretch.Result(), 50.0f);
  EXPECT_EQ(clone->inward.Get(), 1);
}

TEST(RadialWaveRecords, DefaultsLinkEffect103AtSpeedFifty) {
  KL_RadialWaveFX fx;
  EXPECT_EQ(fx.effect_link.Data(), (FileLinkData{u"common_res.dll", 103}));
  EXPECT_FLOAT_EQ(fx.speed.Factor(), 50.0f);
  EXPECT_FLOAT_EQ(fx.amplitude.Result(), 0.0125f);
  EXPECT_FLOAT_EQ(fx.frequency.Result(), 0.006f);
  EXPECT_FLOAT_EQ(fx.stretch.Result(), 75.0f);
}

// One row of the expansion table: the inputs and the signed result, positive for outward and
// negative for inward.
struct ExpandCase {
  int32_t mode;
  float time;        // effect time
  float line_value;  // v
  float expansion;   // e x v
};

void PrintTo(const ExpandCase& c, std::ostream* os) {
  *os << "mode " << c.mode << " at " << c.time << " s, time line " << c.line_value;
}

class ExpandMotion : public ::testing::TestWithParam<ExpandCase> {};

// A = 0.25 outward, B = 0.1 inward.
TEST_P(ExpandMotion, ExpansionByMode) {
  const ExpandCase& c = GetParam();
  KL_ExpandFX fx;
  fx.inward.Set(20);
  fx.motion_mode.Set(c.mode);
  HoldTimeLineAt(fx, c.line_value);
  // The time line has to be held before this call, because its last step is the one that computes
  // the values read below.
  RunClockTo(fx, c.time);
  EXPECT_NEAR(fx.Expansion(), c.expansion, 1e-5f);
}

// The waves swing between -B and A: e = w x (A + B) / 2 + (A - B) / 2, here w x 0.175 + 0.075. So
// w = -1 gives -0.1 and w = 1 gives 0.25, while an unknown mode has w = 0 and rests at 0.075.
INSTANTIATE_TEST_SUITE_P(
    Table, ExpandMotion,
    ::testing::Values(ExpandCase{0, 0.5f, 1.0f, 0.25f},                       // constant A
                      ExpandCase{0, 0.5f, 0.5f, 0.125f},                      // scaled by the time line
                      ExpandCase{1, 0.5f, 1.0f, -0.1f},                       // constant -B
                      ExpandCase{2, 0.0f, 1.0f, -0.1f},                       // triangle at its low
                      ExpandCase{2, 3.1415927f, 1.0f, 0.25f},                 // and at its high
                      ExpandCase{3, 1.5707964f, 1.0f, 0.25f},                 // sine at its top
                      ExpandCase{3, 1.0f, 1.0f, std::sin(1.0f) * 0.175f + 0.075f},
                      ExpandCase{9, 1.0f, 1.0f, 0.075f}));                    // no such wave: (A - B) / 2

// The shader takes two amplitudes that are not negative, outward first; the sign of the expansion
// picks the slot and the other is 0. The centre goes over as a fraction of the picture: 200 / 800
// and 100 / 400.
TEST(ExpandRender, OutwardAndInwardAmplitudes) {
  KL_ExpandFX fx;  // A = 0.25, mode 0
  fx.centre.Assign({200, 100, 0});
  PlaceIn(fx, 800, 400);
  fx.Advance(0.1f);
  RecordingDrawTarget target(fx);
  fx.Render(target);
  EXPECT_EQ(target.calls, (Calls{"Scale = 2 1 0.5 1", "Mask = image 0", "Background = background", "technique Main",
                                 "Center = 0.25 0.25", "amplitude = 0.25 0", "technique Main", "Scale = 2 1",
                                 "Mask = image 0", "Background = background", "draw picture"}));
  KL_ExpandFX in;
  in.motion_mode.Set(1);
  in.inward.Set(50);  // B = 0.25
  in.background_mode.Set(1);
  HoldTimeLineAt(in, 0.5f);
  in.Advance(0.1f);
  // The same target serves both effects, so the first one's calls must go before positions in the
  // list are checked.
  target.calls.clear();
  in.Render(target);
  // Mode 1 gives -0.25 x 0.5 = -0.125, handed over as 0.125 in the inward slot.
  EXPECT_EQ(target.calls[5], "amplitude = 0 0.125");
  EXPECT_EQ(target.calls[6], "technique MainFX");
}

// The centre is divided by the published size, 400 / 1600 and 300 / 1200, not by the view's. The
// frequency goes over as its reciprocal, 1 / 0.006 = 166.7. The time is negative because the rings
// run outward by default.
TEST(RadialWaveRender, RingsOnAFourByThreePicture) {
  KL_RadialWaveFX fx;  // stretch 75: no correction
  fx.centre.Assign({400, 300, 0});
  fx.PlaceOnView(FxPlacement{800, 600, 1600, 1200});  // the published picture is twice the view's
  fx.Advance(0.0f);
  fx.Advance(0.1f);  // speed 50: effect time 5
  RecordingDrawTarget target(fx);
  fx.Render(target);
  EXPECT_EQ(target.calls, (Calls{"bg_scale_factor = 1 0.5", "center = 0.25 0.25", "frequency = 166.7",
                                 "amplitude = 0.0125", "time = -0.4", "technique Main", "Scale = 2 1",
                                 "Mask = image 0", "Background = background", "draw picture"}));
}

// The second scale is height over width times 75 / stretch: 600 / 800 = 0.75 at stretch 75, and
// half of that at 150.
TEST(RadialWave, BackgroundScaleTimeAndCentre) {
  KL_RadialWaveFX fx;
  float scale[2];
  fx.BackgroundScale(800, 600, scale);  // 4:3, stretch 75
  EXPECT_FLOAT_EQ(scale[0], 1.0f);
  EXPECT_FLOAT_EQ(scale[1], 0.75f);
  fx.stretch.Set(125);  // 150: the rings flattened to half
  fx.BackgroundScale(800, 600, scale);
  EXPECT_FLOAT_EQ(scale[1], 0.375f);
  fx.BackgroundScale(0, 600, scale);  // no picture: no division
  EXPECT_EQ(scale[1], 0.0f);

  fx.Advance(0.0f);
  // 0.2 is the longest step the clock takes, and speed 50 turns it into 10. The wave time is 0.08
  // of that, with the sign giving the direction.
  fx.Advance(0.2f);  // effect time 10
  EXPECT_FLOAT_EQ(fx.WaveTime(), -0.8f);  // outward
  fx.inward.Set(1);
  EXPECT_FLOAT_EQ(fx.WaveTime(), 0.8f);

  float centre[2];
  // The array starts uninitialised, so the zeros expected below must have been written by the
  // call.
  fx.Centre(centre);  // not placed yet
  EXPECT_EQ(centre[0], 0.0f);
  EXPECT_EQ(centre[1], 0.0f);
}

}  // namespace
}  // namespace zv::test
