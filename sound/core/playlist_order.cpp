/*
 * Moves a caller-held position through a playlist, wrapping or rewinding at its end, and retries
 * with the following item while playing fails.
 */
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

TrackStep PlayNextTrack(size_t* position, size_t count, bool graphHoldsTrack,
                        const std::function<bool(size_t)>& play) {
  TrackStep step = NextTrackStep(position, count, graphHoldsTrack);
  // play runs before the count check, so three failing items are each tried once and the third
  // step is returned.
  for (size_t tried = 1; step.action == TrackAction::kPlay && !play(step.item) && tried < count; ++tried)
    step = NextTrackStep(position, count, /*graphHoldsTrack=*/false);
  return step;
}

}  // namespace zv
