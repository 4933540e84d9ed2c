// The day-to-night grade: its record, the grade it hands its effect as the time line rises,
// and the covered area it draws.
#include <gtest/gtest.h>

#include <cmath>

#include "effect_levels.h"
#include "effect_test_helpers.h"
#include "effects/core/day_to_night.h"
#include "support/recording_draw_target.h"

namespace zv::test {
namespace {

using Calls = std::vector<std::string>;

// The version changes the level header alone; the fields are the same for each version. The level
// shared by the effects comes last.
std::vector<uint8_t> DayToNightRecord(int32_t version) {
  DocumentWriter w;
  w.WriteLevel(u"KL_DayToNight", version);
  w.WriteInt(0x00804020);  // COLORREF: red 0x20, green 0x40, blue 0x80
  for (uint32_t v : {240u, 60u, 30u}) w.WriteUInt(v);
  for (float f : {0.1f, 0.2f, 0.3f, 0.9f}) w.WriteFloat(f);  // the colour as stored, not recomputed
  w.WriteUInt(70);
  FxLevel(w, 3);
  return w.Take();
}

TEST(DayToNightRecords, RecordIsWrittenBackAtAnyVersion) {
  // At hue 240 a recomputed colour would have equal red and green. The stored 0.1 and 0.2 differ,
  // so the bytes match only if the floats are carried through as they were read.
  EXPECT_EQ(Rewritten<KL_DayToNight>(DayToNightRecord(1)), DayToNightRecord(1));
  // Version 4 is accepted and comes back as version 1, because the writer uses its own number.
  EXPECT_EQ(Rewritten<KL_DayToNight>(DayToNightRecord(4)), DayToNightRecord(1));
  auto fx = ReadTaggedAs<KL_DayToNight>(DayToNightRecord(1));
  ASSERT_TRUE(fx);
  auto clone = CloneOf(*fx);
  EXPECT_EQ(clone->multiply_color.Get(), 0x00804020u);
  EXPECT_EQ(clone->soft_light_color.hue.Get(), 240u);
  EXPECT_FLOAT_EQ(clone->soft_light_color.blue, 0.3f);
  EXPECT_FLOAT_EQ(clone->soft_light_color.alpha, 0.9f);
  EXPECT_FLOAT_EQ(clone->desaturation.Result(), 0.7f);
  EXPECT_EQ(clone->GridCells(), 2u);
}

TEST(DayToNightRecords, DefaultsAreBlackWithoutAnEffect) {
  KL_DayToNight fx;
  EXPECT_EQ(fx.multiply_color.Get(), 0u);
  EXPECT_EQ(fx.soft_light_color.brightness.Get(), 0u);
  EXPECT_EQ(fx.desaturation.Get(), 0u);
  EXPECT_EQ(fx.effect_link.Data(), (FileLinkData{}));
}

TEST(DayToNight, FadeEasesInWithTheTimeLine) {
  KL_DayToNight fx;
  struct Case {
    float value, fade;
  } cases[] = {{0.0f, 0.0f}, {0.5f, 0.7071f}, {1.0f, 1.0f}};
  for (const Case& c : cases) {
    // Halfway along the time line the fade is already at 0.7071, so the night falls quickly at
    // first and levels off towards the end. The two ends are exact, which leaves the picture
    // ungraded at 0 and fully graded at 1.
    HoldTimeLineAt(fx, c.value);
    EXPECT_NEAR(fx.Fade(), c.fade, 1e-4f) << c.value;
  }
  fx.desaturation.Set(100);
  EXPECT_FLOAT_EQ(fx.desaturation.Result(), 1.0f);
}

TEST(DayToNightRender, GradeThenTheCoveredArea) {
  KL_DayToNight fx;
  fx.multiply_color.Set(0x00FF8000);  // blue 255, green 128, red 0
  fx.soft_light_color.SetHSB(0, 100, 50);  // half-bright red
  fx.desaturation.Set(40);
  // Fixes the fade at 1, so the recorded "Fade" does not depend on any clock.
  HoldTimeLineAt(fx, 1.0f);
  RecordingDrawTarget target(fx);
  fx.Render(target);
  // The multiply colour is stored with red in the lowest byte and handed over as red, green, blue
  // and alpha: 0, 128 / 255 = 0.502, 1, 1. The technique is chosen twice, once with the shared
  // values and once just before the grid is drawn, and the comparison expects both calls.
  EXPECT_EQ(target.calls, (Calls{"Scale = 2 1 0.5 1", "Mask = image 0", "Background = background", "technique Main",
                                 "mul_color = 0 0.502 1 1", "soft_light_color = 0.5 0 0 1", "Fade = 1",
                                 "Disaturate = 0.4", "technique Main", "draw grid"}));
}

}  // namespace
}  // namespace zv::test
