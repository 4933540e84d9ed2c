// The slide show's clock: fades, the change at the end of a slide, the wrap after the
// last, holding slides.
#include "runtime/show_core/slide_show_timer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace zv {
namespace {

// The overlay is black at alpha 1 and gone at alpha 0. It falls over the fade-in, stays at 0 for
// the display time and rises over the fade-out, which starts at fade-in plus display.
TEST(SlideOverlayAlpha, FadesInAndOutClampedToOne) {
  const SlideTiming normal{0, 1.0f, 10.0f, 1.0f};
  const SlideTiming hold{kSlideModeHold, 1.0f, 10.0f, 1.0f};
  const SlideTiming cuts{0, 0.0f, 10.0f, 0.0f};
  // Three different lengths show which one each part uses. At l = 1 the fade-in gives 1 - 1/2 =
  // 0.5; the fade-out starts at 2 + 3 = 5, so l = 6 gives (6 - 5)/4 = 0.25.
  const SlideTiming slowOut{0, 2.0f, 3.0f, 4.0f};
  struct Case { const SlideTiming* slide; float l, alpha; } cases[] = {
      {&normal, 0.0f, 1.0f},  {&normal, 0.5f, 0.5f},   {&normal, 1.0f, 0.0f},
      {&normal, 6.0f, 0.0f},  {&normal, 11.0f, 0.0f},  {&normal, 11.25f, 0.25f},
      {&normal, 12.0f, 1.0f}, {&normal, 14.0f, 1.0f},  // past the fade-out: black, not > 1
      {&hold, 0.5f, 0.5f},    {&hold, 11.5f, 0.0f},    {&hold, 1e6f, 0.0f},
      {&cuts, 0.0f, 0.0f},    {&cuts, 10.0f, 0.0f},    {&cuts, 10.01f, 1.0f},  // no 0/0
      {&slowOut, 1.0f, 0.5f}, {&slowOut, 6.0f, 0.25f},
  };
  for (const Case& c : cases) {
    const float a = SlideOverlayAlpha(*c.slide, c.l);
    EXPECT_FALSE(std::isnan(a));
    EXPECT_NEAR(a, c.alpha, 1e-6) << "l = " << c.l;
  }
  // For a fade length that is not a number no particular alpha is asked for, only one inside the
  // range.
  const SlideTiming nan{0, std::numeric_limits<float>::quiet_NaN(), 1.0f, 1.0f};
  const float a = SlideOverlayAlpha(nan, 0.5f);
  // Comparisons with NaN are false, so this fails for a NaN result too.
  EXPECT_TRUE(a >= 0 && a <= 1);
}

TEST(OverlayAlphaByte, NeverWraps) {
  struct Case { float alpha; int byte; } cases[] = {
      {0.0f, 0}, {0.5f, 127}, {1.0f, 255}, {1.0001f, 255}, {7.0f, 255}, {-0.5f, 0},
      {std::numeric_limits<float>::infinity(), 255}, {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (const Case& c : cases) EXPECT_EQ(OverlayAlphaByte(c.alpha), c.byte) << c.alpha;
}

// One call of Advance at time t, and what its step must report.
struct Frame {
  float t;
  int32_t current;
  bool changed;
  float alpha;
};

// One timer runs through all the frames, so each expectation depends on the frames before it. Keep
// the times rising, and recheck the later frames after adding or removing one.
void Play(const std::vector<SlideTiming>& slides, const std::vector<Frame>& frames) {
  SlideShowTimer timer;
  for (const Frame& f : frames) {
    const SlideShowTimer::Step step = timer.Advance(f.t, slides);
    EXPECT_EQ(step.current, f.current) << "t = " << f.t;
    EXPECT_EQ(step.changed, f.changed) << "t = " << f.t;
    EXPECT_NEAR(step.overlayAlpha, f.alpha, 1e-5) << "t = " << f.t;
  }
}

TEST(SlideShowTimer, ThreeSlidesChangeAtTheirEndAndWrap) {
  // A slide lasts 1 + 10 + 1 = 12 s. Slide 0 counts from t = -1 and ends at 11, and the change
  // needs a time past the end, not equal to it. Slide 1 counts from the frame that changed, 11.05,
  // not from 11, so it ends at 23.05 and slide 2, begun at 23.1, at 35.1.
  const SlideTiming s{0, 1.0f, 10.0f, 1.0f};
  // Slide 0 starts at t = 0 as if faded in: slide time 1.0 on the first frame.
  Play({s, s, s}, {
                      {0.0f, 0, false, 0.0f},
                      {5.0f, 0, false, 0.0f},
                      {10.5f, 0, false, 0.5f},
                      {11.0f, 0, false, 1.0f},   // faded to black
                      {11.05f, 1, true, 1.0f},   // the change frame keeps the old slide's alpha
                      {11.55f, 1, false, 0.5f},  // fading in
                      {12.05f, 1, false, 0.0f},
                      {23.1f, 2, true, 1.0f},
                      {35.2f, 0, true, 1.0f},    // wraps after the last
                      {35.7f, 0, false, 0.5f},
                  });
}

TEST(SlideShowTimer, SlideTimeRunsFromTheSlidesStart) {
  const SlideTiming s{0, 1.0f, 2.0f, 1.0f};
  SlideShowTimer timer;
  const std::vector<SlideTiming> slides{s, s};
  EXPECT_NEAR(timer.Advance(3.0f, slides).slideTime, 1.0f, 1e-6);  // starts faded in
  EXPECT_NEAR(timer.Advance(4.0f, slides).slideTime, 2.0f, 1e-6);
  // With slide time 1 at t = 3 the slide began at t = 2, and its 1 + 2 + 1 = 4 s are over at t =
  // 6. The new slide's time restarts at 0 on this frame; the half second overrun is not carried
  // over.
  const SlideShowTimer::Step change = timer.Advance(6.5f, slides);
  EXPECT_TRUE(change.changed);
  EXPECT_EQ(change.previous, 0);
  EXPECT_NEAR(change.slideTime, 0.0f, 1e-6);
}

TEST(SlideShowTimer, HoldingSlideStaysAndNeverFadesOut) {
  // The same lengths as its neighbours, so only the mode keeps it: begun at 3.5, it would
  // otherwise end at 6.5.
  const SlideTiming hold{kSlideModeHold, 1.0f, 1.0f, 1.0f};
  const SlideTiming s{0, 1.0f, 1.0f, 1.0f};
  Play({s, hold, s}, {
                         {0.0f, 0, false, 0.0f},
                         {3.5f, 1, true, 1.0f},
                         {4.0f, 1, false, 0.5f},  // it still fades in
                         {100.0f, 1, false, 0.0f},
                         {10000.0f, 1, false, 0.0f},
                     });
}

TEST(SlideShowTimer, AHeldSlideShowsAtOnceAndStaysWhateverItsTiming) {
  const SlideTiming s{0, 1.0f, 2.0f, 1.0f};
  const std::vector<SlideTiming> slides{s, s, s};
  SlideShowTimer timer;
  timer.Advance(0.0f, slides);
  // Valid indexes are 0 to 2. A refused Hold must leave both the current slide and the held state
  // alone.
  EXPECT_FALSE(timer.Hold(3, 1.0f, slides));  // no such slide: nothing changes
  EXPECT_FALSE(timer.Hold(-1, 1.0f, slides));
  EXPECT_EQ(timer.current(), 0);
  EXPECT_FALSE(timer.held());
  ASSERT_TRUE(timer.Hold(2, 1.0f, slides));
  const SlideShowTimer::Step first = timer.Advance(1.0f, slides);
  EXPECT_EQ(first.current, 2);
  // The move from slide 0 to 2 was made by Hold, so Advance does not report it as a change.
  EXPECT_FALSE(first.changed);
  EXPECT_NEAR(first.slideTime, 1.0f, 1e-6);  // as if its fade-in were over
  EXPECT_NEAR(first.overlayAlpha, 0.0f, 1e-6);
  // Counted from t = 0, slide 2 would be over at t = 4 by its own timing, so all three times lie
  // past its end.
  for (const float t : {4.5f, 5.0f, 100.0f}) {
    const SlideShowTimer::Step later = timer.Advance(t, slides);
    EXPECT_EQ(later.current, 2) << t;
    EXPECT_FALSE(later.changed) << t;
    EXPECT_NEAR(later.overlayAlpha, 0.0f, 1e-6) << t;  // never fades out
  }
  // A second Hold replaces the first with no release between them. Unheld, slide 0 would be over
  // by t = 203.
  ASSERT_TRUE(timer.Hold(0, 200.0f, slides));
  EXPECT_EQ(timer.Advance(210.0f, slides).current, 0);
}

TEST(SlideShowTimer, OneSlideNeverChangesNorFades) {
  const SlideTiming s{0, 1.0f, 1.0f, 1.0f};
  // The slide's 3 s, counted from t = -1, end at t = 2, so the last two frames would show a
  // fade-out or a change if a lone slide had either.
  Play({s}, {{0.0f, 0, false, 0.0f}, {2.5f, 0, false, 0.0f}, {1000.0f, 0, false, 0.0f}});
}

TEST(SlideShowTimer, NoSlidesDoNothing) {
  SlideShowTimer timer;
  const SlideShowTimer::Step step = timer.Advance(1.0f, {});
  // The index is -1 with no slides, so a caller must check it before using it on the list.
  EXPECT_EQ(step.current, -1);
  EXPECT_FALSE(step.started);
}

TEST(SlideShowTimer, ZeroLengthSlidesChangeEveryFrameWithoutNaN) {
  const SlideTiming zero{0, 0.0f, 0.0f, 0.0f};
  SlideShowTimer timer;
  const std::vector<SlideTiming> slides{zero, zero, zero};
  // The first call only starts slide 0; the changes begin with the next one.
  timer.Advance(0.0f, slides);
  int32_t expected = 0;
  for (int i = 1; i <= 7; ++i) {
    const SlideShowTimer::Step step = timer.Advance(0.1f * static_cast<float>(i), slides);
    // Each call moves on by one slide at most, however many have run out: 1, 2, 0, 1, 2, 0, 1 over
    // the seven frames.
    expected = (expected + 1) % 3;
    EXPECT_EQ(step.current, expected);
    EXPECT_GE(step.overlayAlpha, 0.0f);
    EXPECT_LE(step.overlayAlpha, 1.0f);
  }
}

}  // namespace
}  // namespace zv

#include "runtime/show_core/master_volume.h"

namespace zv {
namespace {

// The level is volume * 50 - 5000, so 50 gives -2500. Muting ignores the volume and gives -10000,
// lower than the -5000 of volume 0.
TEST(MasterVolume, FromTheStoredSettings) {
  struct Case { uint32_t volume; bool muted; long expected; } cases[] = {
      {100, false, 0}, {0, false, -5000}, {50, false, -2500}, {100, true, -10000}, {0, true, -10000},
      {4000000000u, false, 0},  // a damaged setting is full volume, not an overflow
  };
  for (const Case& c : cases) EXPECT_EQ(MasterVolume(c.volume, c.muted), c.expected) << c.volume;
}

}  // namespace
}  // namespace zv
