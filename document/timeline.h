// Time lines: when a scene object is visible and how strongly (a value 0..1 and a state),
// recomputed once per frame from the slide-local time, plus the object's clock step.
// Kinds: continuous, random, manual (authored intervals of a loop), dependent (follows
// another object's time line, or reacts to it after a delay).
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "document/class_registry.h"
#include "document/io_item.h"
#include "document/media_params.h"

namespace zv {

class MRV_SmartTiming;

enum TimingState : int32_t { kShown = 0, kHidden = 1, kFadingIn = 2, kFadingOut = 3 };

class MRV_Timing : public KL_IOF_Item {
 public:
  static constexpr char16_t kBaseTag[] = u"MRV_Timing";
  static constexpr int32_t kBaseVersion = 1;

  // The timings registry.
  static TimingsRegistry& Registry() { return TimingsClassRegistry(); }

  virtual void ResolveMaster() {}
  // The clock step; returns now.
  virtual float Update(float now);
  virtual void Reset();
  virtual float GetValue() const { return value; }
  virtual float GetCycleLength() const { return 0; }
  virtual int32_t GetState() const { return state; }
  virtual void SetLoopLength(uint32_t) {}

  int32_t state = kShown;
  float value = 1.0f;
  MediaSpeedParam speed;  // factor; step, time (the total), last

 protected:
  // The last level of every time line: "MRV_Timing", version 1, no fields.
  static void ReadBaseLevel(ReadContext& ctx) { ReadLevelVersion(ctx); }
  static void WriteBaseLevel(WriteContext& ctx) { WriteLevelHeader(ctx, kBaseTag, kBaseVersion); }
};

class MRV_ContinuesTimeLine : public MRV_Timing {
 public:
  static constexpr char16_t kTag[] = u"MRV_ContinuesTimeLine";
  static constexpr int32_t kVersion = 1;
  bool Read(ReadContext& ctx, int32_t version);
  void Write(WriteContext& ctx) const override;
};

class MRV_RandomTimeLine : public MRV_Timing {
 public:
  static constexpr char16_t kTag[] = u"MRV_RandomTimeLine";
  static constexpr int32_t kVersion = 1;

  MRV_RandomTimeLine() { state = kHidden; }
  float Update(float now) override;
  void Reset() override;
  float GetCycleLength() const override;
  bool Read(ReadContext& ctx, int32_t version);
  void Write(WriteContext& ctx) const override;

  ParamPair hidden{100, 100};
  ParamPair shown{100, 100};
  TimeParam fade_in{50};
  TimeParam fade_out{50};
  float phase_end = 0;
  float rate = 0;
};

struct TimeInterval {
  float start = 0, end = 0, fade_in_end = 0, fade_out_start = 0;  // seconds within the loop
  friend bool operator==(const TimeInterval&, const TimeInterval&) = default;
};

// Intervals in order; one that overlaps or touches an interval already held is refused, and
// so is one that ends before it starts or has a bound that is not a finite number. The held intervals are therefore
// disjoint and ordered by their start, which is a strict weak ordering (treating overlaps as
// equal, as a set comparator, would not be one).
class IntervalSet {
 public:
  struct ByStart {
    bool operator()(const TimeInterval& a, const TimeInterval& b) const { return a.start < b.start; }
  };
  using Items_t = std::set<TimeInterval, ByStart>;

  bool Insert(const TimeInterval& interval);
  const Items_t& Items() const { return items_; }
  const TimeInterval& First() const { return *items_.begin(); }
  size_t Size() const { return items_.size(); }
  void Clear() { items_.clear(); }

 private:
  Items_t items_;
};

void ReadIntervals(ReadContext& ctx, IntervalSet* set);
void WriteIntervals(WriteContext& ctx, const IntervalSet& set);

class MRV_ManualTimeLine : public MRV_Timing {
 public:
  static constexpr char16_t kTag[] = u"MRV_ManualTimeLine";
  static constexpr int32_t kVersion = 1;

  MRV_ManualTimeLine() {
    state = kHidden;
    value = 0;
  }
  float Update(float now) override;
  void Reset() override;
  float GetCycleLength() const override { return interval_length; }
  void SetLoopLength(uint32_t hundredths) override;
  bool Read(ReadContext& ctx, int32_t version);
  void Write(WriteContext& ctx) const override;

  TimeParam loop_length{1000};
  IntervalSet intervals;
  float interval_length = 0;
  float position = 0;
};

class MRV_DependedTimeLine : public MRV_Timing {
 public:
  static constexpr char16_t kTag[] = u"MRV_DependedTimeLine";
  static constexpr int32_t kVersion = 2;

  MRV_DependedTimeLine();
  MRV_DependedTimeLine(const MRV_DependedTimeLine&) = delete;
  MRV_DependedTimeLine& operator=(const MRV_DependedTimeLine&) = delete;

  // Finds the master's timing block by the master GUID (through the engine hook).
  void ResolveMaster() override;
  float Update(float now) override;
  float GetValue() const override;
  int32_t GetState() const override;
  bool Read(ReadContext& ctx, int32_t version);
  void Write(WriteContext& ctx) const override;

  MediaParamT<Guid> master_guid;
  MediaParamT<int32_t> mode;  // 0 follow, 1 react
  ParamPair delay{0, 0};
  ParamPair hold{100, 100};
  TimeParam fade_in{50};
  TimeParam fade_out{50};
  float fade_in_start = 0, shown_start = 0, fade_out_start = 0, window_end = 0;
  float last_time = 0;
  MRV_SmartTiming* master = nullptr;
  int32_t master_was = kHidden;
  bool scheduled = false;

 private:
  // The master's current time line, or null with no master or inside a cycle of
  // time lines that follow each other.
  MRV_Timing* MasterLine() const;

  SmartCalbackCtrl<MRV_DependedTimeLine> master_callback_{&MRV_DependedTimeLine::ResolveMaster, this};
  mutable bool visiting_ = false;
};

}  // namespace zv
