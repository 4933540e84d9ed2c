/*
 * Steps the time lines that decide a scene object's visibility, and stores them. A frame's Update
 * moves the clock and settles a state and value, which the getters then report; the dependent kind
 * instead computes both in its getters, from its master's line or from a window of times that
 * Update scheduled. Reset puts a line back at its start. Records hold a level header, the line's
 * own fields and an empty base level, so a Read has to take the fields in the order its Write puts
 * them.
 */
#include "document/timeline.h"

#include <cmath>
#include <iterator>

#include "document/engine_hooks.h"
#include "document/params_io.h"
#include "document/smart_timing.h"

namespace zv {

float MRV_Timing::Update(float now) {
  speed.Advance(now);
  return now;
}

void MRV_Timing::Reset() {
  // Clears just the running total and the last time; the speed factor and the step keep their
  // values.
  speed.time = 0;
  speed.last = 0;
}

// ---- continuous

bool MRV_ContinuesTimeLine::Read(ReadContext& ctx, int32_t) {
  // The base level has no fields, but its header is still in the record and must be consumed, or
  // whatever is read next would start in the wrong place.
  ReadBaseLevel(ctx);
  return true;
}

void MRV_ContinuesTimeLine::Write(WriteContext& ctx) const {
  WriteLevelHeader(ctx, kTag, kVersion);
  WriteBaseLevel(ctx);
}

// ---- random

float MRV_RandomTimeLine::Update(float now) {
  MRV_Timing::Update(now);
  // Starts a fade at now. The rate is the reciprocal of its length, so a 0.5 s fade gets rate 2; a
  // fade of no length gets rate 0 instead of a division by zero.
  auto startPhase = [&](int32_t next, float v, float length) {
    state = next;
    value = v;
    phase_end = now + length;
    rate = phase_end != now ? 1.0f / (phase_end - now) : 0.0f;
  };
  // At most one phase ends per call, and the next is timed from now rather than from the old
  // phase_end, so a late frame delays the cycle instead of skipping phases. After Reset the line
  // is hidden with phase_end 0, so the first later time starts a fade-in.
  if (now > phase_end) {
    switch (state) {
      case kShown: startPhase(kFadingOut, 1, fade_out.Seconds()); break;
      case kHidden: startPhase(kFadingIn, 0, fade_in.Seconds()); break;
      case kFadingIn:
        state = kShown, value = 1, rate = 0;
        phase_end = now + shown.Random();
        break;
      default:
        state = kHidden, value = 0, rate = 0;
        phase_end = now + hidden.Random();
        break;
    }
  } else if (state == kFadingIn) {
    // With rate 2 and 0.25 s left, this gives 1 - 0.25 * 2 = 0.5.
    value = 1 - (phase_end - now) * rate;
  } else if (state == kFadingOut) {
    value = (phase_end - now) * rate;
  }
  return now;
}

void MRV_RandomTimeLine::Reset() {
  MRV_Timing::Reset();
  phase_end = 0;
  rate = 0;
  state = kHidden;
}

float MRV_RandomTimeLine::GetCycleLength() const {
  // Counts both fades and the shortest shown time, not the hidden time. The defaults give 0.5 +
  // 0.5 + 1 = 2 seconds.
  return fade_out.Seconds() + fade_in.Seconds() + static_cast<float>(shown.min.Get()) * 0.01f;
}

bool MRV_RandomTimeLine::Read(ReadContext& ctx, int32_t) {
  ReadStored(ctx, hidden);
  ReadStored(ctx, shown);
  AssignNotified(fade_in, ctx.UInt());
  AssignNotified(fade_out, ctx.UInt());
  ReadBaseLevel(ctx);
  return true;
}

void MRV_RandomTimeLine::Write(WriteContext& ctx) const {
  WriteLevelHeader(ctx, kTag, kVersion);
  WriteStored(ctx, hidden);
  WriteStored(ctx, shown);
  WriteStored(ctx, fade_in);
  WriteStored(ctx, fade_out);
  WriteBaseLevel(ctx);
}

// ---- manual

bool IntervalSet::Insert(const TimeInterval& in) {
  // A bound that is not a finite number would make the interval's values NaN for good.
  for (float bound : {in.start, in.end, in.fade_in_end, in.fade_out_start})
    if (!std::isfinite(bound)) return false;
  if (!(in.start <= in.end)) return false;  // inverted
  // Held intervals are disjoint, so checking the two neighbours is enough. With 1..2 and 4..5
  // held, 2.5..3.5 fits, while 2..3 is refused because it touches the first.
  auto next = items_.lower_bound(in);       // first held interval starting at or after in
  if (next != items_.end() && !(in.end < next->start)) return false;
  if (next != items_.begin() && !(std::prev(next)->end < in.start)) return false;
  items_.insert(next, in);
  return true;
}

void ReadIntervals(ReadContext& ctx, IntervalSet* set) {
  ReadList(ctx, 16, [&] {
    TimeInterval i;
    for (float* f : {&i.start, &i.end, &i.fade_in_end, &i.fade_out_start}) ctx.archive->ReadFloat(f);
    // A refused interval is dropped without stopping the list; its four floats are already
    // consumed, so the next one is read from the right place.
    set->Insert(i);
  });
}

void WriteIntervals(WriteContext& ctx, const IntervalSet& set) {
  ctx.archive->WriteInt(static_cast<int32_t>(set.Size()));
  for (const TimeInterval& i : set.Items())
    for (float f : {i.start, i.end, i.fade_in_end, i.fade_out_start}) ctx.archive->WriteFloat(f);
}

float MRV_ManualTimeLine::Update(float now) {
  MRV_Timing::Update(now);
  auto hide = [&] {
    state = kHidden;
    value = 0;
    interval_length = 0;
  };
  const double loop = loop_length.Seconds();
  // This also keeps fmod from a zero divisor, whose NaN would stay in position on later frames.
  if (!(loop > 0)) {  // no loop, no position: nothing is shown
    position = 0;
    hide();
    return now;
  }
  // Needs the step that the base Update has just set. In a 10 s loop, position 9.9 with step 0.3
  // wraps to 0.2.
  position = static_cast<float>(std::fmod(static_cast<double>(position) + speed.step, loop));
  const TimeInterval* current = nullptr;
  // The intervals are sorted and disjoint, so the first one ending at or after position is either
  // the one under way or the next to come.
  for (const TimeInterval& i : intervals.Items())
    if (i.end >= position) {
      current = &i;
      break;
    }
  // An interval up to 3 s ahead already sets interval_length, and so GetCycleLength, while the
  // line is still hidden. For 5..8, position 2.5 gives length 3 and position 1 gives 0. The search
  // does not look past the loop's end.
  if (!current || current->start > position + 3.0f) {
    hide();
    return now;
  }
  const TimeInterval& i = *current;
  interval_length = i.end - i.start;
  if (position < i.start || position > i.end) {
    state = kHidden, value = 0;
  } else if (position < i.fade_in_end) {
    // Here position is at least start and below fade_in_end, so the divisor is above zero.
    state = kFadingIn, value = (position - i.start) / (i.fade_in_end - i.start);
  } else if (position < i.fade_out_start) {
    state = kShown, value = 1;
  } else {
    // A fade-out that starts where its interval ends has no length: at that end it is over.
    const float fadeLength = i.end - i.fade_out_start;
    state = kFadingOut, value = fadeLength > 0 ? 1 - (position - i.fade_out_start) / fadeLength : 0;
  }
  return now;
}

void MRV_ManualTimeLine::Reset() {
  MRV_Timing::Reset();
  state = kHidden;
  value = 0;
  interval_length = 0;
  position = 0;
}

void MRV_ManualTimeLine::SetLoopLength(uint32_t hundredths) { loop_length.Set(hundredths); }

bool MRV_ManualTimeLine::Read(ReadContext& ctx, int32_t) {
  AssignNotified(loop_length, ctx.UInt());
  ReadIntervals(ctx, &intervals);
  ReadBaseLevel(ctx);
  return true;
}

void MRV_ManualTimeLine::Write(WriteContext& ctx) const {
  WriteLevelHeader(ctx, kTag, kVersion);
  WriteStored(ctx, loop_length);
  WriteIntervals(ctx, intervals);
  WriteBaseLevel(ctx);
}

// ---- dependent

MRV_DependedTimeLine::MRV_DependedTimeLine() { master_callback_.AppendTo(master_guid); }

// Drops the window scheduled for the former master. Setting master_was to hidden makes a master
// that is already visible count as just appearing at the next Update in react mode.
void MRV_DependedTimeLine::ResolveMaster() {
  auto find = EngineHooks().find_timing;
  master = find ? find(master_guid.Get()) : nullptr;
  scheduled = false;
  master_was = kHidden;
}

// The visiting_ flag is raised around each call into the master's line. If A follows B and B
// follows A, A asks B, B asks A, and A finds its flag raised and answers hidden with value 0,
// which ends the recursion.
MRV_Timing* MRV_DependedTimeLine::MasterLine() const {
  if (!master || visiting_) return nullptr;
  return master->TimeLine();
}

float MRV_DependedTimeLine::Update(float now) {
  // Follow mode has nothing to schedule, since the getters ask the master directly.
  if (mode.Get() != 1 || !master) return now;
  MRV_Timing* line = MasterLine();
  if (!line) return now;
  last_time = now;
  visiting_ = true;
  const int32_t masterState = line->GetState();
  visiting_ = false;
  // A window starts when the master goes from hidden to any other state. One appearing while a
  // window is still running is only noted in master_was, not queued. At now = 10 with no delay,
  // 0.5 s fades and a 1 s hold, the bounds are 10, 10.5, 11.5 and 12.
  if (!scheduled) {
    if (masterState != kHidden && master_was == kHidden) {
      scheduled = true;
      fade_in_start = now + delay.Random();
      shown_start = fade_in_start + fade_in.Seconds();
      fade_out_start = shown_start + hold.Random();
      window_end = fade_out_start + fade_out.Seconds();
    }
  } else if (now > window_end) {
    scheduled = false;
  }
  master_was = masterState;
  return now;
}

float MRV_DependedTimeLine::GetValue() const {
  MRV_Timing* line = MasterLine();
  if (!line) return 0;
  if (mode.Get() == 0) {
    visiting_ = true;
    const float v = line->GetValue();
    visiting_ = false;
    return v;
  }
  // Reports the moment of the last Update. Testing from the latest bound back means a fade is
  // divided only when its length is above zero. With bounds 10, 10.5, 11.5 and 12, time 11.75
  // gives 0.5.
  const float t = last_time;
  if (t > window_end) return 0;
  if (t > fade_out_start) return 1 - (t - fade_out_start) / (window_end - fade_out_start);
  if (t > shown_start) return 1;
  if (t > fade_in_start) return (t - fade_in_start) / (shown_start - fade_in_start);
  return 0;
}

int32_t MRV_DependedTimeLine::GetState() const {
  MRV_Timing* line = MasterLine();
  if (!line) return kHidden;
  if (mode.Get() == 0) {
    visiting_ = true;
    const int32_t s = line->GetState();
    visiting_ = false;
    return s;
  }
  // These tests mirror those in GetValue and must change together with them, or state and value
  // would disagree.
  const float t = last_time;
  if (t > window_end) return kHidden;
  if (t > fade_out_start) return kFadingOut;
  if (t > shown_start) return kShown;
  if (t > fade_in_start) return kFadingIn;
  return kHidden;
}

bool MRV_DependedTimeLine::Read(ReadContext& ctx, int32_t version) {
  ReadStored(ctx, master_guid);
  // Version 1 records hold only the master's GUID before the base level, so they are read as
  // follow mode and the delay, hold and fades keep their present values.
  if (version >= 2) {
    ReadStored(ctx, mode);
    ReadStored(ctx, delay);
    ReadStored(ctx, hold);
    AssignNotified(fade_in, ctx.UInt());
    AssignNotified(fade_out, ctx.UInt());
  } else {
    mode.Assign(0);
    mode.NotifyControls(nullptr);
  }
  ReadBaseLevel(ctx);
  return true;
}

void MRV_DependedTimeLine::Write(WriteContext& ctx) const {
  WriteLevelHeader(ctx, kTag, kVersion);
  WriteStored(ctx, master_guid);
  WriteStored(ctx, mode);
  WriteStored(ctx, delay);
  WriteStored(ctx, hold);
  WriteStored(ctx, fade_in);
  WriteStored(ctx, fade_out);
  WriteBaseLevel(ctx);
}

}  // namespace zv
