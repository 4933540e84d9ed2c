// The slide show's clock: which slide is current, when it changes, and how dark the black
// overlay is that fades each slide in from black and out to black. Plain data: the slide
// show (KL_SlideShow_Light) feeds it the show time and the slides' timings every frame.
#pragma once

#include <cstdint>
#include <span>

namespace zv {

struct SlideTiming {
  int32_t mode = 0;  // 1 holds the slide for ever
  float fadeIn = 1.0f;
  float showTime = 10.0f;
  float fadeOut = 1.0f;
};

inline constexpr int32_t kSlideModeHold = 1;

// Overlay opacity at slide-local time l: fading in while l < fadeIn, fading out after
// fadeIn + showTime (unless the slide holds), else 0. Always within [0, 1]; a fade of no
// length is an instant cut.
float SlideOverlayAlpha(const SlideTiming& slide, float l);

// The overlay's alpha byte for an opacity (truncated; never wraps).
uint8_t OverlayAlphaByte(float alpha);

class SlideShowTimer {
 public:
  struct Step {
    bool started = false;    // the first frame: slide 0 became current
    bool changed = false;    // a later frame changed slides
    int32_t previous = -1;   // the slide that was current before a change
    int32_t current = -1;    // -1: no slides
    float overlayAlpha = 0;  // opacity of the black overlay this frame
    float slideTime = 0;     // the current slide's local time
  };

  // One frame at show time t (seconds since the run started).
  Step Advance(float t, std::span<const SlideTiming> slides);
  // Makes slide `index` current from show time t, as if its fade-in were over, and keeps
  // it: no later frame fades it out or changes slides (the test builds' slide hold).
  // False, with nothing changed, when there is no such slide.
  bool Hold(int32_t index, float t, std::span<const SlideTiming> slides);

  int32_t current() const { return current_; }
  int32_t nextIndex() const { return next_; }
  float slideStart() const { return slide_start_; }
  float overlayAlpha() const { return alpha_; }
  bool held() const { return held_; }

 private:
  int32_t current_ = -1;
  int32_t next_ = 1;
  float slide_start_ = 0;
  float alpha_ = 0;
  bool held_ = false;
};

}  // namespace zv
