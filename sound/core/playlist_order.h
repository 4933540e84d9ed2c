// Which track of the music playlist comes next. The application keeps the position (the
// index of the next item to play); this decides from it what one "next track" does, so
// the order can be checked without a filter graph.
#pragma once

#include <cstddef>
#include <functional>

namespace zv {

enum class TrackAction {
  kNothing,  // an empty playlist
  kRewind,   // the one track of a one-item playlist starts again from its beginning
  kPlay,     // open and play `item`
};

struct TrackStep {
  TrackAction action = TrackAction::kNothing;
  size_t item = 0;
  friend bool operator==(const TrackStep&, const TrackStep&) = default;
};

// One "next track" over a playlist of `count` items, advancing `*position`. Past the end,
// a one-item playlist rewinds the track the graph holds (`graphHoldsTrack`), and a longer
// one starts again at its first item; so two items play 1, 2, 1, 2, ... A one-item
// playlist whose graph holds no track (a graph built again after a device reset) plays
// its item again instead, since rewinding an empty graph would leave it silent.
TrackStep NextTrackStep(size_t* position, size_t count, bool graphHoldsTrack);

// One "next track" that plays through `play` (true when the item plays). An item that
// cannot be played is passed over for the next one, each item tried at most once, so one
// damaged file does not silence the rest of the playlist for the whole run. Returns the
// step taken last: a rewind, the item that plays, or (every item failed, or none) the last
// item tried or kNothing.
TrackStep PlayNextTrack(size_t* position, size_t count, bool graphHoldsTrack,
                        const std::function<bool(size_t item)>& play);

}  // namespace zv
