#include "runtime/show_core/slide_show_timer.h"

namespace zv {

namespace {
float Clamp01(float a) {
  if (!(a > 0)) return 0;  // also NaN from a damaged timing
  return a > 1 ? 1 : a;
}
}  // namespace

float SlideOverlayAlpha(const SlideTiming& slide, float l) {
  if (l < slide.fadeIn) return slide.fadeIn > 0 ? Clamp01((slide.fadeIn - l) / slide.fadeIn) : 1.0f;
  if (slide.mode != kSlideModeHold && l > slide.fadeIn + slide.showTime) {
    // Past the end of the fade-out (the frame of a change) the overlay is simply black.
    if (!(slide.fadeOut > 0)) return 1.0f;
    return Clamp01((l - slide.fadeIn - slide.showTime) / slide.fadeOut);
  }
  return 0;
}

uint8_t OverlayAlphaByte(float alpha) { return static_cast<uint8_t>(Clamp01(alpha) * 255.0f); }

SlideShowTimer::Step SlideShowTimer::Advance(float t, std::span<const SlideTiming> slides) {
  Step step;
  const auto count = static_cast<int32_t>(slides.size());
  if (count == 0) return step;
  if (current_ < 0 || current_ >= count) {
    // The first slide starts as if its fade-in were over: no fade from black at start-up.
    current_ = 0;
    next_ = count > 1 ? 1 : 0;
    slide_start_ = t - slides[0].fadeIn;
    alpha_ = 0;
    step.started = true;
  } else if (count >= 2) {
    SlideTiming slide = slides[static_cast<size_t>(current_)];
    if (held_) slide.mode = kSlideModeHold;
    const float l = t - slide_start_;
    if (slide.mode != kSlideModeHold && l > slide.fadeIn + slide.showTime + slide.fadeOut) {
      step.changed = true;
      step.previous = current_;
      current_ = next_ < count ? next_ : 0;
      slide_start_ = t;
      next_ = current_ + 1 >= count ? 0 : current_ + 1;
    }
    // The frame of a change still uses the times of the slide that was current.
    alpha_ = SlideOverlayAlpha(slide, l);
  }
  step.current = current_;
  step.overlayAlpha = alpha_;
  step.slideTime = t - slide_start_;
  return step;
}

bool SlideShowTimer::Hold(int32_t index, float t, std::span<const SlideTiming> slides) {
  const auto count = static_cast<int32_t>(slides.size());
  if (index < 0 || index >= count) return false;
  current_ = index;
  next_ = index + 1 >= count ? 0 : index + 1;
  slide_start_ = t - slides[static_cast<size_t>(index)].fadeIn;
  alpha_ = 0;
  held_ = true;
  return true;
}

}  // namespace zv
