/*
 * Checks the counter that ends a run on the sixth mouse move to a new position. A move counts when
 * its position differs from the one just before it, so the counter carries both a count and a last
 * position between calls.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "mouse_moves.h"

namespace {

struct Case {
  const char* name;
  std::vector<std::pair<int, int>> moves;
  int endsAt;  // index of the move that ends the run, -1 for none
};

class MouseMoves : public ::testing::TestWithParam<Case> {};

TEST_P(MouseMoves, EndsOnTheSixthMoveToANewPosition) {
  const Case& c = GetParam();
  MouseMoveCounter counter;
  int endedAt = -1;
  // Stops at the first move that reports the end, so endedAt is the earliest such index.
  for (size_t i = 0; i < c.moves.size() && endedAt < 0; ++i) {
    if (counter.OnMove(c.moves[i].first, c.moves[i].second)) endedAt = int(i);
  }
  EXPECT_EQ(endedAt, c.endsAt) << c.name;
}

// With repeats, the counted moves are at indexes 0, 2, 4, 6, 7 and 9, hence 9. A first move to
// (-1, -1) matches the counter's starting position, which leaves five.
INSTANTIATE_TEST_SUITE_P(
    Sequences, MouseMoves,
    ::testing::Values(
        Case{"five new positions keep it going", {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}, -1},
        Case{"the sixth ends it", {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}, 5},
        Case{"repeats of a position do not count",
             {{1, 1}, {1, 1}, {2, 2}, {2, 2}, {3, 3}, {3, 3}, {4, 4}, {5, 5}, {5, 5}, {6, 6}}, 9},
        Case{"going back to an earlier position counts", {{1, 1}, {2, 2}, {1, 1}, {2, 2}, {1, 1}, {2, 2}}, 5},
        Case{"a move to (-1, -1) first is no move", {{-1, -1}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}, -1},
        Case{"one axis is enough", {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 3}}, 5}));

// The repeat of (4, 4) adds nothing after the reset, so five new positions pass and (20, 0) is the
// sixth.
TEST(MouseMoveCounter, ResetStartsTheCountAgainButKeepsThePosition) {
  MouseMoveCounter counter;
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(counter.OnMove(i, i));
  counter.ResetCount();
  EXPECT_FALSE(counter.OnMove(4, 4));  // same position as the last one
  for (int i = 10; i < 15; ++i) EXPECT_FALSE(counter.OnMove(i, 0));
  EXPECT_TRUE(counter.OnMove(20, 0));
}

}  // namespace
