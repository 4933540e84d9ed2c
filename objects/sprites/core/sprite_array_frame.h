// One frame of a sprite array, device-free: the sprites move, the texture frame follows its
// delays on the sprite clock, and the quads are rebuilt (with the still flag only when the
// texture frame changed, and once at the start so that still sprites are ever seen).
#pragma once

#include <cstdint>
#include <vector>

#include "objects/sprites/core/sprite_set.h"

namespace zv {

// The texture-frame animation over an image's per-frame delays.
struct TextureFrameClock {
  uint32_t index = 0;
  float last_switch = 0;
  // At sprite-clock total `total`: the next frame once the current one's delay is over.
  // True when the frame switched.
  bool Advance(float total, const std::vector<float>& delays);
};

// How the sprite image's texture is laid out.
struct SpriteTextureLayout {
  const std::vector<float>* delays = nullptr;  // per-frame delays; null or empty: one frame
  bool scaled = false;                         // engine-side frames: the image fills u, v scale
  float u_scale = 1, v_scale = 1;
};

class SpriteArrayFrame {
 public:
  SpriteArrayFrame(KL_BaseSpriteProp& description, SpriteQuadStore& store, float imageAspect)
      : set_(description, store, imageAspect) {}

  // FrameMove at the object's local time t.
  void Move(float t, const SpriteTextureLayout& layout);
  // The run-time reset: the sprites' random-change times and clock values restart.
  void ResetSprites();

  SpriteSet& set() { return set_; }
  const SpriteSet& set() const { return set_; }
  const TextureFrameClock& texture_clock() const { return clock_; }

 private:
  SpriteSet set_;
  TextureFrameClock clock_;
  bool built_ = false;
};

}  // namespace zv
