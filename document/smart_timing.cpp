/*
 * Keeps an object's clock and its choice of time line, and stores both, along with the older
 * timing record. A change of kind goes through NotifyControls, which switches timeline_ and then
 * tells the listeners; AdvanceClock uses whatever line is current. Readers and writers must keep
 * the fields in the same order.
 */
#include "document/smart_timing.h"

#include "document/class_registry.h"
#include "document/params_io.h"

namespace zv {
namespace {
// Indexed by TimingKind, so the order must follow the enum's 0 to 3.
constexpr const char16_t* kKindTags[4] = {MRV_ContinuesTimeLine::kTag, MRV_RandomTimeLine::kTag,
                                          MRV_ManualTimeLine::kTag, MRV_DependedTimeLine::kTag};
}

MRV_SmartTiming::MRV_SmartTiming() : MediaParamT<int32_t>(kContinuous) {
  timeline_.Reset(new MRV_ContinuesTimeLine());
  cache_[kContinuous] = timeline_;
}

MRV_SmartTiming::MRV_SmartTiming(const MRV_SmartTiming& other)
    : KL_IOF_Item(other), MediaParamT<int32_t>(other), time_mode(other.time_mode), flags(other.flags),
      last_time(other.last_time), local_time(other.local_time), timeline_(other.timeline_) {
  for (int i = 0; i < 4; ++i) cache_[i] = other.cache_[i];
  for (int i = 0; i < 3; ++i) span[i] = other.span[i];
}

void MRV_SmartTiming::NotifyControls(MediaControl* source) {
  const int32_t kind = Get();
  if (kind >= 0 && kind < 4) {
    // Lines are made on first use and kept, so returning to a kind brings back the same object. A
    // kind outside 0 to 3, or a failed creation, leaves the current line in place.
    if (!cache_[kind]) {
      if (MRV_Timing* created = CreateTimingByName(kKindTags[kind])) cache_[kind].Reset(created);
    }
    if (cache_[kind]) timeline_ = cache_[kind];
  }
  MediaParamT<int32_t>::NotifyControls(source);
}

float MRV_SmartTiming::AdvanceClock(float now) {
  float delta = now - last_time;
  if (delta < 0) delta = 0;  // a clock that went back (slide restart, timer jump) does not rewind the object
  // Stored even when time went back: a step from 10 to 3 adds nothing, and then 4 adds 1.
  last_time = now;
  MRV_Timing* line = timeline_.Get();
  if (line) line->Update(now);
  // Update has already run, so the value belongs to now. In mode 2 a delta of 2 at value 0.5 adds
  // 1.
  if (line && time_mode.Get() == 2 && (flags & kTimingFlagUnscaledClock) == 0) delta *= line->GetValue();
  local_time += delta;
  return local_time;
}

bool MRV_SmartTiming::Read(ReadContext& ctx, int32_t) {
  ReadStored(ctx, *this);  // the kind, without switching
  ReadStored(ctx, time_mode);
  flags = ctx.Int();
  // A null result keeps the line already held.
  if (MRV_Timing* line = TimingsClassRegistry().ReadTagged(ctx)) timeline_.Reset(line);
  return true;
}

void MRV_SmartTiming::WriteLevel(WriteContext& ctx) const {
  WriteLevelHeader(ctx, kTag, kVersion);
  WriteStored(ctx, *this);
  WriteStored(ctx, time_mode);
  ctx.archive->WriteInt(flags);
  // Read looks for a tagged line here, so a default one stands in when none is held.
  if (timeline_) timeline_->Write(ctx);
  else MRV_ContinuesTimeLine().Write(ctx);
}

bool KL_TimeLineControl::Read(ReadContext& ctx, int32_t version) {
  ReadStored(ctx, kind);
  ReadStored(ctx, time_mode);
  ReadStored(ctx, hidden);
  ReadStored(ctx, shown);
  AssignNotified(fade_in, ctx.UInt());
  AssignNotified(fade_out, ctx.UInt());
  ReadIntervals(ctx, &intervals);
  // Version 1 records end before this field, and loop_length keeps its value, 1000 in a new
  // record.
  if (version > 1) AssignNotified(loop_length, ctx.UInt());
  return true;
}

void KL_TimeLineControl::WriteAt(WriteContext& ctx, int32_t version) const {
  WriteLevelHeader(ctx, kTag, version);
  WriteStored(ctx, kind);
  WriteStored(ctx, time_mode);
  WriteStored(ctx, hidden);
  WriteStored(ctx, shown);
  WriteStored(ctx, fade_in);
  WriteStored(ctx, fade_out);
  WriteIntervals(ctx, intervals);
  if (version > 1) WriteStored(ctx, loop_length);
}

}  // namespace zv
