/*
 * Advance does the motion arithmetic and Render only sends the results, for both effects. Each
 * Advance calls the base first, because the wave and the layer phases read the clock it moves. The
 * waterfall also needs PrepareLayers beforehand: Advance and Render walk the layer records but
 * never change their number.
 */
#include "effects/core/move_waterfall.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "effects/core/brush_values.h"

namespace zv {

KL_MoveFX::KL_MoveFX() {
  amount.SetScale(0.0002f, 0.0f);
  amount.Assign(50);
  amount.Recompute();
  effect_link = KL_HLSLEffectFile(kMoveFXEffectNumber, kCommonResourceModule);
  speed.SetScale(0.02f, 0.0f);
  speed.Assign(50);
  speed.Recompute();
}

void KL_MoveFX::Advance(float t) {
  KL_FX_Constructor::Advance(t);
  const float a = amount.Result();
  const float b = back_amount.Result();
  const int32_t m = motion_mode.Get();
  float e;
  // The swing runs from -b to a: with a = 0.01 and b = 0.004, a wave of 1 gives 0.01 and a wave of
  // -1 gives -0.004.
  if (m > 1)
    e = Wave(m) * (a + b) * 0.5f + (a - b) * 0.5f;
  else
    e = m == 0 ? a : -a;
  const float v = TimeLineValue(*this);
  offset_[0] = -v * Direction().x * e;
  offset_[1] = -v * Direction().y * e;
}

void KL_MoveFX::Render(DrawTarget& target) {
  target.SetFloatArray("Direction", offset_, 2);
  RenderFull(target);
}

void KL_MoveFX::ConvertOlder(ReadContext&, int32_t v) {
  if (v == 1) {
    // Copying both the value and its scaling makes the two amplitudes equal, so the swing's centre
    // (a - b) / 2 is zero and the motion stays symmetrical.
    back_amount.Assign(amount.Get());
    back_amount.SetScale(amount.Scale(), amount.Offset());
  }
  // A version 1 record goes through this step too, after the amplitude copy.
  if (v <= 2) {
    // Stored modes 0 and 1 were the sine and noise motions. Any other stored value wraps as
    // 32-bit arithmetic does, rather than overflowing.
    motion_mode.Undo().PushHistory();
    motion_mode.Set(static_cast<int32_t>(static_cast<uint32_t>(motion_mode.Get()) + 3u));
  }
}

KL_WaterfallFX::KL_WaterfallFX() {
  amount.SetScale(0.004f, 0.0f);
  speed.SetScale(0.02f, 0.0f);
}

void KL_WaterfallFX::PrepareLayers() {
  // Old records are discarded, and a count of 0 leaves no layers, so Render then draws no colour
  // waves.
  layers_.assign(std::min<uint32_t>(layer_count.Get(), kMaxLayers), WaterfallLayer{});
}

// Each layer runs the same sawtooth phase 1/n behind the previous one: it slides one cycle's
// distance and fades in and out as a triangle of its phase.
void KL_WaterfallFX::Advance(float t) {
  KL_FX_Constructor::Advance(t);
  const float time = Time();
  const float dx = Direction().x, dy = Direction().y;
  const float a = amount.Result();
  const float o = opacity.Result();
  const float stride = layers_.empty() ? 0.0f : 1.0f / static_cast<float>(layers_.size());
  float p = time;
  for (auto& layer : layers_) {
    // With four layers at time 0.25 the phases are 0.25, 0.5, 0.75 and 0, and the fades 0.5, 1,
    // 0.5 and 0 times the opacity. The fade is zero where the phase wraps, which hides the layer's
    // jump back to its start.
    const float f = p - std::trunc(p);
    layer = {-dx * f * a, -dy * f * a, (1.0f - std::fabs(2.0f * f - 1.0f)) * o};
    p += stride;
  }
  const float s = PatternScale();
  noise_shift_[0] = -dx * 0.1f * time / s;
  noise_shift_[1] = -dy * 0.1f * time / s;
}

void KL_WaterfallFX::DeclareResources(ResourceList& list) {
  // The base call declares the effect link and "Mask", which Render binds.
  KL_DirectionBased::DeclareResources(list);
  list.Image("NoiseMap", noise_image);
}

void KL_WaterfallFX::Render(DrawTarget& target) {
  target.BindImage("Mask");
  target.SetTexture("Background", TextureRef::Background());
  if (hidden.Get() != 0) return;
  // The noise pass comes before the layers, so they are drawn over it; it still runs when there
  // are none.
  if (HasNoisePass()) {
    target.BindImage("NoiseMap");
    target.SetTechnique("Noise");
    target.SetFloatArray("noise_shift", noise_shift_, 2);
    float bump[2];
    BumpScale(target.PictureWidth(), target.PictureHeight(), bump);
    target.SetFloatArray("bump_scale", bump, 2);
    target.SetFloat("noise_amplitude", noise_amplitude.Result());
    target.DrawGrid();
  }
  if (layers_.empty()) return;
  target.SetTechnique("ColorWaves");
  float color[3];
  BaseColor(color);
  target.SetFloatArray("base_color", color, 3);
  target.SetFloat("treshold", threshold.Result());
  for (const auto& layer : layers_) {
    const float shift[2] = {layer.shift_x, layer.shift_y};
    target.SetFloatArray("shift", shift, 2);
    target.SetFloat("transluency", layer.translucency);
    target.DrawGrid();
  }
}

void KL_WaterfallFX::BaseColor(float out[3]) const { ColourToFloats(base_color.Get(), out); }

}  // namespace zv
