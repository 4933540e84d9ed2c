// The values the shader brushes hand their effects, at a few points and at the edges.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "document/timeline.h"
#include "render/core/noise.h"
#include "effects/core/background_copy.h"
#include "effects/core/fire_fx.h"
#include "effects/core/light_fx.h"
#include "effects/core/light_fx_ii.h"
#include "effects/core/pattern_brush.h"
#include "effects/core/underwater_fx.h"
#include "effects/core/water_fx.h"
#include "effects/core/waves_fx.h"

namespace zv::test {
namespace {

// Writes the value straight into the time line object, so a test gets an exact strength without
// having to advance to it.
void SetTimeLineValue(KL_FX_Constructor& fx, float v) { fx.timing.TimeLine()->value = v; }

// Advances in steps of at most 0.2 s of local time until the effect time reaches `time`.
void RunTo(KL_FX_Constructor& fx, float seconds) {
  // Starts from the last time the object was advanced to, so a second call carries on from the
  // first, and a time already reached adds no step. The 1e-6 keeps rounding in the summed steps
  // from adding a tiny extra one.
  for (float t = fx.Last(); t < seconds - 1e-6f;) {
    // Cutting the last step to `seconds` makes the run end exactly on the requested time, whatever
    // the steps of 0.1 add up to.
    t = std::fmin(t + 0.1f, seconds);
    fx.Advance(t);
  }
}

// ---- fire

TEST(FireValues, DefaultColoursGiveRedAndTheStepToYellow) {
  const FireColours c = KL_FireFX().Colours();
  EXPECT_EQ((std::vector<float>(c.k1, c.k1 + 3)), (std::vector<float>{1, 0, 0}));
  EXPECT_EQ((std::vector<float>(c.k2, c.k2 + 3)), (std::vector<float>{0, 1, 0}));
  KL_FireFX blue;
  blue.first_color.Set(0x00FF8000);  // R 0, G 128, B 255
  blue.second_color.Set(0x00400000); // B 64
  // k1 is the second colour and k2 the difference from it to the first. For blue, k1 is 64 / 255
  // and k2 is (255 − 64) / 255 = 191 / 255. The colours hold blue in the highest of the three
  // bytes and red in the lowest.
  const FireColours b = blue.Colours();
  EXPECT_FLOAT_EQ(b.k1[2], 64.0f / 255.0f);
  EXPECT_FLOAT_EQ(b.k2[1], 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(b.k2[2], 191.0f / 255.0f);
}

// The inputs are given as density, then brightness, but the expected results as brightness, then
// density. Keep this in mind when adding rows.
struct StrengthCase {
  uint32_t density, brightness;
  float v, expected_brightness, expected_density;
};
// googletest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of the
// type it prints. Without it a failing row would be shown as raw bytes.
void PrintTo(const StrengthCase& c, std::ostream* os) {
  *os << "density " << c.density << ", brightness " << c.brightness << ", value " << c.v;
}
class FireStrengths : public ::testing::TestWithParam<StrengthCase> {};

TEST_P(FireStrengths, FollowTheTimeLineValue) {
  const auto& c = GetParam();
  KL_FireFX fire;
  fire.density.Set(c.density);
  fire.brightness.Set(c.brightness);
  const FireStrength s = fire.Strength(c.v);
  EXPECT_NEAR(s.brightness, c.expected_brightness, 1e-6f);
  EXPECT_NEAR(s.density, c.expected_density, 1e-6f);
}

// The rows follow brightness = stored / 50 × v × v and density = stored / 100 × v − 1. For 150, 50
// and v = 0.5 that is 1 × 0.25 = 0.25 and 1.5 × 0.5 − 1 = −0.25. A density of 0 stays at −1
// whatever v is.
INSTANTIATE_TEST_SUITE_P(Table, FireStrengths,
                         ::testing::Values(StrengthCase{100, 15, 0.0f, 0.0f, -1.0f},  // faded out
                                           StrengthCase{100, 15, 1.0f, 0.3f, 0.0f},
                                           StrengthCase{100, 15, 0.5f, 0.075f, -0.5f},
                                           StrengthCase{150, 50, 0.5f, 0.25f, -0.25f},
                                           StrengthCase{0, 50, 1.0f, 1.0f, -1.0f}));

TEST(FireValues, GridTextureRunsOverOneOverTheStretch) {
  KL_FireFX fire;
  fire.pattern_stretch.Set(200);
  float uv[4][2];
  fire.GridTexCoords(uv);
  // The corners run left-top, left-bottom, right-top, right-bottom. The stretch of 2 divides u
  // alone, and v covers the full height.
  const float expected[4][2] = {{0, 0}, {0, 1}, {0.5f, 0}, {0.5f, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(uv[i][0], expected[i][0]) << i;
    EXPECT_FLOAT_EQ(uv[i][1], expected[i][1]) << i;
  }
  // A stretch of 0 squeezes the pattern as far as the smallest stored stretch, no further.
  fire.pattern_stretch.Set(0);
  fire.GridTexCoords(uv);
  EXPECT_TRUE(std::isfinite(uv[3][0]));
  // The smallest stored stretch is 1 percent, so u ends at 1 / 0.01 = 100 instead of at a division
  // by zero.
  EXPECT_FLOAT_EQ(uv[3][0], 100.0f);
}

TEST(FireValues, NoiseScrollsAtThreeRates) {
  KL_FireFX fire;  // speed 1
  // With speed 1 the effect time is 2 after the run, so the rates of 1.3, 2.1 and 2.3 give 2.6,
  // 4.2 and 4.6. The tolerance covers the rounding of the summed steps.
  RunTo(fire, 2.0f);
  float c11[2], c12[2], c13[2];
  fire.ScrollOffsets(c11, c12, c13);
  EXPECT_FLOAT_EQ(c11[0], 0.0f);
  EXPECT_NEAR(c11[1], 2.6f, 1e-4f);
  EXPECT_NEAR(c12[1], 4.2f, 1e-4f);
  EXPECT_NEAR(c13[1], 4.6f, 1e-4f);
}

// ---- underwater

TEST(UnderwaterValues, DefaultsAndTheSmallestFrequency) {
  KL_UnderwaterFX fx;
  float f[2];
  // The horizontal frequency is the vertical one times width / height, here 2, so that the waves
  // keep their shape on a wide picture. A stored frequency of 0 still gives a finite value, 1000.
  fx.Frequency(800, 400, f);
  EXPECT_NEAR(f[0], 2 * 9.90099f, 1e-4f);
  EXPECT_NEAR(f[1], 9.90099f, 1e-5f);
  fx.frequency.Set(0);
  fx.Frequency(800, 400, f);
  EXPECT_FLOAT_EQ(f[1], 1000.0f);
  // "time" grows by 25 × 0.08 = 2 per second of local time.
  RunTo(fx, 1.0f);
  EXPECT_NEAR(fx.WaveTime(), 2.0f, 1e-4f);
  // A long gap adds at most 25 × 0.2 × 0.08.
  fx.Advance(5.0f);
  // Counted in full, the gap from 1 s to 5 s would add 4 × 2 = 8. The limit turns it into 0.4, so
  // a stalled frame does not make the waves jump.
  EXPECT_NEAR(fx.WaveTime(), 2.4f, 1e-4f);
}

// ---- pattern brush

TEST(PatternValues, StillPatternNeverChangesFrame) {
  KL_PatternBrush brush;
  // A single frame comes with an empty delay list. The run takes about 300 steps, and none of them
  // may try to move on to another frame.
  brush.SetFrames({1, {}, 2.0f, 64, 32});
  RunTo(brush, 30.0f);
  EXPECT_EQ(brush.FrameIndex(), 0u);
}

TEST(PatternValues, FramesSwitchAfterTheirDelaysAndWrap) {
  KL_PatternBrush brush;  // speed 1: effect time = local time
  brush.SetFrames({2, {0.45f, 0.25f}, 1.0f, 64, 64});
  struct Step { float t; uint32_t frame; };
  // The switch comes on the first step after the delay has been exceeded.
  const Step table[] = {{0.4f, 0}, {0.5f, 1}, {0.7f, 1}, {0.8f, 0}, {1.2f, 0}, {1.3f, 1}};
  // The rows share one brush, so their times must rise. A new frame is timed from the step that
  // switched to it, not from the moment its predecessor was due to end: the switches come at 0.5,
  // 0.8 and 1.3. Counted from the exact delays, the third would be due at 0.45 + 0.25 + 0.45 =
  // 1.15, and the row for 1.2 would show frame 1.
  for (const auto& s : table) {
    RunTo(brush, s.t);
    EXPECT_EQ(brush.FrameIndex(), s.frame) << s.t;
  }
}

TEST(PatternValues, ATimeThatRunsBackRestartsTheFrame) {
  KL_PatternBrush brush;
  brush.SetFrames({2, {0.25f, 10.0f}, 1.0f, 64, 64});
  RunTo(brush, 0.4f);  // switched at 0.3
  EXPECT_EQ(brush.FrameIndex(), 1u);
  brush.speed.time = 0.1f;  // the effect time set back, before the frame began
  // Advancing to the same local time adds nothing, so the effect time stays at 0.1, before the
  // frame's start at 0.3. The start is pulled back to 0.1 and the frame is kept. Otherwise its age
  // would be negative and it would stand too long.
  brush.Advance(0.4f);
  EXPECT_FLOAT_EQ(brush.FrameStart(), 0.1f);
  EXPECT_EQ(brush.FrameIndex(), 1u);
}

struct TransformCase {
  uint32_t rotation;
  int32_t mirror_h, mirror_v;
};
void PrintTo(const TransformCase& c, std::ostream* os) {
  *os << c.rotation << " degrees, mirror h " << c.mirror_h << " v " << c.mirror_v;
}
class PatternTransforms : public ::testing::TestWithParam<TransformCase> {};

TEST_P(PatternTransforms, ScaleThenTurn) {
  const auto& c = GetParam();
  KL_PatternBrush brush;
  brush.SetFrames({1, {}, 2.0f, 100, 50});
  // Doubles the 100 x 50 image to tiles of 200 x 100, so the 800 x 400 picture holds 4 of them
  // each way.
  brush.pattern_scale.Set(200);  // A = 2
  brush.rotation.Set(c.rotation);
  brush.mirror_horizontal.Set(c.mirror_h);
  brush.mirror_vertical.Set(c.mirror_v);
  float m[4];
  brush.CoordTransform(800, 400, m);
  const float sx = (c.mirror_h ? -1.0f : 1.0f) * 800.0f / 200.0f;
  const float sy = (c.mirror_v ? -1.0f : 1.0f) * 400.0f / 100.0f;
  const float r = static_cast<float>(c.rotation) * 3.14159265f / 180.0f;
  // The first pair is the horizontal scale times the turn and the second the vertical scale times
  // it, so a mirror changes the signs of its own pair alone. For 30 degrees mirrored vertically,
  // sx = 4 and sy = −4, which gives 3.464, 2, 2 and −3.464.
  EXPECT_NEAR(m[0], sx * std::cos(r), 1e-5f);
  EXPECT_NEAR(m[1], sx * std::sin(r), 1e-5f);
  EXPECT_NEAR(m[2], -sy * std::sin(r), 1e-5f);
  EXPECT_NEAR(m[3], sy * std::cos(r), 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Table, PatternTransforms,
                         ::testing::Values(TransformCase{0, 0, 0}, TransformCase{0, 1, 0}, TransformCase{30, 0, 1},
                                           TransformCase{90, 1, 1}));

TEST(PatternValues, MirroredWithoutTurnAndAScaleOfZero) {
  KL_PatternBrush brush;
  brush.SetFrames({1, {}, 1.0f, 100, 100});
  brush.mirror_horizontal.Set(1);
  float m[4];
  brush.CoordTransform(800, 600, m);
  EXPECT_FLOAT_EQ(m[0], -8.0f);
  EXPECT_NEAR(m[1], 0.0f, 1e-6f);
  EXPECT_NEAR(m[2], 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(m[3], 6.0f);
  // A stored scale of 0 tiles as finely as the smallest stored scale.
  brush.pattern_scale.Set(0);
  // The smallest scale, 1 percent, makes the 100 x 100 tile one pixel wide, hence 800 and 600
  // tiles. The mirror set above still applies, so the first value stays negative.
  brush.CoordTransform(800, 600, m);
  EXPECT_FLOAT_EQ(m[0], -800.0f);
  EXPECT_FLOAT_EQ(m[3], 600.0f);
}

TEST(PatternValues, MixColourTakesTheTimeLineInTimeModeOne) {
  KL_PatternBrush brush;
  // The time mode is left at its default, in which the time line value becomes the alpha and the
  // colour stays white.
  SetTimeLineValue(brush, 0.25f);
  float mix[4];
  brush.MixColour(mix);
  EXPECT_EQ((std::vector<float>(mix, mix + 4)), (std::vector<float>{1, 1, 1, 0.25f}));
  // The time line still stands at 0.25, but in this mode it no longer reaches the mix colour.
  brush.timing.time_mode.Set(2);
  brush.MixColour(mix);
  EXPECT_FLOAT_EQ(mix[3], 1.0f);
}

// ---- background copy

TEST(BackgroundCopyValues, ShiftInPictureFractionsPlusTheFlags) {
  KL_BackgroundCopy copy;
  copy.area.extra1.Set(100);
  copy.area.extra2.Set(50);
  float o[2];
  copy.Offset(800, 600, o);
  EXPECT_FLOAT_EQ(o[0], 0.125f);
  EXPECT_NEAR(o[1], 0.08333f, 1e-5f);
  // A flag counts as set when it is not zero, so −1 adds one just as 1 does; it does not subtract.
  copy.add_one_x.Set(1);
  copy.add_one_y.Set(-1);
  copy.Offset(800, 600, o);
  EXPECT_FLOAT_EQ(o[0], 1.125f);
  EXPECT_NEAR(o[1], 1.08333f, 1e-5f);
  // With no picture size the fraction is dropped rather than divided by zero, and what is left is
  // the 1 from each flag.
  copy.Offset(0, 0, o);  // no picture
  EXPECT_FLOAT_EQ(o[0], 1.0f);
  EXPECT_FLOAT_EQ(o[1], 1.0f);
}

// ---- waves

struct WavesCase {
  uint32_t angle;
  int32_t reverse;
  float dx, dy, nx, ny;
};
void PrintTo(const WavesCase& c, std::ostream* os) { *os << c.angle << " degrees, reverse " << c.reverse; }
class WavesVectors : public ::testing::TestWithParam<WavesCase> {};

// The vertical axis points down, so 90 degrees gives (0, −1). The clone is asked for its normal
// too, which comes out right only if both the angle and the reverse flag were copied.
TEST_P(WavesVectors, DirectionAndNormal) {
  const auto& c = GetParam();
  KL_WavesFX waves;
  waves.angle.Set(c.angle);
  waves.reverse_normal.Set(c.reverse);
  EXPECT_NEAR(waves.Direction().x, c.dx, 1e-6f);
  EXPECT_NEAR(waves.Direction().y, c.dy, 1e-6f);
  EXPECT_NEAR(waves.Normal().x, c.nx, 1e-6f);
  EXPECT_NEAR(waves.Normal().y, c.ny, 1e-6f);
  auto clone = CloneOf(waves);
  EXPECT_NEAR(clone->Normal().x, c.nx, 1e-6f);
  EXPECT_NEAR(clone->Normal().y, c.ny, 1e-6f);
}

// In the reversed rows the normal is the direction negated: (0, −1) becomes (0, 1) and (−1, 0)
// becomes (1, 0). The last row goes once round, 450 − 360 = 90, and must match the second.
INSTANTIATE_TEST_SUITE_P(Table, WavesVectors,
                         ::testing::Values(WavesCase{0, 0, 1, 0, 0, 1}, WavesCase{90, 0, 0, -1, 1, 0},
                                           WavesCase{90, 1, 0, -1, 0, 1}, WavesCase{180, 1, -1, 0, 1, 0},
                                           WavesCase{450, 0, 0, -1, 1, 0}));

// ---- water

TEST(WaterValues, Defaults) {
  KL_WaterFX water;
  const WaterSurface s = water.Surface();
  EXPECT_NEAR(s.p1[0], -0.998f, 1e-6f);
  EXPECT_FLOAT_EQ(s.p1[1], -1.0f);
  EXPECT_NEAR(s.p1[2], -0.998f, 1e-6f);
  EXPECT_FLOAT_EQ(s.p2[0], 1.0f);
  // This is (√L + L) / (L − 1) with L = 2 / a − 1. The default a of 0.002 gives L = 999, and so
  // (31.607 + 999) / 998 = 1.0327.
  EXPECT_NEAR(s.p2[1], (std::sqrt(999.0f) + 999.0f) / 998.0f, 1e-4f);
  EXPECT_NEAR(s.p2[1], 1.0327f, 1e-4f);
  float d1[2], d2[2];
  water.Directions(d1, d2);
  const float c40 = std::cos(40 * 3.14159265f / 180), s40 = std::sin(40 * 3.14159265f / 180);
  // Both directions lie along 40 degrees with a negative sign. They differ in length alone,
  // 45.4545 against 0.0025.
  EXPECT_NEAR(d1[0], -45.4545f * c40, 1e-3f);
  EXPECT_NEAR(d1[1], -45.4545f * s40, 1e-3f);
  EXPECT_NEAR(d2[0], -0.0025f * c40, 1e-6f);
  float half[3];
  water.HalfVector(half);
  // The vector is (1, 2, 0) brought to unit length, that is 1 / √5 and 2 / √5.
  EXPECT_NEAR(half[0], 0.4472f, 1e-4f);
  EXPECT_NEAR(half[1], 0.8944f, 1e-4f);
  EXPECT_FLOAT_EQ(half[2], 0.0f);
  // Without any turn yet, just the scale of 0.02 is left, on the diagonal.
  const float* b = water.BumpTransform();  // effect time 0
  const float expected[4] = {0.02f, 0, 0, 0.02f};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(b[i], expected[i], 1e-7f) << i;
}

TEST(WaterValues, BumpTransformTurns) {
  KL_WaterFX water;
  RunTo(water, 1.0f);
  // The angle is taken from the object's own effect time and not from the 1.0 asked for, so
  // rounding in the steps does not enter the comparison.
  const float turn = 4.5f * water.Time();
  const float* b = water.BumpTransform();
  EXPECT_NEAR(b[0], 0.02f * std::cos(turn), 1e-6f);
  EXPECT_NEAR(b[1], -0.02f * std::sin(turn), 1e-6f);
  EXPECT_NEAR(b[2], 0.02f * std::sin(turn), 1e-6f);
  EXPECT_NEAR(b[3], 0.02f * std::cos(turn), 1e-6f);
  // If the effect time had stayed at 0, the four checks above would still hold with an unturned
  // matrix. This one makes sure that there was a turn to compare.
  EXPECT_GT(std::fabs(b[1]), 0.01f);  // 4.5 radians: well turned
}

// A surface of 0 makes L = 2 / a − 1 infinite; the smallest stored step stands in for it.
// Surfaces of 1 (L − 1 = 0) and above 2 (the root of a negative L) stay finite too.
class WaterSurfaces : public ::testing::TestWithParam<uint32_t> {};

TEST_P(WaterSurfaces, AreAlwaysFinite) {
  KL_WaterFX water;
  water.surface.Set(GetParam());
  const WaterSurface s = water.Surface();
  for (float v : {s.p1[0], s.p1[1], s.p1[2], s.p2[0], s.p2[1], s.p2[2]}) EXPECT_TRUE(std::isfinite(v)) << v;
}

// The stored value is a × 10000. So 10000 is a = 1 with its neighbours on both sides, 20000 is a =
// 2 where L reaches 0, and 30000 gives L = 2 / 3 − 1, a negative root. The largest unsigned value
// covers the far end.
INSTANTIATE_TEST_SUITE_P(Table, WaterSurfaces, ::testing::Values(0u, 1u, 9999u, 10000u, 10001u, 20000u, 30000u,
                                                                 0xFFFFFFFFu));

TEST(WaterValues, ZeroSurfaceIsTheSmallestStep) {
  KL_WaterFX zero, one;
  zero.surface.Set(0);
  one.surface.Set(1);
  // Compared exactly, because a stored 0 is to go through the same arithmetic as a stored 1, not
  // merely come close to it.
  EXPECT_EQ(zero.Surface().p2[1], one.Surface().p2[1]);
  EXPECT_NEAR(one.Surface().p2[1], (std::sqrt(19999.0f) + 19999.0f) / 19998.0f, 1e-3f);
}

// ---- lights

TEST(LightValues, BrightnessShapes) {
  EXPECT_FLOAT_EQ(LightBrightness(LightShape::kSteady, 3.0f), 1.0f);
  EXPECT_FLOAT_EQ(LightBrightness(LightShape::kPulse, 0.0f), 0.5f);
  // The pulse is a sine of 0.2 × T moved to 0..1, so it peaks where 0.2 × T is a quarter turn, at
  // about 7.85. Three times that is the three-quarter turn, where it reaches 0.
  const float peak = 3.14159265f / 2 / 0.2f;
  EXPECT_NEAR(LightBrightness(LightShape::kPulse, peak), 1.0f, 1e-6f);
  EXPECT_NEAR(LightBrightness(LightShape::kPulse, 3 * peak), 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(LightBrightness(LightShape::kBlink, 0.0f), 0.0f);  // 0.5 is not above 0.5
  EXPECT_FLOAT_EQ(LightBrightness(LightShape::kBlink, peak), 1.0f);
  EXPECT_FLOAT_EQ(LightBrightness(LightShape::kBlink, 3 * peak), 0.0f);
  // Flicker: two octaves of noise at 10 × T, moved from -1..1 to 0..1, and it moves.
  float lowest = 1, highest = 0;
  for (int i = 0; i < 400; ++i) {
    const float t = static_cast<float>(i) * 0.37f;
    const float k = LightBrightness(LightShape::kFlicker, t);
    EXPECT_NEAR(k, (OctaveNoise1D(2, t * 10.0, 75.0, 0.5) + 1.0) * 0.5, 1e-6) << t;
    lowest = std::fmin(lowest, k);
    highest = std::fmax(highest, k);
  }
  // The comparison above would also hold if the noise itself were flat. This check demands that
  // the light really varies over the sampled times.
  EXPECT_GT(highest - lowest, 0.5f);
}

TEST(LightValues, LightMultiplierAtTimeZero) {
  KL_LightFX light;
  SetTimeLineValue(light, 0.5f);
  EXPECT_FLOAT_EQ(light.Multiplier(), 0.2f * 0.5f);  // pulse 0.5 × intensity 0.4
  light.brightness_mode.Set(1);
  EXPECT_FLOAT_EQ(light.Multiplier(), 0.0f);  // blink off at 0
  // Values outside the list go to its nearest end: below it to the pulse, above it to the flicker.
  light.brightness_mode.Set(-3);
  EXPECT_EQ(light.Shape(), LightShape::kPulse);
  light.brightness_mode.Set(7);
  EXPECT_EQ(light.Shape(), LightShape::kFlicker);
}

// A null technique stands for a blend number without one. Render then leaves the technique of the
// effect as it is.
struct BlendCase {
  int32_t blend;
  const char* technique;
  bool background;
};
void PrintTo(const BlendCase& c, std::ostream* os) { *os << "blend " << c.blend; }
class LightIIBlends : public ::testing::TestWithParam<BlendCase> {};

TEST_P(LightIIBlends, TechniqueAndBackground) {
  const auto& c = GetParam();
  KL_LightFX_II light;
  light.blend_mode.Set(c.blend);
  // Set against the expected answer in each row, so a UsesBackground that followed the background
  // mode would fail throughout.
  light.background_mode.Set(c.background ? 0 : 1);  // not what decides
  if (c.technique)
    EXPECT_STREQ(light.Technique(), c.technique);
  else
    EXPECT_EQ(light.Technique(), nullptr);
  EXPECT_EQ(light.UsesBackground(), c.background);
}

// Blends above 0 need the scene behind them, even 5, which has no technique. The normal blend and
// negative numbers do not.
INSTANTIATE_TEST_SUITE_P(Table, LightIIBlends,
                         ::testing::Values(BlendCase{0, "Blend_Normal", false}, BlendCase{1, "Blend_Screen", true},
                                           BlendCase{2, "Blend_ColorDodge", true}, BlendCase{3, "Linear_Dodge", true},
                                           BlendCase{4, "Blend_Sum", true}, BlendCase{5, nullptr, true},
                                           BlendCase{-1, nullptr, false}));

TEST(LightValues, LightIIColourAndStrength) {
  KL_LightFX_II light;
  float c[4];
  light.BlendColour(c);
  EXPECT_FLOAT_EQ(c[3], 0.0f);  // a new light is invisible
  light.intensity.Set(80);
  light.color.Set(0x0000FF80);
  // The numbering differs from KL_LightFX, where 1 is the blink and 0 the pulse.
  light.brightness_mode.Set(1);  // pulse: 0.5 at time 0
  SetTimeLineValue(light, 0.5f);
  light.BlendColour(c);
  EXPECT_FLOAT_EQ(c[0], 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(c[1], 1.0f);
  EXPECT_FLOAT_EQ(c[2], 0.0f);
  EXPECT_FLOAT_EQ(c[3], 0.8f * 0.5f * 0.5f);
}

}  // namespace
}  // namespace zv::test
