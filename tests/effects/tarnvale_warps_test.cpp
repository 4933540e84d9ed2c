// The three warps: their records, the phase of their cycle, and what they set on their
// effects before drawing the covered area.
#include <gtest/gtest.h>

#include <cmath>

#include "effect_levels.h"
#include "effect_test_helpers.h"
#include "effects/core/tarnvale_warps.h"
#include "support/recording_draw_target.h"

namespace zv::test {
namespace {

using Calls = std::vector<std::string>;

// The linear class puts no value of its own between its level and DirectionLevel, so what the
// tests read from this record, apart from the tag and version, is what DirectionLevel wrote.
std::vector<uint8_t> LinearRecord() {
  DocumentWriter w;
  w.WriteLevel(u"KL_TarnvaleLinear", 1);
  DirectionLevel(w);
  return w.Take();
}

// The swap value exists only from version 2 on. A version 1 record goes straight from the 40 to
// the central level, and the swap argument is ignored.
std::vector<uint8_t> RadialRecord(int32_t version, int32_t swap) {
  DocumentWriter w;
  w.WriteLevel(u"KL_TarnvaleRadial", version);
  w.WriteUInt(40);
  if (version >= 2) w.WriteParamValue(swap);
  CentralLevel(w);
  return w.Take();
}

// The order is fixed by the reader: 700 comes back as an ellipse of 0.7, 30 as the tilt, then
// reverse, and 20 as an amplitude of 0.1.
std::vector<uint8_t> VorticalRecord(int32_t reverse) {
  DocumentWriter w;
  w.WriteLevel(u"KL_TarnvaleVortical", 1);
  w.WriteUInt(700);
  w.WriteUInt(30);
  w.WriteParamValue(reverse);
  w.WriteUInt(20);
  CentralLevel(w);
  return w.Take();
}

TEST(TarnvaleRecords, RecordsAreWrittenBackAndVersionOneRadialHasNoSwap) {
  EXPECT_EQ(Rewritten<KL_TarnvaleLinear>(LinearRecord()), LinearRecord());
  EXPECT_EQ(Rewritten<KL_TarnvaleRadial>(RadialRecord(2, 1)), RadialRecord(2, 1));
  // Writing uses version 2 even for a record read as version 1, so the result gains a swap of 0
  // and differs from its input.
  EXPECT_EQ(Rewritten<KL_TarnvaleRadial>(RadialRecord(1, 0)), RadialRecord(2, 0));
  EXPECT_EQ(Rewritten<KL_TarnvaleVortical>(VorticalRecord(2)), VorticalRecord(2));

  auto linear = ReadTaggedAs<KL_TarnvaleLinear>(LinearRecord());
  ASSERT_TRUE(linear);
  EXPECT_FLOAT_EQ(CloneOf(*linear)->amount.Result(), 0.14f);  // 70 x 0.002
  auto vortical = ReadTaggedAs<KL_TarnvaleVortical>(VorticalRecord(2));
  ASSERT_TRUE(vortical);
  // Checking the clone rather than the object read also proves that cloning carries the values
  // over.
  auto clone = CloneOf(*vortical);
  EXPECT_FLOAT_EQ(clone->ellipse.Result(), 0.7f);
  EXPECT_EQ(clone->tilt.Get(), 30u);
  EXPECT_FLOAT_EQ(clone->amplitude.Result(), 0.1f);
}

TEST(TarnvaleRecords, DefaultsRunAtATenthOfTheSpeed) {
  KL_TarnvaleLinear linear;
  KL_TarnvaleRadial radial;
  KL_TarnvaleVortical vortical;
  // The casts give the three different classes one pointer type, which the braced list needs for
  // its element type to be deduced.
  for (const KL_FX_Constructor* fx : {static_cast<KL_FX_Constructor*>(&linear), static_cast<KL_FX_Constructor*>(&radial),
                                      static_cast<KL_FX_Constructor*>(&vortical)}) {
    EXPECT_FLOAT_EQ(fx->speed.Factor(), 0.1f);
    EXPECT_EQ(fx->effect_link.Data(), (FileLinkData{}));
    EXPECT_EQ(fx->GridCells(), 2u);
  }
  linear.amount.Set(100);
  EXPECT_FLOAT_EQ(linear.amount.Result(), 0.2f);
}

TEST(TarnvalePhase, RunsFromZeroToOneEveryTwoPi) {
  EXPECT_FLOAT_EQ(WarpPhase(0.0f), 0.0f);
  EXPECT_NEAR(WarpPhase(3.1415927f), 0.5f, 1e-6f);
  EXPECT_GT(WarpPhase(6.283f), 0.9999f);  // just below 2 pi: just below 1
  // The float 6.2831855 lies slightly above 2 pi, so the phase has already wrapped to about 0. A
  // value just below 2 pi would give nearly 1 and fail here.
  EXPECT_NEAR(WarpPhase(6.2831855f), 0.0f, 1e-6f);  // at 2 pi it wraps
  EXPECT_NEAR(WarpPhase(6.2831855f * 2.25f), 0.25f, 1e-5f);
}

TEST(TarnvaleRender, LinearPushesAlongItsDirection) {
  KL_TarnvaleLinear fx;
  fx.amount.Set(100);  // 0.2
  fx.angle.Set(90);    // up: (0, -1)
  RunClockTo(fx, 3.1415927f);
  RecordingDrawTarget target(fx);
  fx.Render(target);
  EXPECT_EQ(target.calls, (Calls{"Scale = 2 1 0.5 1", "Mask = image 0", "Background = background", "technique Main",
                                 "Direction = 0 -0.2", "Shift = 0.5", "technique Main", "draw grid"}));
}

TEST(TarnvaleRender, RadialAmplitudeGoesWhereTheSwapSays) {
  KL_TarnvaleRadial fx;
  fx.amplitude.Set(40);  // 0.2
  // The centre is sent as a fraction of the 800 x 400 area: 600 / 800 = 0.75 and 100 / 400 = 0.25.
  fx.centre.Assign({600, 100, 0});
  PlaceIn(fx, 800, 400);
  RecordingDrawTarget target(fx);
  fx.Render(target);
  EXPECT_EQ(target.calls, (Calls{"Scale = 2 1 0.5 1", "Mask = image 0", "Background = background", "technique Main",
                                 "Center = 0.75 0.25", "Amplitude = 0 0.2", "Shift = 0", "technique Main",
                                 "draw grid"}));
  fx.swap.Set(1);
  // Without clearing, index 5 would still name the first render's amplitude. Four setup calls and
  // the centre come before it.
  target.calls.clear();
  fx.Render(target);
  EXPECT_EQ(target.calls[5], "Amplitude = 0.2 0");
}

TEST(TarnvaleRender, VorticalTurnsByItsTiltAndOnlyAReverseOfOneNegates) {
  KL_TarnvaleVortical fx;
  fx.ellipse.Set(600);
  // At 90 degrees the cosine is 0 and the sine 1, so r_matrix2 has rows (0, 1) and (-1, 0).
  // r_matrix3 is its transpose, the opposite turn.
  fx.tilt.Set(90);
  fx.amplitude.Set(20);  // 0.1
  fx.centre.Assign({400, 200, 0});
  PlaceIn(fx, 800, 400);
  RecordingDrawTarget target(fx);
  fx.Render(target);
  EXPECT_EQ(target.calls,
            (Calls{"Scale = 2 1 0.5 1", "Mask = image 0", "Background = background", "technique Main",
                   "Center = 0.5 0.5", "r_matrix2 = matrix 0 1 0 0 -1 0 0 0 0 0 1 0 0 0 0 1",
                   "r_matrix3 = matrix 0 -1 0 0 1 0 0 0 0 0 1 0 0 0 0 1", "ElipsDeform = 0.6", "Amplitude = 0.1",
                   "Shift = 0", "technique Main", "draw grid"}));
  fx.reverse.Set(1);
  EXPECT_FLOAT_EQ(fx.SwirlAmplitude(), -0.1f);
  // The reverse value is compared with 1, not treated as a flag: 2 leaves the amplitude positive,
  // although the record keeps it.
  fx.reverse.Set(2);
  EXPECT_FLOAT_EQ(fx.SwirlAmplitude(), 0.1f);
}

}  // namespace
}  // namespace zv::test
