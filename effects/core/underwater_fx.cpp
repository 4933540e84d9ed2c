/*
 * Sends the strength, wave frequency and scaled time of the wobble to its shader, then draws the
 * whole picture.
 */
#include "effects/core/underwater_fx.h"

#include "effects/core/move_waterfall.h"

namespace zv {

KL_UnderwaterFX::KL_UnderwaterFX() {
  effect_link = KL_HLSLEffectFile(kUnderwaterEffectNumber, kCommonResourceModule);
  speed.Assign(25);
  speed.Recompute();
}

void KL_UnderwaterFX::Frequency(float w, float h, float out[2]) const {
  const float f = 1.0f / frequency.Result();
  // The factor w / h gives both axes the same pixels per unit: 1600 x 800 with f = 10 gives (20,
  // 10), 80 pixels each way.
  out[0] = h > 0 ? f * w / h : f;
  out[1] = f;
}

void KL_UnderwaterFX::Render(DrawTarget& target) {
  float f[2];
  Frequency(target.PictureWidth(), target.PictureHeight(), f);
  target.SetFloatArray("frequency", f, 2);
  target.SetFloat("amplitude", amplitude.Result());
  target.SetFloat("time", WaveTime());
  RenderFull(target);
}

}  // namespace zv
