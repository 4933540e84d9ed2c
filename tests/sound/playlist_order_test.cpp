// The music playlist's order: what each "next track" plays.
#include "sound/core/playlist_order.h"

#include <gtest/gtest.h>

#include <vector>

namespace zv {
namespace {

constexpr TrackStep Play(size_t item) { return {TrackAction::kPlay, item}; }
constexpr TrackStep kRewind{TrackAction::kRewind, 0};
constexpr TrackStep kNothing{};

// The steps of the load's first call and then of `completions` ends of tracks.
std::vector<TrackStep> Steps(size_t count, int completions) {
  size_t position = 0;  // the load starts at the first item
  bool holds = false;
  std::vector<TrackStep> steps;
  for (int i = 0; i <= completions; ++i) {
    steps.push_back(NextTrackStep(&position, count, holds));
    if (steps.back().action == TrackAction::kPlay) holds = true;
  }
  return steps;
}

TEST(NextTrackStep, TwoItemsPlayInTurn) {
  EXPECT_EQ(Steps(2, 4), (std::vector<TrackStep>{Play(0), Play(1), Play(0), Play(1), Play(0)}));
}

TEST(NextTrackStep, ThreeItemsWrapToTheFirst) {
  EXPECT_EQ(Steps(3, 4), (std::vector<TrackStep>{Play(0), Play(1), Play(2), Play(0), Play(1)}));
}

TEST(NextTrackStep, OneItemIsOpenedOnceAndThenRewound) {
  EXPECT_EQ(Steps(1, 3), (std::vector<TrackStep>{Play(0), kRewind, kRewind, kRewind}));
}

TEST(NextTrackStep, AnEmptyPlaylistPlaysNothing) {
  EXPECT_EQ(Steps(0, 2), (std::vector<TrackStep>{kNothing, kNothing, kNothing}));
}

TEST(NextTrackStep, AfterAGraphIsBuiltAgainTheOneItemPlaysAgain) {
  size_t position = 1;  // its track was played before the reset
  EXPECT_EQ(NextTrackStep(&position, 1, /*graphHoldsTrack=*/false), Play(0));
  EXPECT_EQ(position, 1u);
  EXPECT_EQ(NextTrackStep(&position, 1, true), kRewind);
}

TEST(NextTrackStep, AfterAGraphIsBuiltAgainTwoItemsGoOnWithTheNext) {
  size_t position = 1;  // item 0 was playing when the device was reset
  EXPECT_EQ(NextTrackStep(&position, 2, false), Play(1));
  EXPECT_EQ(NextTrackStep(&position, 2, true), Play(0));
}

TEST(NextTrackStep, APositionPastAShortenedListStartsAgain) {
  size_t position = 7;
  EXPECT_EQ(NextTrackStep(&position, 3, true), Play(0));
  EXPECT_EQ(position, 1u);
}

// Plays a playlist whose items marked false cannot be played; the items tried, in order,
// over the load's first call and `completions` ends of tracks.
std::vector<size_t> Tried(const std::vector<bool>& playable, int completions) {
  size_t position = 0;
  bool holds = false;
  std::vector<size_t> tried;
  for (int i = 0; i <= completions; ++i) {
    const TrackStep step = PlayNextTrack(&position, playable.size(), holds, [&](size_t item) {
      tried.push_back(item);
      return bool(playable[item]);
    });
    if (step.action == TrackAction::kPlay) holds = playable[step.item];  // a rewind keeps the track
    if (step.action == TrackAction::kRewind) tried.push_back(99);       // marks a rewind
  }
  return tried;
}

TEST(PlayNextTrack, PassesOverAnItemThatCannotPlay) {
  EXPECT_EQ(Tried({true, false, true}, 3), (std::vector<size_t>{0, 1, 2, 0, 1, 2}));
  EXPECT_EQ(Tried({false, true}, 2), (std::vector<size_t>{0, 1, 0, 1, 0, 1}));
}

TEST(PlayNextTrack, TriesEachItemOnceWhenNoneCanPlay) {
  // No audio device: every call tries each item once and gives up until the next call.
  EXPECT_EQ(Tried({false, false, false}, 1), (std::vector<size_t>{0, 1, 2, 0, 1, 2}));
  EXPECT_EQ(Tried({false}, 2), (std::vector<size_t>{0, 0, 0}));  // never a rewind of nothing
}

TEST(PlayNextTrack, KeepsTheOrderAndTheOneItemRewindOfPlayableItems) {
  EXPECT_EQ(Tried({true, true}, 3), (std::vector<size_t>{0, 1, 0, 1}));
  EXPECT_EQ(Tried({true}, 2), (std::vector<size_t>{0, 99, 99}));
  EXPECT_EQ(Tried({}, 2), (std::vector<size_t>{}));
}

}  // namespace
}  // namespace zv
