/*
 * Redraws the whole picture through a shader, with an offset that Render works out afresh from the
 * stored pixel shift and the target's picture size.
 */
#include "effects/core/background_copy.h"

#include "effects/core/move_waterfall.h"

namespace zv {

KL_BackgroundCopy::KL_BackgroundCopy() {
  effect_link = KL_HLSLEffectFile(kBackgroundCopyEffectNumber, kCommonResourceModule);
}

// A shift of 80 on a picture 800 wide gives 0.1, or 1.1 with add_one_x set.
void KL_BackgroundCopy::Offset(float w, float h, float out[2]) const {
  // A picture without a size has no pixels to shift by.
  out[0] = (w > 0 ? static_cast<float>(area.extra1.Get()) / w : 0.0f) + (add_one_x.Get() != 0 ? 1.0f : 0.0f);
  out[1] = (h > 0 ? static_cast<float>(area.extra2.Get()) / h : 0.0f) + (add_one_y.Get() != 0 ? 1.0f : 0.0f);
}

void KL_BackgroundCopy::Render(DrawTarget& target) {
  float offset[2];
  Offset(target.PictureWidth(), target.PictureHeight(), offset);
  target.SetFloatArray("offset", offset, 2);
  RenderFull(target);
}

}  // namespace zv
