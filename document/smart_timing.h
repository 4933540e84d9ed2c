// The timing block of every scene-object description (MRV_SmartTiming: the time line and
// its kind, the object's own clock, timing flags), the render-object data that holds it
// with the object's GUID, and the legacy timing record of older documents.
//
// Level pattern of the persistent classes: a class's own fields are listed once and read and
// written by StoredLevel (stored_level.h); the timing block and the legacy record below
// keep their hand-written readers (their time lines come through the timings registry).
#pragma once

#include <cstdint>

#include "document/guid.h"
#include "document/io_item.h"
#include "document/media_params.h"
#include "document/stored_level.h"
#include "document/timeline.h"

namespace zv {

enum TimingKind : int32_t { kContinuous = 0, kRandom = 1, kManual = 2, kDependent = 3 };

// Flag of MRV_SmartTiming: the object's clock is never scaled by its time line's value.
inline constexpr int32_t kTimingFlagUnscaledClock = 0x20;

class MRV_SmartTiming : public KL_IOF_Item, public MediaParamT<int32_t> {
 public:
  static constexpr char16_t kTag[] = u"MRV_SmartTiming";
  static constexpr int32_t kVersion = 1;

  MRV_SmartTiming();
  // Fresh parameters with the same values; the time lines are shared.
  MRV_SmartTiming(const MRV_SmartTiming& other);
  MRV_SmartTiming& operator=(const MRV_SmartTiming&) = delete;

  int32_t Kind() const { return Get(); }
  // Sets the kind and switches the time line (the cached one of that kind, or a new one).
  void SetKind(int32_t kind) {
    Assign(kind);
    NotifyControls(nullptr);
  }
  void NotifyControls(MediaControl* source) override;

  MRV_Timing* TimeLine() const { return timeline_.Get(); }
  const KL_SafePtr<MRV_Timing>& TimeLineHandle() const { return timeline_; }
  const KL_SafePtr<MRV_Timing>& Cached(int kind) const { return cache_[kind]; }
  void SetTiming(const KL_SafePtr<MRV_Timing>& line) { timeline_ = line; }

  // The object's own clock for slide time `now`: runs the time line's Update and returns
  // the new local time. Time that runs backwards adds nothing.
  float AdvanceClock(float now);

  bool Read(ReadContext& ctx, int32_t version);
  void WriteLevel(WriteContext& ctx) const;
  void Write(WriteContext& ctx) const override { WriteLevel(ctx); }

  MediaParamT<int32_t> time_mode;  // 2: the clock runs at the speed of the time line's value
  int32_t flags = 0;
  float span[3] = {1.0f, 1.0f, 1.0f};
  float last_time = 0;
  float local_time = 0;

 private:
  KL_SafePtr<MRV_Timing> timeline_;
  KL_SafePtr<MRV_Timing> cache_[4];
};

class MRV_RenderObj;  // run-time objects (render area)

class MRV_RenderObjData : public StoredLevel<MRV_RenderObjData, KL_IOF_Item> {
 public:
  static constexpr char16_t kTag[] = u"MRV_RenderObjData";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() {
    return Fields(Stored("guid", &MRV_RenderObjData::guid), Framed("timing", &MRV_RenderObjData::timing));
  }

  MRV_RenderObjData() = default;
  MRV_RenderObjData(const MRV_RenderObjData& other) = default;

  virtual bool FitTimeLine(MRV_Timing* line, int reserved) { return false; }
  virtual void Reset() {}
  virtual MRV_RenderObj* AltCreateRuntimeObject() { return nullptr; }

  MRV_SmartTiming timing;
  Guid guid;
};

// The timing of older descriptions (read inside them only).
class KL_TimeLineControl : public KL_IOF_Item {
 public:
  static constexpr char16_t kTag[] = u"KL_TimeLineControl";
  static constexpr int32_t kVersion = 2;

  bool Read(ReadContext& ctx, int32_t version);
  // `version` 1 leaves out the loop length.
  void WriteAt(WriteContext& ctx, int32_t version) const;
  void Write(WriteContext& ctx) const override { WriteAt(ctx, kVersion); }

  MediaParamT<int32_t> kind;
  MediaParamT<int32_t> time_mode;
  ParamPair hidden{100, 100};
  ParamPair shown{100, 100};
  TimeParam fade_in{50};
  TimeParam fade_out{50};
  IntervalSet intervals;
  TimeParam loop_length{1000};
};

}  // namespace zv
