// Parameters, controls and undo bookkeeping.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "document/control_holder.h"
#include "document/crt_random.h"
#include "document/media_params.h"

namespace zv {
namespace {

// Counts its calls; the source it saw last.
class CountingControl final : public MediaControl {
 public:
  // The source is kept for comparing addresses and isn't dereferenced, so it may be null.
  void OnParamChanged(MediaControl* source) override {
    ++calls;
    last_source = source;
  }
  int calls = 0;
  MediaControl* last_source = nullptr;
};

TEST(MediaParam, NotifySkipsTheSourceOnly) {
  MediaParamT<int32_t> p(3);
  CountingControl a, b;
  a.Attach(p);
  b.Attach(p);
  EXPECT_EQ(a.calls, 1);  // Attach tells once
  // Value gives direct access and tells nobody, so the NotifyControls call has to follow. Set does
  // both in one step.
  p.Value() = 9;
  p.NotifyControls(&a);
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(b.calls, 2);
  EXPECT_EQ(b.last_source, &a);
  EXPECT_EQ(p.Undo().Last(), 9);  // the undo control was told too
  // The undo control stands first in the list, ahead of anything attached later.
  EXPECT_EQ(p.Controls().front(), &p.Undo());
}

TEST(MediaParam, SetNotifiesOnlyWhenTheValueChanges) {
  MediaParamT<mrv_string> p;
  CountingControl c;
  // AppendTo makes no call of its own, so the count of 1 comes from the first Set. The second
  // finds the same text and stays silent.
  c.AppendTo(p);
  p.Set(u"a");
  p.Set(u"a");
  EXPECT_EQ(c.calls, 1);
}

TEST(MediaParam, ReattachingLeavesTheFirstParameter) {
  MediaParamT<int32_t> first, second;
  CountingControl c;
  c.Attach(first);
  c.Attach(second);
  // A control watches one parameter at a time: attaching it to the second takes it off the first,
  // and what remains there is the parameter's built-in undo control.
  EXPECT_EQ(first.Controls().size(), 1u);  // only its undo control
  EXPECT_EQ(second.Controls().size(), 2u);
}

TEST(MediaParam, DestroyingTheParameterFirstDetachesItsControls) {
  CountingControl c;
  {
    // The parameter is declared in the inner block so that it dies before the control that watches
    // it. Its destructor has to clear the control's pointer, or the control would later detach
    // itself from freed memory.
    MediaParamT<uint32_t> p;
    c.Attach(p);
    EXPECT_EQ(c.Watched(), &p);
  }
  EXPECT_EQ(c.Watched(), nullptr);  // and c's destructor touches nothing (ASan would see it)
}

TEST(MediaParam, CopiesStartWithTheirOwnControlsOnly) {
  UINTSclaleTo<float> p(10, 2.0f, 1.0f);
  CountingControl c;
  c.Attach(p);
  UINTSclaleTo<float> copy(p);
  // The result is kept up to date by an internal control, so a copy needs one bound to itself.
  // With that, 10 * 2 + 1 = 21 becomes 20 * 2 + 1 = 41 when the copy changes.
  EXPECT_EQ(copy.Controls().size(), 2u);  // fresh undo and internal control
  EXPECT_FLOAT_EQ(copy.Result(), 21.0f);
  copy.Set(20);
  EXPECT_FLOAT_EQ(copy.Result(), 41.0f);
  // The one call is from Attach. The outside control was not copied, so changing the copy doesn't
  // reach it.
  EXPECT_EQ(c.calls, 1);
}

TEST(MediaParam, NullSourceNotificationsKeepTheUndoHistoryEmpty) {
  MediaParamT<int32_t> p;
  // A null source marks a change that isn't an editing step. The undo control still follows the
  // current value but stores no history for it.
  for (int i = 0; i < 50; ++i) p.Set(i);
  EXPECT_TRUE(p.Undo().History().empty());
  EXPECT_EQ(p.Undo().Last(), 49);
}

TEST(MediaParam, UndoAndRedoWalkTheHistory) {
  MediaParamT<int32_t> p(1);
  // The value has to be pushed before it is changed, because Undo returns to what was pushed.
  p.Undo().PushHistory();  // remembers 1
  p.Set(2);
  p.Undo().Undo();
  EXPECT_EQ(p.Get(), 1);
  p.Undo().Redo();
  EXPECT_EQ(p.Get(), 2);
  // More pushes than the history holds: its size stops at kMaxHistory instead of growing with each
  // step.
  for (int i = 0; i < 30; ++i) p.Undo().PushHistory();
  EXPECT_EQ(p.Undo().History().size(), UndoCtrl::kMaxHistory);
}

class CountingUndoManager final : public UndoManager {
 public:
  void Record(UndoCtrl*, MediaControl*) override { ++records; }
  int records = 0;
};

TEST(MediaParam, StepsWithASourceGoToAnInstalledUndoManager) {
  CountingUndoManager manager;
  InstallUndoManager(&manager);
  MediaParamT<int32_t> p;
  // The editor isn't attached to the parameter. It serves as the source that turns a change into a
  // recorded step.
  CountingControl editor;
  p.Value() = 4;
  p.NotifyControls(&editor);
  p.NotifyControls(nullptr);
  // The manager is a local object, so the global pointer to it has to be cleared before the test
  // ends.
  InstallUndoManager(nullptr);
  EXPECT_EQ(manager.records, 1);
}

struct ScaleCase {
  uint32_t value;
  float scale, offset;
  uint8_t expected;
};

// The result is value * scale + offset, cut to a whole number, of which the low byte is kept. 50 *
// -2.55 + 255 = 127.5 gives 127, and 300 keeps 300 - 256 = 44. The last product is too large for
// an int and becomes INT32_MIN, whose low byte is 0.
TEST(ScaledParameters, ByteResultTruncatesAndWraps) {
  for (const ScaleCase& c : {ScaleCase{50, -2.55f, 255, 127}, ScaleCase{0, -2.55f, 255, 255},
                             ScaleCase{100, -2.55f, 255, 0}, ScaleCase{3, 1.0f, 0.9f, 3},
                             ScaleCase{300, 1.0f, 0, 44},    // low byte of 300
                             ScaleCase{200, -2.55f, 255, 1},  // −255 → 0xFFFFFF01
                             ScaleCase{0xFFFFFFFFu, 1e10f, 0, 0}}) {  // out of range: INT32_MIN
    UINTSclaleTo<uint8_t> p(c.value, c.scale, c.offset);
    EXPECT_EQ(p.Result(), c.expected) << c.value;
  }
}

TEST(ScaledParameters, DefaultsOfTheNamedKinds) {
  TimeParam t(150);
  // Times are stored in hundredths of a second.
  EXPECT_FLOAT_EQ(t.Seconds(), 1.5f);
  MediaSpeedParam s;
  EXPECT_FLOAT_EQ(s.Factor(), 1.0f);
  MRV_JitterMediaPrm j;
  j.Set(30);
  // Jitter counts down from 1: 30 hundredths leave 0.7.
  EXPECT_FLOAT_EQ(j.Result(), 0.7f);
  ColorAlphaParam c;
  EXPECT_EQ(c.color.Get(), 0xFFFFFFu);
  EXPECT_EQ(c.Alpha(), 255);
  // The stored value is a transparency in percent, so 100 gives alpha 0 and the default of 0 gives
  // 255.
  c.transparency.Set(100);
  EXPECT_EQ(c.Alpha(), 0);
}

TEST(ScaledParameters, SpeedClockCapsStepsAndNeverRunsBack) {
  MediaSpeedParam s;
  s.Set(2);  // factor 2
  EXPECT_FLOAT_EQ(s.Advance(5.0f), 0.4f);  // 0.2 s cap × 2
  // The clock advances by 0.1 s times the factor 2.
  EXPECT_NEAR(s.Advance(5.1f), 0.2f, 1e-5);
  EXPECT_FLOAT_EQ(s.Advance(1.0f), 0.0f);  // back in time: last := now, step 0
  EXPECT_FLOAT_EQ(s.last, 1.0f);
  // The sum of the steps, 0.4 + 0.2 + 0. Going back resets the reference time but takes nothing
  // away from the time already run.
  EXPECT_NEAR(s.time, 0.6f, 1e-5);
}

TEST(ScaledParameters, PerSecondCountersCarryTheRemainder) {
  // Ten events a second means one for each 0.1 s.
  PerSecondCounter births(10);  // 10 per second
  EXPECT_EQ(births.Due(0.05f), 0);  // half an event: the time keeps accumulating
  // Two whole periods fit into 0.25 s. The reference moves on by these 0.2 s and not to the
  // present, so the remaining 0.05 s counts toward the next event.
  EXPECT_EQ(births.Due(0.25f), 2);
  EXPECT_FLOAT_EQ(births.last, 0.2f);  // the half event left carries
  EXPECT_EQ(births.Due(0.3f), 1);
  EXPECT_FLOAT_EQ(births.last, 0.3f);
  // The result can be negative, so a caller has to treat anything below 1 as no event.
  EXPECT_EQ(births.Due(0.1f), -2);  // time ran back: nothing is born, last follows
  EXPECT_FLOAT_EQ(births.last, 0.1f);
  EXPECT_EQ(births.Due(0.05f), 0);  // less than one event back: last follows too
  EXPECT_FLOAT_EQ(births.last, 0.05f);
  // At 60 frames a second an event is due every 1.33 frames. A counter that threw the rest away
  // would fire on every second frame and reach just 30.
  PerSecondCounter fast(45);  // faster than the frames: 45 a second, not 30
  int32_t born = 0;
  float at = 0;
  for (int frame = 0; frame < 60; ++frame) born += fast.Due(at += 1.0f / 60);
  EXPECT_NEAR(born, 45, 1);
  PerSecondCounter paused(30);  // a long gap is not paid back in one burst
  // The count stops at the cap, and the reference jumps to the present, so the events beyond it
  // are dropped and not spread over later calls.
  EXPECT_EQ(paused.Due(1e6f), PerSecondCounter::kMaxEventsPerCall);
  EXPECT_FLOAT_EQ(paused.last, 1e6f);
  // The rate is 50 * 0.02 = 1 event a second.
  PerSecondCounterRnd stars(50, 0.02f);  // one per second
  CrtSrand(5);
  float t = 0;
  int appeared = 0;
  // Up to 0.9 s less than one event is due, so there is nothing to randomize and the answer is
  // exactly 0.
  for (int frame = 0; frame < 9; ++frame) EXPECT_EQ(stars.DueRandom(t += 0.1f), 0);
  appeared = stars.DueRandom(1.0f);
  EXPECT_GE(appeared, 0);
  EXPECT_LE(appeared, 2);
  EXPECT_FLOAT_EQ(stars.last, 1.0f);
  stars.last = -1e30f;  // a huge pause: the count saturates, nothing overflows
  EXPECT_GE(stars.DueRandom(1.0f), 0);
}

TEST(ParamPair, RandomEdgeCases) {
  EXPECT_FLOAT_EQ(ParamPair(100, 100).Random(), 1.0f);
  // Values are hundredths, so 300 gives 3.0. An inverted range must be caught before the modulo,
  // as its width would wrap around in unsigned arithmetic.
  EXPECT_FLOAT_EQ(ParamPair(300, 100).Random(), 3.0f);  // min > max gives min
  CrtSrand(1);
  // A single draw: rand() mod 11 + 50 with the first value 41.
  EXPECT_FLOAT_EQ(ParamPair(50, 60).Random(), (41 % 11 + 50) * 0.01f);
}

TEST(ParamPair, FullUnsignedRangeAndWideRangesStayInRange) {
  CrtSrand(7);
  // A width of 0 used as a modulus would be a division by zero, so the full range needs separate
  // treatment. Its largest result is 4294967295 * 0.01, just under 4.3e7.
  ParamPair full(0, 0xFFFFFFFFu);  // max − min + 1 wraps to 0 in 32 bits
  ParamPair wide(0, 1000000);
  bool above32767 = false;
  for (int i = 0; i < 1000; ++i) {
    const float f = full.Random();
    EXPECT_GE(f, 0.0f);
    EXPECT_LE(f, 4.3e7f);
    const float w = wide.Random();
    EXPECT_LE(w, 10000.0f);
    // The C runtime's rand reaches 32767 on Windows, or 327.67 after scaling. A value above that
    // shows that a wide range isn't served by a single draw.
    above32767 |= w > 327.67f;
  }
  EXPECT_TRUE(above32767);  // the upper part of the range is reachable
}

TEST(ColorHSB, StandardConversion) {
  struct Case {
    uint32_t h, s, b;
    float r, g, bl;
  };
  // Hue is in degrees, saturation and brightness in percent. With saturation 0 the hue doesn't
  // matter and all three channels equal the brightness. A hue of 400 isn't wrapped to 40: it is
  // treated like the last sector with the fraction 400 / 60 - 6 = 0.667, which leaves blue at
  // 0.333.
  for (const Case& c : {Case{0, 100, 100, 1, 0, 0}, Case{120, 100, 100, 0, 1, 0}, Case{240, 100, 100, 0, 0, 1},
                        Case{77, 0, 40, 0.4f, 0.4f, 0.4f}, Case{60, 100, 50, 0.5f, 0.5f, 0},
                        Case{330, 100, 100, 1, 0, 0.5f}, Case{400, 100, 100, 1, 0, 1.0f - (400.0f / 60 - 6)}}) {
    SmartColorHSB color;
    color.SetHSB(c.h, c.s, c.b);
    EXPECT_NEAR(color.red, c.r, 1e-5) << c.h;
    EXPECT_NEAR(color.green, c.g, 1e-5) << c.h;
    EXPECT_NEAR(color.blue, c.bl, 1e-5) << c.h;
    EXPECT_FLOAT_EQ(color.alpha, 1.0f);
  }
}

TEST(ColorHSB, ChangingOneComponentRecomputes) {
  SmartColorHSB color;
  color.SetHSB(0, 100, 100);
  color.hue.Set(120);
  EXPECT_NEAR(color.green, 1.0f, 1e-6);
  // The copy needs its own controls on hue, saturation and brightness. If it kept those of the
  // original, changing its hue would recompute the wrong colour.
  SmartColorHSB copy(color);
  copy.hue.Set(240);
  EXPECT_NEAR(copy.blue, 1.0f, 1e-6);
  EXPECT_NEAR(color.green, 1.0f, 1e-6);  // the original is untouched
}

TEST(MediaQuad, SetCenteredCorners) {
  MediaQuad q;
  // Half the width is 2 and half the height 1, so x runs from 8 to 12 and y from 9 to 11. The
  // corners come as the pair at the smaller x first, each pair with y rising.
  q.SetCentered(4, 2, {10, 10, 0});
  EXPECT_EQ(q.corners[0].Get(), (Vec3{8, 9, 0}));
  EXPECT_EQ(q.corners[1].Get(), (Vec3{8, 11, 0}));
  EXPECT_EQ(q.corners[2].Get(), (Vec3{12, 9, 0}));
  EXPECT_EQ(q.corners[3].Get(), (Vec3{12, 11, 0}));
}

TEST(MediaRectangle, HitTestIncludesTheEdges) {
  MediaRectangle r;
  r.left.Set(10);
  r.right.Set(20);
  r.top.Set(5);
  r.bottom.Set(15);
  // Both limits belong to the rectangle on each axis, so opposite corners hit.
  EXPECT_TRUE(r.HitTest(10, 5));
  EXPECT_TRUE(r.HitTest(20, 15));
  EXPECT_FALSE(r.HitTest(20.5f, 10));
  EXPECT_FALSE(r.HitTest(15, 4));
}

TEST(MediaDirection, AxesFollowTheAngle) {
  MediaDirection d;
  d.Set(90);
  // The axes are the cosine and sine of the angle: at 90 degrees X becomes (0, 1), and Y, a
  // quarter turn further, (-1, 0).
  EXPECT_NEAR(d.AxisX().x, 0, 1e-6);
  EXPECT_NEAR(d.AxisX().y, 1, 1e-6);
  EXPECT_NEAR(d.AxisY().x, -1, 1e-6);
  MediaDirection copy(d);
  EXPECT_NEAR(copy.AxisX().y, 1, 1e-6);
  // The axes are recomputed when the angle changes. Turning the copy must update its own axes and
  // leave those of the original.
  copy.Set(0);
  EXPECT_NEAR(copy.AxisX().x, 1, 1e-6);
  EXPECT_NEAR(d.AxisX().y, 1, 1e-6);
}

TEST(MediaSector, RandomVectorStaysInsideTheSpread) {
  MediaSector s(90, 10);
  CrtSrand(3);
  for (int i = 0; i < 200; ++i) {
    const Vec3 v = s.RandomVector();
    EXPECT_NEAR(v.Length(), 1, 1e-5);
    // atan2 answers between -180 and 180 degrees, which is why 270 shows up as -90.
    const float degrees = std::atan2(v.y, v.x) * 180 / 3.14159265f;  // 360 − (90 ± 10) = 270 ± 10 → −90 ± 10
    // The tolerance is the spread of 10 degrees plus a little for float rounding.
    EXPECT_NEAR(degrees, -90, 10.001);
  }
}

// An owner with the two callback shapes the animation components use.
struct Owner {
  void OnSize(uint32_t v) { sizes.push_back(v); }
  void OnMove() { ++moves; }
  std::vector<uint32_t> sizes;
  int moves = 0;
};

TEST(Controls, ValueCallbacksRunAtOnceAppendedCallbacksDoNot) {
  Owner owner;
  MediaParamT<uint32_t> size(5);
  MediaRectangle rect;
  {
    // The holder lives in an inner block so that it goes before the parameters it watches, and the
    // changes made after the block show that its controls have left them.
    ControlHolder<Owner> holder(&owner);
    // The value callback gets the current 5 during the attach, so an owner starts with the right
    // value without reading it separately.
    holder.AttachValueCallback<uint32_t>(size, &Owner::OnSize);
    holder.AppendCallback(rect, &Owner::OnMove);
    EXPECT_EQ(owner.sizes, (std::vector<uint32_t>{5}));
    EXPECT_EQ(owner.moves, 0);
    size.Set(6);
    rect.NotifyControls(nullptr);
    EXPECT_EQ(owner.sizes, (std::vector<uint32_t>{5, 6}));
    EXPECT_EQ(owner.moves, 1);
  }
  size.Set(7);  // the holder's controls are gone
  rect.NotifyControls(nullptr);
  EXPECT_EQ(owner.sizes.size(), 2u);
  // What remains is the parameter's own undo control.
  EXPECT_EQ(size.Controls().size(), 1u);
}

TEST(Controls, HolderOwningItsOwnerDeletesIt) {
  auto* owner = new Owner();
  // Passing true hands the owner over to the holder, so the test must not delete it or use it
  // after Destroy.
  ControlHolder<Owner> holder(owner, true);
  // The holder's destructor still runs at the end of the test, so Destroy has to leave it empty or
  // the owner would be deleted twice.
  holder.Destroy();  // LeakSanitizer reports the owner otherwise
  EXPECT_EQ(holder.Size(), 0u);
}

}  // namespace
}  // namespace zv
