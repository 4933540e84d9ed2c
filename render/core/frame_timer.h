// Frame stepping of animated images: a frame stays for its delay, then the next one shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zv {

struct FrameClock {
  uint32_t frame = 0;
  float lastSwitch = 0;
};

// Frames that can actually be shown: a document may store more delays than textures, and
// the index must never leave the textures. With no textures the delays alone count.
inline size_t PlayableFrames(size_t delayCount, size_t textureCount) {
  if (textureCount == 0) return delayCount;
  return delayCount < textureCount ? delayCount : textureCount;
}

// Steps forward (or backward) once more than the current frame's delay has passed since
// the last switch. Time running backwards (a slide restart) only resets the switch time.
// Returns true on a frame change.
inline bool AdvanceFrameClock(FrameClock& clock, std::span<const float> delays,
                              size_t textureCount, float t, bool backward) {
  if (t - clock.lastSwitch < 0) clock.lastSwitch = t;
  const size_t count = PlayableFrames(delays.size(), textureCount);
  if (count == 0) return false;
  if (clock.frame >= count) clock.frame = 0;
  if (!(t - clock.lastSwitch > delays[clock.frame])) return false;
  clock.lastSwitch = t;
  if (backward) {
    clock.frame = clock.frame == 0 ? static_cast<uint32_t>(count - 1) : clock.frame - 1;
  } else {
    clock.frame = static_cast<uint32_t>((clock.frame + 1) % count);
  }
  return true;
}

// The texture-coordinate extent that shows exactly an image inside a larger texture.
struct ImageExtent {
  float u = 1, v = 1, aspect = 1;
};

inline ImageExtent ExtentOfImage(uint32_t imageWidth, uint32_t imageHeight, uint32_t texWidth,
                                 uint32_t texHeight) {
  ImageExtent e;
  if (texWidth) e.u = float(imageWidth) / float(texWidth);
  if (texHeight) e.v = float(imageHeight) / float(texHeight);
  if (imageWidth) e.aspect = float(imageHeight) / float(imageWidth);
  return e;
}

}  // namespace zv
