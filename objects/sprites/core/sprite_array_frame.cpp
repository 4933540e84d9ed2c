#include "objects/sprites/core/sprite_array_frame.h"

#include "objects/sprites/core/sprite_prop.h"

namespace zv {

bool TextureFrameClock::Advance(float total, const std::vector<float>& delays) {
  if (delays.empty()) return false;
  if (index >= delays.size()) index = 0;
  if (total - last_switch < delays[index]) return false;
  last_switch = total;
  index = (index + 1) % static_cast<uint32_t>(delays.size());
  return true;
}

void SpriteArrayFrame::Move(float t, const SpriteTextureLayout& layout) {
  KL_BaseSpriteProp& description = set_.description();
  description.changed = false;
  set_.AdvanceSprites(t);
  const bool switched = layout.delays && clock_.Advance(description.sprite_speed.time, *layout.delays);
  // Still sprites are written when their texture frame changes, and the first time: an
  // image without delays never changes frame, and its sprites would never be seen.
  if (description.still.Get() && !switched && built_) return;
  if (!set_.BuildQuads()) return;
  built_ = true;
  if (layout.scaled) set_.ScaleTexCoords(layout.u_scale, layout.v_scale);
}

void SpriteArrayFrame::ResetSprites() {
  for (SpriteParticle& sprite : set_.sprites()) {
    sprite.last_change = 0;
    sprite.wait = 0;
    sprite.pause_end = 0;
    sprite.pause_clock = 0;
  }
}

}  // namespace zv
