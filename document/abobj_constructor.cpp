/*
 * Converts the timing of older document versions while a description loads. Levels 2 and 3 hold a
 * legacy record, which is read into a temporary and copied into a time line made by the timings
 * registry; version 1 only gets the continuous kind. The time lines must be registered before
 * loading, otherwise the kind and time mode are set but no new line is installed.
 */
#include "document/abobj_constructor.h"

#include "document/class_registry.h"
#include "document/engine_hooks.h"

namespace zv {

KL_ABObj_Constructor::KL_ABObj_Constructor() { depth.NotifyControls(nullptr); }

KL_ABObj_Constructor::KL_ABObj_Constructor(const KL_ABObj_Constructor& other)
    : StoredLevel(other), depth(other.depth), placed(other.placed), name(other.name),
      class_marker(other.class_marker) {}

void KL_ABObj_Constructor::AddCoveredRect(std::vector<CoveredRect>* list) const {
  float width = 0, height = 0;
  // Without the hook the list still gains a rectangle, of zero size.
  if (auto size = EngineHooks().picture_view_size) size(&width, &height);
  list->push_back({0, 0, width, height});
}

void KL_ABObj_Constructor::ReadLegacyTiming(ReadContext& ctx, int32_t) {
  KL_TimeLineControl legacy;
  // The record has its own tag and version in the stream, consumed here before its body.
  legacy.Read(ctx, ReadLevelVersion(ctx));
  InstallLegacyTiming(legacy);
}

void KL_ABObj_Constructor::ConvertOlder(ReadContext&, int32_t v) {
  if (v < 2) timing.SetKind(kContinuous);
}

void KL_ABObj_Constructor::InstallLegacyTiming(const KL_TimeLineControl& legacy) {
  const int32_t kind = legacy.kind.Get();
  timing.Assign(kind);
  auto copyScaled = [](UINTSclaleTo<float>& to, const UINTSclaleTo<float>& from) {
    to.Assign(from.Get());
    to.SetScale(from.Scale(), from.Offset());
    // Notified last, so controls see the new value together with its scale.
    to.NotifyControls(nullptr);
  };
  MRV_Timing* line = nullptr;
  switch (kind) {
    case kContinuous:
      line = CreateTimingByName(MRV_ContinuesTimeLine::kTag);
      break;
    case kRandom:
      // Each time line is registered under its own kTag, so the name determines the type this cast
      // relies on.
      if (auto* random = static_cast<MRV_RandomTimeLine*>(CreateTimingByName(MRV_RandomTimeLine::kTag))) {
        random->hidden.min.Assign(legacy.hidden.min.Get());
        random->hidden.max.Assign(legacy.hidden.max.Get());
        random->shown.min.Assign(legacy.shown.min.Get());
        random->shown.max.Assign(legacy.shown.max.Get());
        copyScaled(random->fade_in, legacy.fade_in);
        copyScaled(random->fade_out, legacy.fade_out);
        line = random;
      }
      break;
    case kManual:
      if (auto* manual = static_cast<MRV_ManualTimeLine*>(CreateTimingByName(MRV_ManualTimeLine::kTag))) {
        manual->intervals = legacy.intervals;
        copyScaled(manual->loop_length, legacy.loop_length);
        line = manual;
      }
      break;
    default:
      break;
  }
  if (line) timing.SetTiming(KL_SafePtr<MRV_Timing>(line));
  timing.time_mode.Assign(legacy.time_mode.Get());
  timing.time_mode.NotifyControls(nullptr);
}


}  // namespace zv
