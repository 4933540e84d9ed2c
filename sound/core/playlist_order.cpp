#include "sound/core/playlist_order.h"

namespace zv {

TrackStep NextTrackStep(size_t* position, size_t count, bool graphHoldsTrack) {
  if (*position >= count) {
    if (count == 1 && graphHoldsTrack) return {TrackAction::kRewind, 0};
    *position = 0;
  }
  if (count == 0) return {};
  const TrackStep step{TrackAction::kPlay, *position};
  ++*position;
  return step;
}

}  // namespace zv
