/*
 * Checks where an error box starts and how it moves. PlaceErrorBox fills a box from the bounds and
 * a preview flag, and MoveErrorBox then advances that same box by a time in seconds. The step
 * cases build their boxes by hand, so they test motion apart from placement; the long run joins
 * the two.
 */
#include <gtest/gtest.h>

#include "error_box.h"

namespace {

// Centred means (1000 - 300) / 2 = 350 and (800 - 150) / 2 = 325. Speeds are per second: 1000 / 10
// = 100 and 800 / 20 = 40.
TEST(ErrorBox, FirstPlacementIsCentredAndCrossesInTenAndTwentySeconds) {
  ErrorBox box;
  PlaceErrorBox(box, BoxBounds{0, 0, 1000, 800}, false);
  EXPECT_FLOAT_EQ(box.x, 350);
  EXPECT_FLOAT_EQ(box.y, 325);
  EXPECT_FLOAT_EQ(box.width, 300);
  EXPECT_FLOAT_EQ(box.height, 150);
  EXPECT_FLOAT_EQ(box.dx, 100);
  EXPECT_FLOAT_EQ(box.dy, 40);
}

TEST(ErrorBox, InThePreviewTheBoxIsTheWholeWindowAndStays) {
  ErrorBox box;
  PlaceErrorBox(box, BoxBounds{0, 0, 152, 112}, true);
  EXPECT_FLOAT_EQ(box.x, 0);
  EXPECT_FLOAT_EQ(box.y, 0);
  EXPECT_FLOAT_EQ(box.width, 152);
  EXPECT_FLOAT_EQ(box.height, 112);
  EXPECT_FLOAT_EQ(box.dx, 0);
  EXPECT_FLOAT_EQ(box.dy, 0);
}

struct Step {
  // Filled in the order x, y, width, height, dx, dy.
  ErrorBox before;
  float seconds;
  float x, y, dx, dy;  // after the step
};

class ErrorBoxStep : public ::testing::TestWithParam<Step> {};

TEST_P(ErrorBoxStep, MovesAndTurnsAtTheEdges) {
  const Step& s = GetParam();
  ErrorBox box = s.before;
  MoveErrorBox(box, BoxBounds{0, 0, 1000, 800}, s.seconds);
  EXPECT_FLOAT_EQ(box.x, s.x);
  EXPECT_FLOAT_EQ(box.y, s.y);
  EXPECT_FLOAT_EQ(box.dx, s.dx);
  EXPECT_FLOAT_EQ(box.dy, s.dy);
  EXPECT_FLOAT_EQ(box.width, 300);
  EXPECT_FLOAT_EQ(box.height, 150);
}

// A step that would pass an edge is taken the other way from where the box stood, not mirrored:
// 650 + 100 = 750 lies beyond 1000 - 300 = 700, so x becomes 650 - 100 = 550.
INSTANTIATE_TEST_SUITE_P(
    Steps, ErrorBoxStep,
    ::testing::Values(
        // Free motion: 100 across and 40 down per second.
        Step{{350, 325, 300, 150, 100, 40}, 1.0f, 450, 365, 100, 40},
        Step{{350, 325, 300, 150, 100, 40}, 0.5f, 400, 345, 100, 40},
        // Reaching the right edge exactly does not turn; passing it does.
        Step{{600, 325, 300, 150, 100, 40}, 1.0f, 700, 365, 100, 40},
        Step{{650, 325, 300, 150, 100, 40}, 1.0f, 550, 365, -100, 40},
        // Left and top edges.
        Step{{50, 325, 300, 150, -100, 40}, 1.0f, 150, 365, 100, 40},
        Step{{350, 20, 300, 150, 100, -40}, 1.0f, 450, 60, 100, 40},
        // Bottom edge, and a corner turning both ways at once.
        Step{{350, 630, 300, 150, 100, 40}, 1.0f, 450, 590, 100, -40},
        Step{{680, 640, 300, 150, 100, 40}, 1.0f, 580, 600, -100, -40},
        // No time, no motion.
        Step{{350, 325, 300, 150, 100, 40}, 0.0f, 350, 325, 100, 40}));

TEST(ErrorBox, StaysInsideItsBoundsOverALongRun) {
  ErrorBox box;
  const BoxBounds bounds{0, 0, 1024, 768};
  PlaceErrorBox(box, bounds, false);
  int turnsX = 0, turnsY = 0;
  for (int i = 0; i < 6000; ++i) {
    const float dx = box.dx, dy = box.dy;
    MoveErrorBox(box, bounds, 0.01f);
    turnsX += dx != box.dx;
    turnsY += dy != box.dy;
    // The slack allows about one step past an edge: a tenth of 1024 per second for 0.01 s is
    // 1.024.
    ASSERT_GE(box.x, -1.1f);
    ASSERT_LE(box.x + box.width, 1025.1f);
    ASSERT_GE(box.y, -0.6f);
    ASSERT_LE(box.y + box.height, 768.6f);
  }
  // One minute: about 5 crossings across (10 s each way) and 3 down.
  EXPECT_GE(turnsX, 5);
  EXPECT_GE(turnsY, 2);
}

}  // namespace
