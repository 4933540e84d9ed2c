/*
 * Gives sound items read from older versions a time line built from their own legacy fields, and
 * registers the two device-free item classes.
 */
#include "sound/core/sound_records.h"

#include "document/class_registry.h"
#include "document/timeline.h"

namespace zv {

void SoundItemRecord::ConvertOlder(ReadContext& ctx, int32_t version) {
  if (version > 2 || ctx.Failed()) return;
  MRV_Timing* line = nullptr;
  if (legacy_.kind == kContinuous) {
    line = CreateTimingByName(MRV_ContinuesTimeLine::kTag);
  } else if (legacy_.kind == kRandom) {
    if (auto* random = static_cast<MRV_RandomTimeLine*>(CreateTimingByName(MRV_RandomTimeLine::kTag))) {
      // Older items kept the pause between plays in whole seconds.
      random->hidden.min.Assign(legacy_.pause_min * 100u);
      random->hidden.max.Assign(legacy_.pause_max * 100u);
      line = random;
    }
  }
  // A null line, from another kind or a failed creation, leaves the time line that is already in
  // place.
  if (line) timing.SetTiming(KL_SafePtr<MRV_Timing>(line));
}

void RegisterSoundRecordClasses(ClassRegistration& r) {
  r.Main<WavItemRecord>();
  r.Main<Mp3ItemRecord>();
}

}  // namespace zv
