// Time lines, the timing block and the scene-object base.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <map>
#include <memory>

#include "document/abobj_constructor.h"
#include "document/class_registry.h"
#include "document/document_writer.h"
#include "document/engine_hooks.h"
#include "document/params_io.h"
#include "document/resource_buffer.h"
#include "document/smart_timing.h"
#include "probe_object.h"

namespace zv {
namespace {

// Registration runs before each test body, so the tests that read tagged levels through
// TimingsClassRegistry() do not depend on another test having run first.
class Timing : public ::testing::Test {
 protected:
  void SetUp() override { test::RegisterTestClasses(); }
};

// The first step of 5 s is cut to 0.2. Going back to 2 gives step 0 but still stores 2 as the last
// time, so the next step is measured from there: (2.1 - 2) * 3 = 0.3. That result exceeds 0.2,
// which shows that the cap applies to the raw difference, before the speed factor.
TEST_F(Timing, ClockStepIsCappedScaledAndNeverNegative) {
  MRV_ContinuesTimeLine line;
  line.Update(5);
  EXPECT_FLOAT_EQ(line.speed.step, 0.2f);
  line.Update(2);
  EXPECT_FLOAT_EQ(line.speed.step, 0);
  EXPECT_FLOAT_EQ(line.speed.last, 2);
  line.speed.Set(3);
  line.Update(2.1f);
  EXPECT_NEAR(line.speed.step, 0.3f, 1e-5);
  EXPECT_EQ(line.GetState(), kShown);
  EXPECT_FLOAT_EQ(line.GetValue(), 1);
}

// The fade starts at the time of the frame that enters it, 0.1, and lasts 0.5 s by default. The
// values follow from that: (0.225 - 0.1) / 0.5 = 0.25 and (0.35 - 0.1) / 0.5 = 0.5. At 0.61 the
// fade's end, 0.6, has passed.
TEST_F(Timing, RandomTimeLineFadesInAfterTheFirstFrameAboveZero) {
  MRV_RandomTimeLine line;
  line.Update(0);
  EXPECT_EQ(line.GetState(), kHidden);
  line.Update(0.1f);
  EXPECT_EQ(line.GetState(), kFadingIn);
  EXPECT_FLOAT_EQ(line.GetValue(), 0);
  line.Update(0.225f);
  EXPECT_NEAR(line.GetValue(), 0.25f, 1e-5);
  line.Update(0.35f);
  EXPECT_NEAR(line.GetValue(), 0.5f, 1e-5);
  line.Update(0.61f);
  EXPECT_EQ(line.GetState(), kShown);
  EXPECT_FLOAT_EQ(line.GetValue(), 1);
  EXPECT_FLOAT_EQ(line.GetCycleLength(), 0.5f + 0.5f + 1.0f);
}

// Each state's end is counted from the frame that entered it, not from the planned end of the
// state before, which is why the times below drift by 0.01 s per change.
TEST_F(Timing, RandomTimeLineFadesOutFromOneToZero) {
  MRV_RandomTimeLine line;
  line.Update(0.1f);   // fading in until 0.6
  line.Update(0.61f);  // shown for 1 s, until 1.61
  line.Update(1.62f);  // fading out for 0.5 s, until 2.12
  ASSERT_EQ(line.GetState(), kFadingOut);
  EXPECT_FLOAT_EQ(line.GetValue(), 1);
  // Away from the midpoint, where a fade that runs the wrong way would also give 0.5.
  line.Update(1.745f);
  // The value falls with the elapsed part of the fade: 1 - (1.745 - 1.62) / 0.5 = 0.75, and at
  // 1.995 it is 1 - 0.375 / 0.5 = 0.25.
  EXPECT_EQ(line.GetState(), kFadingOut);
  EXPECT_NEAR(line.GetValue(), 0.75f, 1e-4);
  line.Update(1.995f);
  EXPECT_NEAR(line.GetValue(), 0.25f, 1e-4);
  line.Update(2.13f);
  EXPECT_EQ(line.GetState(), kHidden);
  EXPECT_FLOAT_EQ(line.GetValue(), 0);
}

// A state of no length still lasts for one Update. The line must neither run through several
// states in one call nor get stuck in one of them.
TEST_F(Timing, RandomTimeLineWithZeroDurationsCyclesOneStatePerFrame) {
  MRV_RandomTimeLine line;
  for (auto* p : {&line.hidden.min, &line.hidden.max, &line.shown.min, &line.shown.max}) p->Assign(0);
  AssignNotified(line.fade_in, 0);
  AssignNotified(line.fade_out, 0);
  // The line starts hidden, so the first frame already leaves that state; the fifth entry checks
  // that the cycle closes and begins again.
  const int32_t expected[] = {kFadingIn, kShown, kFadingOut, kHidden, kFadingIn};
  float now = 0;
  for (int32_t state : expected) {
    now += 0.01f;
    line.Update(now);
    EXPECT_EQ(line.GetState(), state);
  }
}

// An interval is given as start, end, fade-in end, fade-out start. Bounds count as occupied: with
// 2 to 6 stored, a start of 5 overlaps and a start of exactly 6 touches, so both are refused,
// while 6.5 is accepted.
TEST_F(Timing, IntervalSetRefusesOverlapsAndTouches) {
  IntervalSet set;
  EXPECT_TRUE(set.Insert({2, 6, 3, 5}));
  EXPECT_FALSE(set.Insert({5, 8, 6, 7}));
  EXPECT_FALSE(set.Insert({6, 8, 7, 7}));
  EXPECT_TRUE(set.Insert({6.5f, 8, 7, 7.5f}));
  EXPECT_TRUE(set.Insert({0, 1, 0.5f, 0.5f}));
  ASSERT_EQ(set.Size(), 3u);
  // The insertion order was 2, 6.5, 0, so these two checks show that the items are kept sorted by
  // start.
  EXPECT_EQ(set.First().start, 0);
  EXPECT_EQ(std::prev(set.Items().end())->start, 6.5f);
  // Neither end of this interval lies inside a stored one, so a check of the new end points alone
  // would let it through.
  EXPECT_FALSE(set.Insert({-5, 100, 0, 0}));  // covers them all
}

TEST_F(Timing, IntervalSetKeepsGapsAndRefusesInvertedIntervals) {
  IntervalSet set;
  EXPECT_TRUE(set.Insert({0, 1, 0, 1}));
  EXPECT_TRUE(set.Insert({5, 6, 5, 6}));
  EXPECT_TRUE(set.Insert({2, 3, 2, 3}));  // in the gap
  EXPECT_FALSE(set.Insert({4, 2.5f, 0, 0}));  // ends before it starts
  // NaN is neither less nor greater than any number, so an interval that starts with it has no
  // place in a sorted set.
  EXPECT_FALSE(set.Insert({std::nanf(""), 4, 0, 0}));
  // Every bound is a finite number: a NaN or infinite fade bound would make the values NaN.
  const float nan = std::nanf(""), inf = INFINITY;
  // Nothing is stored between 7 and 8, so in the first four cases the fade bound alone can cause
  // the refusal. The last two put the infinity in the start and in the end.
  for (const TimeInterval& bad : {TimeInterval{7, 8, nan, 7.5f}, TimeInterval{7, 8, 7.5f, nan},
                                  TimeInterval{7, 8, inf, 7.5f}, TimeInterval{7, 8, 7.5f, -inf},
                                  TimeInterval{-inf, 8, 7.5f, 7.5f}, TimeInterval{7, inf, 7.5f, 7.5f}})
    EXPECT_FALSE(set.Insert(bad)) << bad.fade_in_end << " " << bad.fade_out_start;
  // Refused intervals leave the set as it was: the three accepted at the top are still the whole
  // content.
  EXPECT_EQ(set.Size(), 3u);
  // Many intervals in reverse order stay fast (a crafted document may hold hundreds of thousands).
  IntervalSet many;
  // Each interval goes in front of all earlier ones, the worst case for storage that shifts its
  // items: about 200000 * 200000 / 2 = 2e10 moves. A gap of 1 separates neighbours, so none is
  // refused. The fade bounds of 0 lie outside the intervals and are accepted, since Insert does
  // not require them to be within.
  for (int i = 200000; i > 0; --i) many.Insert({2.0f * i, 2.0f * i + 1, 0, 0});
  EXPECT_EQ(many.Size(), 200000u);
}

// For the interval {2, 6, 3, 5} the fade-in value is (position - 2) / (3 - 2) and the fade-out
// value (6 - position) / (6 - 5), so 5.25 gives 0.75. The cycle length is 6 - 2 = 4, also at
// position 1, before the interval starts; at 7 no interval is left and it is 0.
TEST_F(Timing, ManualTimeLineStatesThroughAnInterval) {
  struct Case {
    float position;
    int32_t state;
    float value;
    float length;
  };
  for (const Case& c : {Case{1, kHidden, 0, 4}, Case{2.5f, kFadingIn, 0.5f, 4}, Case{2.25f, kFadingIn, 0.25f, 4},
                        Case{4, kShown, 1, 4}, Case{5.5f, kFadingOut, 0.5f, 4},
                        // Away from the midpoints, where a fade run backwards also gives 0.5.
                        Case{5.25f, kFadingOut, 0.75f, 4}, Case{5.75f, kFadingOut, 0.25f, 4},
                        Case{7, kHidden, 0, 0}}) {
    MRV_ManualTimeLine line;
    line.intervals.Insert({2, 6, 3, 5});
    line.position = c.position;
    line.Update(0);  // step 0: the position stays
    EXPECT_EQ(line.GetState(), c.state) << c.position;
    EXPECT_NEAR(line.GetValue(), c.value, 1e-5) << c.position;
    EXPECT_FLOAT_EQ(line.GetCycleLength(), c.length) << c.position;
  }
}

TEST_F(Timing, ManualFadeOutThatStartsAtTheEndGivesNoNaN) {
  // The fade-out has no length: at the interval's end the value is 0, not 0 / 0.
  MRV_ManualTimeLine line;
  ASSERT_TRUE(line.intervals.Insert({2, 6, 3, 6}));
  line.position = 6;
  line.Update(0);
  EXPECT_EQ(line.GetValue(), 0);
  // The fade-out now starts at 6, so position 5 is still fully shown.
  line.position = 5;
  line.Update(0);
  EXPECT_EQ(line.GetState(), kShown);
  EXPECT_EQ(line.GetValue(), 1);

  // An object whose clock follows that value keeps a clock (NaN would stay for good).
  MRV_SmartTiming block;
  block.SetKind(kManual);
  // TimeLine() returns the object of the current kind, so this cast is valid only after
  // SetKind(kManual).
  auto* manual = static_cast<MRV_ManualTimeLine*>(block.TimeLine());
  ASSERT_TRUE(manual->intervals.Insert({2, 6, 3, 6}));
  // In time mode 2 the clock adds the step times the time line's value. One NaN value would make
  // local_time NaN, and no later addition could bring it back.
  block.time_mode.Assign(2);
  manual->position = 6;
  block.AdvanceClock(0);
  ASSERT_FALSE(std::isnan(block.local_time));
  // A fully shown position gives the value 1, so the 0.1 s step reaches local_time whole.
  manual->position = 4;
  block.AdvanceClock(0.1f);
  EXPECT_NEAR(block.local_time, 0.1f, 1e-6);
}

TEST_F(Timing, ManualTimeLineLoopsAndAZeroLoopShowsNothing) {
  MRV_ManualTimeLine line;
  line.intervals.Insert({0.5f, 1, 0.6f, 0.9f});
  line.SetLoopLength(100);  // 1 s
  EXPECT_FLOAT_EQ(line.loop_length.Seconds(), 1.0f);
  float now = 0;
  // Update takes absolute time, and steps of 0.1 stay below the 0.2 cap, so none is shortened.
  // Twelve of them reach 1.2, which the 1 s loop wraps to 0.2.
  for (int i = 0; i < 12; ++i) line.Update(now += 0.1f);
  EXPECT_NEAR(line.position, 0.2f, 1e-4);
  // A loop of no length has no position to wrap to; the line reports hidden with value 0.
  line.SetLoopLength(0);
  line.Update(now += 0.1f);
  EXPECT_EQ(line.GetState(), kHidden);
  EXPECT_EQ(line.GetValue(), 0);
}

// A map of timing blocks by GUID, standing in for the engine's map of run-time objects.
std::map<Guid, MRV_SmartTiming*, GuidByteOrder>& Objects() {
  // The static map outlives each test, while the blocks it points to are locals of the test
  // bodies. Dependent::TearDown therefore empties it.
  static std::map<Guid, MRV_SmartTiming*, GuidByteOrder> objects;
  return objects;
}
MRV_SmartTiming* FindTiming(const Guid& g) {
  auto it = Objects().find(g);
  return it == Objects().end() ? nullptr : it->second;
}

// The hook and the map are global state, so whatever a test sets up here is undone afterwards; a
// later test would otherwise find pointers to destroyed blocks. SetUp calls the base version
// explicitly because the override replaces it.
class Dependent : public Timing {
 protected:
  void SetUp() override {
    Timing::SetUp();
    EngineHooks().find_timing = &FindTiming;
  }
  void TearDown() override {
    EngineHooks().find_timing = nullptr;
    Objects().clear();
  }
};

TEST_F(Dependent, WithoutMasterHiddenAndInactive) {
  MRV_DependedTimeLine line;
  line.master_guid.Set(Guid{9, 9, 9, {}});  // names nothing
  EXPECT_EQ(line.master, nullptr);
  EXPECT_EQ(line.GetState(), kHidden);
  EXPECT_EQ(line.GetValue(), 0);
  // In react mode, too, a line without a master does nothing: Update leaves last_time at 0 instead
  // of storing 3.
  line.mode.Assign(1);
  line.Update(3);
  EXPECT_EQ(line.last_time, 0);
}

TEST_F(Dependent, FollowModeReportsTheMaster) {
  // The block is declared before the line that stores its address, so it is destroyed after it.
  MRV_SmartTiming masterBlock;
  masterBlock.SetKind(kRandom);
  const Guid g{1, 2, 3, {4}};
  Objects()[g] = &masterBlock;
  MRV_DependedTimeLine line;
  line.master_guid.Set(g);  // the callback resolves the master at once
  ASSERT_EQ(line.master, &masterBlock);
  // Two updates bring the master to the middle of its fade-in, value 0.5, so the comparison below
  // is not between two zeros. The dependent line itself needs no Update in this mode; its getters
  // ask the master.
  masterBlock.TimeLine()->Update(0.1f);
  masterBlock.TimeLine()->Update(0.35f);
  EXPECT_EQ(line.GetState(), masterBlock.TimeLine()->GetState());
  EXPECT_FLOAT_EQ(line.GetValue(), masterBlock.TimeLine()->GetValue());
}

TEST_F(Dependent, ReactModeSchedulesOneWindowPerRise) {
  MRV_SmartTiming masterBlock;
  masterBlock.SetKind(kRandom);
  auto* master = static_cast<MRV_RandomTimeLine*>(masterBlock.TimeLine());
  const Guid g{7, 0, 0, {}};
  Objects()[g] = &masterBlock;
  MRV_DependedTimeLine line;
  line.mode.Assign(1);
  // Equal bounds leave nothing to chance, so the window's times can be checked exactly.
  line.delay.min.Assign(100);
  line.delay.max.Assign(100);  // 1 s
  // The map and the delay are filled in before this call: Set resolves the GUID immediately, and
  // the delay is needed once the master rises.
  line.master_guid.Set(g);
  // This frame sees the master hidden, which makes the next one a rise.
  line.Update(0);
  EXPECT_FALSE(line.scheduled);
  // At this moment the master's state is fading in but its value is still 0, so the rise is
  // recognised by state, not by value.
  master->Update(0.1f);  // the master fades in
  line.Update(0.1f);
  ASSERT_TRUE(line.scheduled);
  // The window follows from the frame time 0.1: plus the 1 s delay gives 1.1, plus the 0.5 s
  // fade-in 1.6, plus the 1 s hold 2.6, plus the 0.5 s fade-out 3.1.
  EXPECT_FLOAT_EQ(line.fade_in_start, 1.1f);
  EXPECT_FLOAT_EQ(line.shown_start, 1.6f);
  EXPECT_FLOAT_EQ(line.fade_out_start, 2.6f);
  EXPECT_FLOAT_EQ(line.window_end, 3.1f);
  line.Update(1.35f);
  EXPECT_EQ(line.GetState(), kFadingIn);
  EXPECT_NEAR(line.GetValue(), 0.5f, 1e-5);
  // Time steps back here on purpose of the check: the value comes from the absolute time, (1.225 -
  // 1.1) / 0.5 = 0.25, not from accumulated steps.
  line.Update(1.225f);
  EXPECT_NEAR(line.GetValue(), 0.25f, 1e-5);
  // The master has not been updated since 0.1 and is still fading in. A master that merely stays
  // up must not move or restart the window.
  line.Update(2.0f);
  EXPECT_EQ(line.GetState(), kShown);
  EXPECT_FLOAT_EQ(line.window_end, 3.1f);  // still the first window
  // The fade-out away from its midpoint, where a fade run backwards also gives 0.5.
  line.Update(2.725f);
  EXPECT_EQ(line.GetState(), kFadingOut);
  EXPECT_NEAR(line.GetValue(), 0.75f, 1e-5);
  line.Update(2.975f);
  EXPECT_NEAR(line.GetValue(), 0.25f, 1e-5);
  // Past 3.1 the window is dropped. The master is still up, but without a new rise no second
  // window is scheduled.
  line.Update(3.2f);
  EXPECT_FALSE(line.scheduled);
  EXPECT_EQ(line.GetState(), kHidden);
}

// Each line asks its master for state and value, so a ring of masters would recurse without end if
// nothing broke it. The ring of two and the line that names itself must both come back with hidden
// and 0.
TEST_F(Dependent, TimeLinesThatFollowThemselvesOrEachOtherEnd) {
  MRV_SmartTiming a, b;
  a.SetKind(kDependent);
  b.SetKind(kDependent);
  const Guid ga{1, 0, 0, {}}, gb{2, 0, 0, {}};
  Objects()[ga] = &a;
  Objects()[gb] = &b;
  auto* la = static_cast<MRV_DependedTimeLine*>(a.TimeLine());
  auto* lb = static_cast<MRV_DependedTimeLine*>(b.TimeLine());
  la->master_guid.Set(gb);
  lb->master_guid.Set(ga);
  EXPECT_EQ(la->GetValue(), 0);  // a cycle reads as no master
  EXPECT_EQ(la->GetState(), kHidden);
  // React mode reads the master during Update, a second way into the same ring; the test passes
  // this point if the call returns.
  la->mode.Assign(1);
  la->Update(1);
  lb->master_guid.Set(gb);  // follows itself
  EXPECT_EQ(lb->GetValue(), 0);
  EXPECT_EQ(lb->GetState(), kHidden);
}

// A block starts as continuous and keeps the time line of a kind it leaves, so switching back
// yields the same object, with the pointer still valid.
TEST_F(Timing, KindChangesUseTheCache) {
  MRV_SmartTiming block;
  MRV_Timing* first = block.TimeLine();
  EXPECT_NE(dynamic_cast<MRV_ContinuesTimeLine*>(first), nullptr);
  block.SetKind(kRandom);
  EXPECT_NE(dynamic_cast<MRV_RandomTimeLine*>(block.TimeLine()), nullptr);
  block.SetKind(kContinuous);
  EXPECT_EQ(block.TimeLine(), first);
  block.SetKind(17);  // no such kind: the time line stays
  EXPECT_EQ(block.TimeLine(), first);
}

TEST_F(Timing, ObjectClockFollowsTheValueInTimeMode2) {
  MRV_SmartTiming block;
  block.SetKind(kRandom);
  auto* random = static_cast<MRV_RandomTimeLine*>(block.TimeLine());
  block.time_mode.Assign(2);
  // The value is 0 at the start of the fade, so this call adds nothing to the clock.
  block.AdvanceClock(0.1f);  // fading in from 0.1 to 0.6
  const float before = block.local_time;
  // The time line is updated before its value is read: the step of 0.25 s times the new value 0.5
  // adds 0.125. The 0.2 s cap of the continuous line does not apply here, or the result would be
  // 0.1.
  block.AdvanceClock(0.35f);  // value 0.5
  EXPECT_NEAR(random->GetValue(), 0.5f, 1e-5);
  EXPECT_NEAR(block.local_time - before, 0.125f, 1e-5);
  // With this flag the value no longer scales the step: the next 0.1 s is added whole, 0.125 + 0.1
  // = 0.225, although the fade stands at 0.7.
  block.flags |= kTimingFlagUnscaledClock;
  block.AdvanceClock(0.45f);
  EXPECT_NEAR(block.local_time - before, 0.225f, 1e-5);
  // Going back in time does not rewind the object's clock.
  const float now = block.local_time;
  block.AdvanceClock(0.0f);
  EXPECT_FLOAT_EQ(block.local_time, now);
}

// Copying a block shares its time lines instead of duplicating them, so advancing the clone is
// visible through the original. The continuous line that the clone switches to is also the one in
// the original's cache.
TEST_F(Timing, ClonedBlocksDriveTheSameTimeLine) {
  MRV_SmartTiming block;
  block.SetKind(kRandom);
  MRV_SmartTiming clone(block);
  EXPECT_EQ(clone.TimeLine(), block.TimeLine());
  clone.AdvanceClock(0.1f);
  EXPECT_EQ(block.TimeLine()->GetState(), kFadingIn);
  clone.SetKind(kContinuous);
  EXPECT_EQ(clone.TimeLine(), block.Cached(kContinuous).Get());
}

// ---- stored forms of the scene-object base at every version

class Description final : public KL_ABObj_Constructor {
 public:
  MRV_RenderObj* CreateRuntimeObject() override { return nullptr; }
  void Write(WriteContext& ctx) const override { WriteLevel(ctx); }
};

// The level's tag and version are consumed before Read starts, because they are its argument.
// `left` receives the number of unread bytes; 0 shows that the reader for that version took
// exactly what was stored.
std::unique_ptr<Description> ReadDescription(const std::vector<uint8_t>& bytes, size_t* left = nullptr) {
  ResourceBuffer buffer(bytes.data(), bytes.size());
  ResourceArchive archive(&buffer);
  ReadContext ctx{&archive};
  auto d = std::make_unique<Description>();
  d->Read(ctx, ReadLevelVersion(ctx));
  EXPECT_FALSE(archive.Failed());
  if (left) *left = buffer.Remaining();
  return d;
}

TEST_F(Timing, DescriptionVersion1ReadsOnlyItsName) {
  DocumentWriter w;
  w.WriteLevel(u"KL_ABObj_Constructor", 1);
  w.WriteWString(u"Old");
  // Starting at 1 makes sure that the 0 checked below was really written by the helper.
  size_t left = 1;
  auto d = ReadDescription(w.Bytes(), &left);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(d->name, u"Old");
  EXPECT_EQ(d->depth.Get(), 100u);
  EXPECT_NE(dynamic_cast<MRV_ContinuesTimeLine*>(d->timing.TimeLine()), nullptr);
}

// Version 2 holds the name and a version 1 legacy record; version 3 puts the depth between them
// and uses record version 2. Kind 1 becomes a random time line, and raw times are hundredths of a
// second, so 25 reads as 0.25 s. Fields not stored, such as the depth in version 2, keep their
// defaults.
TEST_F(Timing, DescriptionVersions2And3ConvertTheLegacyRecord) {
  for (int32_t version : {2, 3}) {
    KL_TimeLineControl legacy;
    legacy.kind.Assign(1);
    legacy.time_mode.Assign(2);
    legacy.hidden.min.Assign(200);
    legacy.hidden.max.Assign(400);
    AssignNotified(legacy.fade_in, 25);
    AssignNotified(legacy.fade_out, 75);
    DocumentWriter w;
    WriteContext ctx = w.Context();
    w.WriteLevel(u"KL_ABObj_Constructor", version);
    w.WriteWString(u"Legacy");
    if (version == 3) w.WriteUInt(55);
    legacy.WriteAt(ctx, version == 3 ? 2 : 1);
    size_t left = 1;
    auto d = ReadDescription(w.Bytes(), &left);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(d->depth.Get(), version == 3 ? 55u : 100u);
    auto* random = dynamic_cast<MRV_RandomTimeLine*>(d->timing.TimeLine());
    ASSERT_NE(random, nullptr);
    EXPECT_EQ(random->hidden.min.Get(), 200u);
    EXPECT_EQ(random->hidden.max.Get(), 400u);
    EXPECT_EQ(random->shown.min.Get(), 100u);
    EXPECT_FLOAT_EQ(random->fade_in.Seconds(), 0.25f);
    EXPECT_FLOAT_EQ(random->fade_out.Seconds(), 0.75f);
    EXPECT_EQ(d->timing.time_mode.Get(), 2);
    EXPECT_TRUE(d->guid.IsNull());
  }
}

// Legacy kind 2 becomes a manual time line that takes over the intervals and the loop length, 500
// hundredths being 5 s.
TEST_F(Timing, LegacyManualRecordGivesAManualTimeLine) {
  KL_TimeLineControl legacy;
  legacy.kind.Assign(2);
  legacy.intervals.Insert({1, 2, 1.5f, 1.5f});
  AssignNotified(legacy.loop_length, 500);
  DocumentWriter w;
  WriteContext ctx = w.Context();
  w.WriteLevel(u"KL_ABObj_Constructor", 3);
  w.WriteWString(u"Manual");
  w.WriteUInt(100);
  legacy.Write(ctx);
  auto d = ReadDescription(w.Bytes());
  auto* manual = dynamic_cast<MRV_ManualTimeLine*>(d->timing.TimeLine());
  ASSERT_NE(manual, nullptr);
  EXPECT_EQ(manual->intervals.Size(), 1u);
  EXPECT_FLOAT_EQ(manual->loop_length.Seconds(), 5.0f);
}

TEST_F(Timing, DescriptionVersion4ReadsGuidAndStoredTimeLine) {
  Description original;
  original.name = u"Now";
  original.depth.Assign(150);
  original.guid = Guid{0xCAFE, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
  original.timing.SetKind(kManual);
  static_cast<MRV_ManualTimeLine*>(original.timing.TimeLine())->intervals.Insert({2, 6, 3, 5});
  original.timing.flags = 0x2E;
  DocumentWriter w;
  WriteContext ctx = w.Context();
  original.Write(ctx);
  size_t left = 1;
  auto d = ReadDescription(w.Bytes(), &left);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(d->guid, original.guid);
  EXPECT_EQ(d->depth.Get(), 150u);
  EXPECT_EQ(d->timing.Kind(), kManual);
  EXPECT_EQ(d->timing.flags, 0x2E);
  auto* manual = dynamic_cast<MRV_ManualTimeLine*>(d->timing.TimeLine());
  ASSERT_NE(manual, nullptr);
  EXPECT_EQ(manual->intervals.First(), (TimeInterval{2, 6, 3, 5}));
  EXPECT_FALSE(d->timing.Cached(kManual));  // the stored line is installed, no other made
}

// Writes the line, then lets the registry choose the class from the stored tag. The result is null
// if that class is not T, so callers check it before use.
template <class T>
std::unique_ptr<T> RoundTrip(const MRV_Timing& line) {
  DocumentWriter w;
  WriteContext wctx = w.Context();
  line.Write(wctx);
  ResourceBuffer buffer(w.Bytes().data(), w.Size());
  ResourceArchive archive(&buffer);
  ReadContext ctx{&archive};
  std::unique_ptr<MRV_Timing> read(TimingsClassRegistry().ReadTagged(ctx));
  EXPECT_EQ(buffer.Remaining(), 0u);
  EXPECT_FALSE(archive.Failed());
  return std::unique_ptr<T>(dynamic_cast<T*>(read.release()));
}

// The numbers differ from field to field, so two fields swapped between writing and reading would
// show up.
TEST_F(Timing, EveryTimeLineRoundTripsAtItsCurrentVersion) {
  MRV_RandomTimeLine random;
  random.hidden.min.Assign(1);
  random.hidden.max.Assign(2);
  random.shown.min.Assign(3);
  random.shown.max.Assign(4);
  AssignNotified(random.fade_in, 5);
  AssignNotified(random.fade_out, 6);
  auto r = RoundTrip<MRV_RandomTimeLine>(random);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->hidden.min.Get(), 1u);
  EXPECT_EQ(r->hidden.max.Get(), 2u);
  EXPECT_EQ(r->shown.min.Get(), 3u);
  EXPECT_EQ(r->shown.max.Get(), 4u);
  EXPECT_FLOAT_EQ(r->fade_in.Seconds(), 0.05f);
  EXPECT_FLOAT_EQ(r->fade_out.Seconds(), 0.06f);

  MRV_ManualTimeLine manual;
  manual.SetLoopLength(2000);
  manual.intervals.Insert({1, 2, 1.25f, 1.75f});
  manual.intervals.Insert({4, 8, 5, 7});
  auto m = RoundTrip<MRV_ManualTimeLine>(manual);
  ASSERT_NE(m, nullptr);
  EXPECT_FLOAT_EQ(m->loop_length.Seconds(), 20.0f);
  ASSERT_EQ(m->intervals.Size(), 2u);
  EXPECT_EQ(*std::next(m->intervals.Items().begin()), (TimeInterval{4, 8, 5, 7}));

  MRV_DependedTimeLine dependent;
  dependent.master_guid.Assign(Guid{0xFEEDu, 1, 2, {9}});
  dependent.mode.Assign(1);
  dependent.delay.min.Assign(10);
  dependent.delay.max.Assign(20);
  dependent.hold.min.Assign(30);
  dependent.hold.max.Assign(40);
  AssignNotified(dependent.fade_in, 50);
  AssignNotified(dependent.fade_out, 60);
  auto d = RoundTrip<MRV_DependedTimeLine>(dependent);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->master_guid.Get(), dependent.master_guid.Get());
  EXPECT_EQ(d->mode.Get(), 1);
  EXPECT_EQ(d->delay.max.Get(), 20u);
  EXPECT_EQ(d->hold.min.Get(), 30u);
  EXPECT_FLOAT_EQ(d->fade_out.Seconds(), 0.6f);

  // This line has no settings to compare; the check is that its tag creates the right class.
  EXPECT_NE(RoundTrip<MRV_ContinuesTimeLine>(MRV_ContinuesTimeLine()), nullptr);
}

// Version 1 stores just the master's GUID and the base level. Mode, delay, hold and fades are
// absent, so the mode must be 0, follow, and the hold keeps its default of 100.
TEST_F(Timing, DependentTimeLineVersion1GetsFollowMode) {
  DocumentWriter w;
  w.WriteLevel(u"MRV_DependedTimeLine", 1);
  w.WriteGuid(Guid{5, 0, 0, {}});
  w.WriteLevel(u"MRV_Timing", 1);
  ResourceBuffer buffer(w.Bytes().data(), w.Size());
  ResourceArchive archive(&buffer);
  ReadContext ctx{&archive};
  std::unique_ptr<MRV_Timing> line(TimingsClassRegistry().ReadTagged(ctx));
  auto* dependent = dynamic_cast<MRV_DependedTimeLine*>(line.get());
  ASSERT_NE(dependent, nullptr);
  EXPECT_EQ(dependent->mode.Get(), 0);
  EXPECT_EQ(dependent->master_guid.Get(), (Guid{5, 0, 0, {}}));
  EXPECT_EQ(dependent->hold.min.Get(), 100u);
  EXPECT_EQ(buffer.Remaining(), 0u);
}

TEST_F(Timing, MisspelledInnerTagsStillRead) {
  DocumentWriter w;
  w.WriteLevel(u"MRV_RandomTimeLine", 1);
  // The six values are stored as hidden min and max, shown min and max, fade-in, fade-out: the
  // fourth is shown.max, and the sixth, 6, reads as 0.06 s.
  for (uint32_t v : {1u, 2u, 3u, 4u, 5u, 6u}) w.WriteUInt(v);
  w.WriteLevel(u"MRV_Timming", 1);
  // A marker after the object: reading 77 back shows that the misspelled base level was consumed
  // to its end and no further.
  w.WriteInt(77);
  ResourceBuffer buffer(w.Bytes().data(), w.Size());
  ResourceArchive archive(&buffer);
  ReadContext ctx{&archive};
  std::unique_ptr<MRV_Timing> line(TimingsClassRegistry().ReadTagged(ctx));
  auto* random = dynamic_cast<MRV_RandomTimeLine*>(line.get());
  ASSERT_NE(random, nullptr);
  EXPECT_EQ(random->shown.max.Get(), 4u);
  EXPECT_FLOAT_EQ(random->fade_out.Seconds(), 0.06f);
  EXPECT_EQ(ctx.Int(), 77);
}

TEST_F(Timing, PlainDescriptionDefaults) {
  Description d;
  std::vector<CoveredRect> rects;
  d.AddCoveredRect(&rects);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].left, 0);
  PreviewInfo preview;
  // A value other than the default, so the 1.0 below proves that GetPreview resets the field.
  preview.scale = 7;
  d.GetPreview(&preview, 0);
  EXPECT_EQ(preview.images, nullptr);
  EXPECT_FLOAT_EQ(preview.scale, 1.0f);
  EXPECT_EQ(d.GetKind(), 3);
  EXPECT_TRUE(d.YesNoQuery());
  EXPECT_EQ(d.placed, 1);
  // The hook supplies the picture size that the second rectangle must cover. It is global, so it
  // is cleared again before later tests can see it.
  EngineHooks().picture_view_size = [](float* w, float* h) {
    *w = 800;
    *h = 600;
    return true;
  };
  d.AddCoveredRect(&rects);
  EngineHooks().picture_view_size = nullptr;
  EXPECT_EQ(rects[1], (CoveredRect{0, 0, 800, 600}));
}

TEST(SafePtr, CountsAndFrees) {
  KL_SafePtr<MRV_Timing> a(new MRV_ContinuesTimeLine());
  {
    // A copy shares the holder and raises its count for both handles; leaving the scope lowers it
    // again.
    KL_SafePtr<MRV_Timing> b = a;
    EXPECT_EQ(a.UseCount(), 2);
    EXPECT_EQ(b.Get(), a.Get());
  }
  EXPECT_EQ(a.UseCount(), 1);
  a.Release();  // the last handle: object and holder go (LeakSanitizer would see either)
  EXPECT_FALSE(a);
  KL_SafePtr<MRV_Timing> empty(nullptr);  // a holder with no object frees just the holder
  empty.Release();
  SharedBuffer buffer(new uint8_t[16]);  // freed with delete[] (ASan checks the match)
}

}  // namespace
}  // namespace zv
