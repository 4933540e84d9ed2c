// The effect clock and the values the move, waterfall and line effects hand their shaders.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "document/engine_hooks.h"
#include "effects/core/move_waterfall.h"

namespace zv::test {
namespace {

// Each call adds the time since the last one, held between 0 and 0.2 s. The last time follows the
// input even when it runs back, so 3.05 is measured from 3.0 and adds 0.05; measured from 5.1 it
// would add nothing.
TEST(FxClock, StepIsCappedAndTimeNeverRunsBack) {
  KL_WaterfallFX fx;
  fx.speed.SetScale(1.0f, 0.0f);  // speed 1
  struct Step { float t, step, time; };
  const Step table[] = {{4.0f, 0.2f, 0.2f},   // first call from last = 0: capped
                        {5.0f, 0.2f, 0.4f},   // a 1 s gap still adds 0.2
                        {5.1f, 0.1f, 0.5f},
                        {3.0f, 0.0f, 0.5f},   // ran back: last follows, nothing added
                        {3.05f, 0.05f, 0.55f}};
  for (const auto& s : table) {
    fx.Advance(s.t);
    EXPECT_NEAR(fx.Step(), s.step, 1e-5f) << s.t;
    EXPECT_NEAR(fx.Time(), s.time, 1e-5f) << s.t;
    EXPECT_FLOAT_EQ(fx.Last(), s.t);
  }
}

TEST(FxClock, SpeedScalesTheStep) {
  KL_WaterfallFX fx;  // speed value 1, scale 0.02
  // 0.1 s x 1 x 0.02 = 0.002. The input stays under the cap, so only the speed changes the step.
  fx.Advance(0.1f);
  EXPECT_NEAR(fx.Step(), 0.002f, 1e-7f);
}

struct AngleCase {
  uint32_t degrees;
  float x, y;
};

// The cases as their test names show them (gtest would print the structs' bytes).
void PrintTo(const AngleCase& c, std::ostream* os) { *os << c.degrees << " degrees"; }

class Directions : public ::testing::TestWithParam<AngleCase> {};

// Angles turn counterclockwise while y grows downwards, so 90 degrees points up as (0, -1). 450
// degrees gives the same vector as 90. The clone has to answer alike without its angle being set
// again.
TEST_P(Directions, AngleGivesUnitVector) {
  KL_MoveFX fx;
  fx.angle.Set(GetParam().degrees);
  EXPECT_NEAR(fx.Direction().x, GetParam().x, 1e-6f);
  EXPECT_NEAR(fx.Direction().y, GetParam().y, 1e-6f);
  auto clone = CloneOf(fx);
  EXPECT_NEAR(clone->Direction().y, GetParam().y, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Table, Directions,
                         ::testing::Values(AngleCase{0, 1, 0}, AngleCase{90, 0, -1}, AngleCase{180, -1, 0},
                                           AngleCase{450, 0, -1}));

struct MoveCase {
  int32_t mode;
  float x, y;
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << "mode " << c.mode; }

class MoveOffsets : public ::testing::TestWithParam<MoveCase> {};

// The offset is -e times the direction. Mode 0 has e = 0.01 and mode 1 has e = -0.01: it reverses
// the forward amount and does not use the back amount, which is 0 here. That 0 also gives mode 7
// its (0.01 - 0) / 2 = 0.005.
TEST_P(MoveOffsets, ConstantModes) {
  KL_MoveFX fx;  // amount 0.01, direction (1, 0), no time line: value 1
  fx.motion_mode.Set(GetParam().mode);
  fx.Advance(0.1f);
  EXPECT_NEAR(fx.Offset()[0], GetParam().x, 1e-7f);
  EXPECT_NEAR(fx.Offset()[1], GetParam().y, 1e-7f);
}

INSTANTIATE_TEST_SUITE_P(Table, MoveOffsets,
                         ::testing::Values(MoveCase{0, -0.01f, 0}, MoveCase{1, 0.01f, 0},
                                           MoveCase{7, -0.005f, 0}));  // unknown wave 0: e = (A - B) / 2

// With A = 0.01 and B = 0.02 the wave has half-width (A + B) / 2 = 0.015 around (A - B) / 2 =
// -0.005, so it runs from -0.02 to 0.01.
TEST(MoveOffsets, SineRunsBetweenBackAndForwardAmplitude) {
  KL_MoveFX fx;
  fx.motion_mode.Set(kWaveSine);
  fx.back_amount.Set(100);  // 0.02
  fx.speed.Set(1);
  fx.speed.SetScale(1.0f, 0.0f);
  float lowest = 1, highest = -1;
  // 400 steps of 0.05 reach 20, just over three periods of 2 pi, so both extremes are passed
  // closely enough for the 1e-4 tolerance at the end.
  for (int i = 1; i <= 400; ++i) {
    fx.Advance(static_cast<float>(i) * 0.05f);
    // The direction is (1, 0) by default, so negating the x offset gives e back.
    const float e = -fx.Offset()[0];
    // Uses the clock's own time, so rounding summed up over the steps does not count as an error
    // of the wave.
    const float expected = std::sin(fx.Time()) * 0.015f - 0.005f;
    ASSERT_NEAR(e, expected, 1e-6f);
    lowest = std::min(lowest, e);
    highest = std::max(highest, e);
  }
  EXPECT_NEAR(lowest, -0.02f, 1e-4f);
  EXPECT_NEAR(highest, 0.01f, 1e-4f);
}

// The triangle has the period 2 pi and starts at its low: -1 at 0, 0 after a quarter, 1 at the
// half and 0 again at three quarters.
TEST(FxWave, TriangleTable) {
  KL_MoveFX fx;
  fx.speed.Set(1);
  fx.speed.SetScale(1.0f, 0.0f);
  struct Case { float time, value; };
  // Time reached by steps of at most 0.2.
  const Case table[] = {{0.0f, -1.0f}, {6.2831855f * 0.25f, 0.0f}, {6.2831855f * 0.5f, 1.0f},
                        {6.2831855f * 0.75f, 0.0f}};
  // Kept across the rows, as the clock does not run back; the rows must therefore be in rising
  // order of time.
  float t = 0;
  for (const auto& c : table) {
    // The small margin ends the loop when rounding leaves the clock a hair short of the target.
    while (fx.Time() < c.time - 1e-6f) {
      t += std::min(0.2f, c.time - fx.Time());
      fx.Advance(t);
    }
    EXPECT_NEAR(fx.Wave(kWaveTriangle), c.value, 1e-4f) << c.time;
  }
  // An unknown wave answers 0, which is why unknown modes rest midway between the two amplitudes.
  EXPECT_EQ(fx.Wave(9), 0.0f);
}

// Builds a fall of two layers that runs at speed 1, where one cycle takes one unit of effect time.
// The stored opacity counts the other way: 0 is fully opaque and 40 gives 0.6. Any fraction of the
// argument is dropped by the cast.
KL_WaterfallFX TwoLayerFall(float opacityValue) {
  KL_WaterfallFX fx;
  fx.layer_count.Set(2);
  fx.amount.Set(250);  // 1.0 per cycle
  fx.opacity.Set(static_cast<uint32_t>(opacityValue));
  fx.speed.SetScale(1.0f, 0.0f);
  // Follows the layer count, because it creates that many layers; the later calls to Advance fill
  // in their values.
  fx.PrepareLayers();
  return fx;
}

struct LayerCase {
  float time;
  float phase0, phase1;
  float trans0, trans1;  // in units of the opacity
};

void PrintTo(const LayerCase& c, std::ostream* os) { *os << "at " << c.time << " s"; }

class WaterfallLayers : public ::testing::TestWithParam<LayerCase> {};

// The second layer runs half a cycle ahead of the first. A layer's strength rises from 0 to 1 at
// mid-cycle and falls back, so it is invisible when its shift jumps back to 0. At phase 0.2 it is
// 0.4, at 0.7 it is 0.6, and the two layers' strengths add up to the opacity.
TEST_P(WaterfallLayers, PhasesAndTranslucencies) {
  const auto& c = GetParam();
  KL_WaterfallFX fx = TwoLayerFall(40);  // opacity 0.6
  fx.angle.Set(0);
  // One step to 0.25 would be cut to 0.2 by the cap, hence the halves.
  fx.Advance(c.time / 2);  // two steps within the 0.2 s cap
  fx.Advance(c.time);
  ASSERT_NEAR(fx.Time(), c.time, 1e-6f);
  ASSERT_EQ(fx.Layers().size(), 2u);
  const float o = 0.6f;
  EXPECT_NEAR(fx.Layers()[0].shift_x, -c.phase0, 1e-6f);
  EXPECT_NEAR(fx.Layers()[1].shift_x, -c.phase1, 1e-6f);
  EXPECT_NEAR(fx.Layers()[0].translucency, c.trans0 * o, 1e-6f);
  EXPECT_NEAR(fx.Layers()[1].translucency, c.trans1 * o, 1e-6f);
  EXPECT_NEAR(fx.Layers()[0].shift_y, 0.0f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Table, WaterfallLayers,
                         ::testing::Values(LayerCase{0.25f, 0.25f, 0.75f, 0.5f, 0.5f},
                                           LayerCase{0.2f, 0.2f, 0.7f, 0.4f, 0.6f},
                                           LayerCase{0.0f, 0.0f, 0.5f, 0.0f, 1.0f}));

TEST(WaterfallLayers, HalfCycleWrapsTheSecondLayer) {
  KL_WaterfallFX fx = TwoLayerFall(0);  // opacity 1
  fx.Advance(0.2f);
  fx.Advance(0.4f);
  fx.Advance(0.5f);
  ASSERT_NEAR(fx.Time(), 0.5f, 1e-6f);
  EXPECT_NEAR(fx.Layers()[0].shift_x, -0.5f, 1e-6f);
  EXPECT_NEAR(fx.Layers()[0].translucency, 1.0f, 1e-6f);
  EXPECT_NEAR(fx.Layers()[1].shift_x, 0.0f, 1e-6f);  // 1.0 wraps to 0
  EXPECT_NEAR(fx.Layers()[1].translucency, 0.0f, 1e-6f);
}

TEST(WaterfallLayers, DownwardFlowAndNoiseShift) {
  KL_WaterfallFX fx = TwoLayerFall(0);
  fx.angle.Set(270);  // (0, 1): downwards
  fx.scale.Set(100);  // s = 2
  fx.Advance(0.1f);
  EXPECT_NEAR(fx.Layers()[0].shift_y, -0.1f, 1e-6f);
  EXPECT_NEAR(fx.Layers()[0].shift_x, 0.0f, 1e-6f);
  EXPECT_NEAR(fx.NoiseShift()[0], 0.0f, 1e-6f);
  // The noise moves against the flow at a tenth of the time and is divided by the scale: 0.1 x 0.1
  // / 2 = 0.005.
  EXPECT_NEAR(fx.NoiseShift()[1], -0.1f * 0.1f / 2.0f, 1e-7f);
}

TEST(WaterfallLayers, NoLayersAndTheNoisePassSwitch) {
  KL_WaterfallFX fx;
  fx.PrepareLayers();
  fx.Advance(0.1f);
  EXPECT_TRUE(fx.Layers().empty());
  // The noise pass depends on the amplitude alone, which is 0 by default; the smallest stored
  // value turns it on.
  EXPECT_FALSE(fx.HasNoisePass());
  fx.noise_amplitude.Set(1);
  EXPECT_TRUE(fx.HasNoisePass());
  float rgb[3];
  fx.base_color.Set(0x00FF8000);  // blue 255, green 128, red 0
  fx.BaseColor(rgb);
  EXPECT_FLOAT_EQ(rgb[0], 0.0f);
  EXPECT_FLOAT_EQ(rgb[1], 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(rgb[2], 1.0f);
}

// A stored count beyond what a frame can draw (0xFFFFFFFF once asked for 48 GB) draws the
// bound; a scale of 0 draws as the smallest stored one, so nothing handed over is infinite.
TEST(WaterfallLayers, TheCountIsBoundedAndAZeroScaleStaysFinite) {
  for (uint32_t count : {100000u, 0xFFFFFFFFu}) {
    KL_WaterfallFX fx;
    fx.layer_count.Set(count);
    fx.PrepareLayers();
    EXPECT_EQ(fx.Layers().size(), KL_WaterfallFX::kMaxLayers) << count;
  }
  KL_WaterfallFX fx = TwoLayerFall(0);
  fx.angle.Set(300);
  fx.scale.Set(0);
  fx.Advance(0.2f);
  float bump[2], common[4];
  fx.BumpScale(800, 0, bump);  // no picture loaded either
  fx.CommonScale(800, 600, common);
  // The smallest scale is 1 / 50 = 0.02. With the direction's x at cos 300 = 0.5 this gives -0.5 x
  // 0.1 x 0.2 / 0.02 = -0.5.
  EXPECT_NEAR(fx.NoiseShift()[0], -0.5f * 0.1f * 0.2f / 0.02f, 1e-5f);
  for (float v : {fx.NoiseShift()[0], fx.NoiseShift()[1], bump[0], bump[1], common[0], common[1], common[2], common[3]})
    EXPECT_TRUE(std::isfinite(v)) << v;
  // 1 / 0.02, so the picture height of 0 did not reach this value.
  EXPECT_FLOAT_EQ(bump[1], 50.0f);
}

// The common scale carries the full scale in its first pair and the reciprocals in its second: 1 /
// 1 = 1 and 1 / 0.5 = 2.
TEST(FxScale, FullAndCommonScale) {
  KL_WaterfallFX fx;
  fx.scale.Set(100);  // s = 2
  float full[2], common[4];
  fx.FullScale(800, 400, full);
  fx.CommonScale(800, 400, common);
  EXPECT_FLOAT_EQ(full[0], 1.0f);
  EXPECT_FLOAT_EQ(full[1], 0.5f);
  EXPECT_FLOAT_EQ(common[0], 1.0f);
  EXPECT_FLOAT_EQ(common[1], 0.5f);
  EXPECT_FLOAT_EQ(common[2], 1.0f);
  EXPECT_FLOAT_EQ(common[3], 2.0f);
  EXPECT_STREQ(fx.MainTechnique(), "Main");
  fx.background_mode.Set(1);
  EXPECT_STREQ(fx.MainTechnique(), "MainFX");
}

// Fills in the functions a concrete effect must have, so that the line and centre levels can be
// tested with no drawing or writing of their own.
class LineProbe final : public KL_LineBased {
 public:
  KL_FX_Constructor* Clone() const override { return new LineProbe(*this); }
  void Render(DrawTarget&) override {}
  void Write(WriteContext&) const override {}
};

// Ln and Lt each hold a line as a, b, c of a x + b y + c, with x and y as fractions of the
// picture. Both give 0 at the centre (0.5, 0.5), for example 1 x 0.5 - 0.5.
TEST(LineBased, HorizontalLineThroughThePictureCentre) {
  LineProbe fx;
  fx.centre.Assign({400, 300, 0});
  // Ln and Lt are read from what this call computes, so it must follow the change of centre.
  fx.UpdateLines(800, 600);
  const float ln[3] = {0, 1, -0.5f}, lt[3] = {1, 0, -0.5f};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(fx.Ln()[i], ln[i], 1e-4f) << i;
    EXPECT_NEAR(fx.Lt()[i], lt[i], 1e-4f) << i;
  }
  const LineParams p = fx.Params(800, 600);
  EXPECT_FLOAT_EQ(p.center[0], 0.5f);
  EXPECT_FLOAT_EQ(p.center[1], 0.5f);
  EXPECT_NEAR(p.n[0], 1.0f, 1e-6f);
  // Only the size is checked, so the tangent may point either way along y.
  EXPECT_NEAR(std::fabs(p.t[1]), 1.0f, 1e-6f);
}

}  // namespace
}  // namespace zv::test

namespace zv::test {
namespace {

TEST(CentralBased, StoredCentreStaysAndAnUnplacedOneTakesThePictureCentre) {
  // The hook is shared by the whole program, so the old one is kept and put back for the tests
  // that follow.
  auto saved = EngineHooks().picture_view_size;
  EngineHooks().picture_view_size = [](float* w, float* h) {
    *w = 800;
    *h = 600;
    return true;
  };
  // Made after the hook is replaced, because construction already asks for the view size and takes
  // half of it: 800 / 2 and 600 / 2.
  LineProbe fresh;
  EXPECT_EQ(fresh.centre.Get(), (Vec3{400, 300, 0}));
  fresh.centre.Assign({10, 20, 0});
  fresh.PlaceCentre();  // placed by construction: a stored centre stays
  EXPECT_EQ(fresh.centre.Get(), (Vec3{10, 20, 0}));
  // Clearing the flag lets the next call overwrite the centre; that call sets it again, so a
  // centre is placed once.
  fresh.placed = 0;
  fresh.PlaceCentre();
  EXPECT_EQ(fresh.centre.Get(), (Vec3{400, 300, 0}));
  EXPECT_EQ(fresh.placed, 1);
  // The checks above are expectations, which carry on after a failure, so this line is still
  // reached. An assertion would return early and leave the changed hook in place.
  EngineHooks().picture_view_size = saved;
}

}  // namespace
}  // namespace zv::test
