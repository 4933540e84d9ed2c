// The sequences in which the effect objects set their values and draw.
#include <gtest/gtest.h>

#include <algorithm>

#include "effects/core/move_waterfall.h"
#include "support/recording_draw_target.h"

namespace zv::test {
namespace {

using Calls = std::vector<std::string>;

// The target keeps one line per call, so the comparison fixes the order as well as the values. The
// direction is the amount with its sign turned: 0.01 forward gives -0.01.
TEST(FxRender, MoveSetsItsDirectionThenCoversThePicture) {
  KL_MoveFX move;  // amount 0.01 forward along angle 0, scale 1
  move.Advance(0.1f);
  RecordingDrawTarget target(move);
  move.Render(target);
  EXPECT_EQ(target.calls, (Calls{"Direction = -0.01 0", "technique Main", "Scale = 2 1", "Mask = image 0",
                                 "Background = background", "draw picture"}));
  move.background_mode.Set(1);
  // The target goes on collecting, so the first drawing has to be cleared before index 1 can mean
  // the technique of the second.
  target.calls.clear();
  move.Render(target);
  EXPECT_EQ(target.calls[1], "technique MainFX");
}

// "technique Main" appears twice because both steps set it: SetCommonParams ends with it and
// DrawCovered sets it again before drawing. With background mode 3 the technique changes and the
// picture is drawn in place of the grid.
TEST(FxRender, CommonStepsByBackgroundMode) {
  KL_MoveFX fx;
  fx.scale.Set(100);  // s = 2, aspect 2
  RecordingDrawTarget target(fx);
  fx.SetCommonParams(target);
  fx.DrawCovered(target);
  EXPECT_EQ(target.calls, (Calls{"Scale = 1 0.5 1 2", "Mask = image 0", "Background = background",
                                 "technique Main", "technique Main", "draw grid"}));
  fx.background_mode.Set(3);
  target.calls.clear();
  fx.DrawCovered(target);
  EXPECT_EQ(target.calls, (Calls{"technique MainFX", "draw picture"}));
}

// The numbers are chosen for easy sums: amount 250 x 0.004 = 1, speed 50 x 0.02 = 1, and a noise
// of 100 gives 0.01. The layers are prepared once their count is set and before the clock moves.
KL_WaterfallFX Fall(uint32_t layers, uint32_t noise) {
  KL_WaterfallFX fall;
  fall.layer_count.Set(layers);
  fall.noise_amplitude.Set(noise);
  fall.amount.Set(250);
  fall.opacity.Set(50);  // 0.5
  fall.threshold.Set(200);  // 0.8
  fall.base_color.Set(0x000000FF);
  fall.speed.Set(50);  // speed 1
  fall.PrepareLayers();
  fall.Advance(0.125f);
  fall.Advance(0.25f);
  return fall;
}

// The colour technique, base colour and threshold are set once for both layers; only the shift and
// translucency are repeated. The two shifts lie half a cycle apart, and 0x000000FF comes out as "1
// 0 0", so red is the low byte.
TEST(FxRender, WaterfallNoisePassThenOneColourPassPerLayer) {
  KL_WaterfallFX fall = Fall(2, 100);
  RecordingDrawTarget target(fall);
  fall.Render(target);
  EXPECT_EQ(target.calls,
            (Calls{"Mask = image 0", "Background = background",
                   "NoiseMap = image 1", "technique Noise", "noise_shift = -0.025 0", "bump_scale = 2 1",
                   "noise_amplitude = 0.01", "draw grid",
                   "technique ColorWaves", "base_color = 1 0 0", "treshold = 0.8",
                   "shift = -0.25 0", "transluency = 0.25", "draw grid",
                   "shift = -0.75 0", "transluency = 0.25", "draw grid"}));
}

// The noise pass does not depend on the layers, so one grid remains. With a noise of 0 that pass
// goes too, and just the textures are set.
TEST(FxRender, WaterfallWithoutLayersDrawsAtMostTheNoise) {
  KL_WaterfallFX fall = Fall(0, 100);
  RecordingDrawTarget target(fall);
  fall.Render(target);
  EXPECT_EQ(target.calls.back(), "draw grid");
  EXPECT_EQ(std::count(target.calls.begin(), target.calls.end(), "draw grid"), 1);
  KL_WaterfallFX quiet = Fall(0, 0);
  target.calls.clear();
  quiet.Render(target);
  EXPECT_EQ(target.calls, (Calls{"Mask = image 0", "Background = background"}));
}

TEST(FxRender, HiddenWaterfallSetsItsTexturesAndDrawsNothing) {
  // Three layers and some noise would give four grids if the object were shown, so an empty
  // drawing can only come from the hidden flag.
  KL_WaterfallFX fall = Fall(3, 100);
  fall.hidden.Set(1);
  RecordingDrawTarget target(fall);
  fall.Render(target);
  EXPECT_EQ(target.calls, (Calls{"Mask = image 0", "Background = background"}));
}

}  // namespace
}  // namespace zv::test
