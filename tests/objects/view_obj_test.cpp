// The view-object level: its rectangle kept across resolutions, its clock, random points
// inside it and its stored record at every version.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "document/class_table.h"
#include "document/crt_random.h"
#include "document/document_writer.h"
#include "document/resource_buffer.h"
#include "objects/core/view_obj_ctrl.h"
#include "view_size_scope.h"

namespace zv::test {
namespace {

// Gives the view level the one override it needs to be created in a test. No runtime object is
// used here, so null will do.
struct ViewProbe : KL_ViewObjCtrl {
  MRV_RenderObj* CreateRuntimeObject() override { return nullptr; }
};

// The view has to be set before the probe is built, because the pixel edges are worked out from
// the fractions and the view size at that moment. A point inside the rectangle still does not hit:
// this level answers no hit test.
TEST(ViewObject, DefaultCoversTheWholeView) {
  ScopedViewSize view(800, 600);
  ViewProbe probe;
  EXPECT_EQ(probe.left_fraction, 0.0f);
  EXPECT_EQ(probe.right_fraction, 1.0f);
  EXPECT_EQ(probe.top_fraction, 0.0f);
  EXPECT_EQ(probe.bottom_fraction, 1.0f);
  EXPECT_EQ(probe.pixel_rect.left.Get(), 0);
  EXPECT_EQ(probe.pixel_rect.right.Get(), 800);
  EXPECT_EQ(probe.pixel_rect.top.Get(), 0);
  EXPECT_EQ(probe.pixel_rect.bottom.Get(), 600);
  EXPECT_EQ(probe.speed.Get(), 50u);
  EXPECT_FALSE(probe.view_flag);
  EXPECT_FALSE(probe.HitTest(10, 10));
}

// Setting a pixel edge updates its fraction at once: 400 / 800 = 0.5 and 150 / 600 = 0.25. The
// fractions are what lasts across a change of resolution.
TEST(ViewObject, EditedEdgeIsKeptAcrossResolutions) {
  ScopedViewSize view(800, 600);
  ViewProbe probe;
  probe.pixel_rect.right.Set(400);
  probe.pixel_rect.top.Set(150);
  EXPECT_FLOAT_EQ(probe.right_fraction, 0.5f);
  EXPECT_FLOAT_EQ(probe.top_fraction, 0.25f);

  view.Resize(1024, 768);
  // Copying works the pixels out again for the new view: 0.5 x 1024 = 512 and 0.25 x 768 = 192.
  // The untouched bottom edge follows from its fraction of 1.
  ViewProbe copy(probe);
  EXPECT_EQ(copy.pixel_rect.right.Get(), 512);
  EXPECT_EQ(copy.pixel_rect.top.Get(), 192);
  EXPECT_EQ(copy.pixel_rect.bottom.Get(), 768);
  EXPECT_FLOAT_EQ(copy.GetRightPixels(), 512.0f);
  EXPECT_FLOAT_EQ(copy.GetTopPixels(), 192.0f);
}

// The order is bottom left, top left, bottom right, top right, as a triangle strip needs. The
// fractions are assigned directly, so the corners must come from them and the view size: 0.6 x
// 1000 = 600, 0.8 x 500 = 400.
TEST(ViewObject, ViewRectCornersInStripOrder) {
  ScopedViewSize view(1000, 500);
  ViewProbe probe;
  probe.left_fraction = 0.1f;
  probe.right_fraction = 0.6f;
  probe.top_fraction = 0.2f;
  probe.bottom_fraction = 0.8f;
  const ScreenQuad q = probe.GetViewRect();
  const float expected[4][2] = {{100, 400}, {100, 100}, {600, 400}, {600, 100}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(q.c[i].x, expected[i][0]) << i;
    EXPECT_FLOAT_EQ(q.c[i].y, expected[i][1]) << i;
  }
}

// Expected results of two successive AdvanceTime calls. The step is scaled by speed / 50, while
// the raw step is the elapsed time without that scaling.
struct ClockCase {
  const char* name;
  uint32_t speed;
  float first, second;  // the two times handed to AdvanceTime
  float step, raw;      // expected after the second
};
// Lets the test framework print a case by its name instead of dumping its bytes.
std::ostream& operator<<(std::ostream& os, const ClockCase& c) { return os << c.name; }

class ViewClock : public ::testing::TestWithParam<ClockCase> {};

// The total is sampled between the calls because the first one may already add to it. The last
// time must equal the second argument exactly, even after a capped or backward step, so that a
// long gap is not caught up later.
TEST_P(ViewClock, StepsByTheRule) {
  const ClockCase& c = GetParam();
  ViewProbe probe;
  probe.speed.Set(c.speed);
  probe.AdvanceTime(c.first);
  const float before = probe.total_time;
  probe.AdvanceTime(c.second);
  EXPECT_NEAR(probe.time_step, c.step, 1e-6f);
  EXPECT_NEAR(probe.total_time - before, c.step, 1e-6f);
  EXPECT_NEAR(probe.raw_step, c.raw, 1e-6f);
  EXPECT_EQ(probe.last_time, c.second);
}

// The two steps have separate caps: a gap of 3 s gives a step of 0.2 but a raw step of 0.1. Going
// back from 2.0 to 1.95 counts as 0.05 forward, and speed 0 stops the step while the raw one still
// runs.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewClock,
    ::testing::Values(ClockCase{"RealTime", 50, 1.0f, 1.05f, 0.05f, 0.05f},
                      ClockCase{"BackwardsStillForward", 50, 2.0f, 1.95f, 0.05f, 0.05f},
                      ClockCase{"GapCappedAtAFifth", 50, 1.0f, 4.0f, 0.2f, 0.1f},
                      ClockCase{"SpeedZeroStops", 0, 1.0f, 1.1f, 0.0f, 0.1f},
                      ClockCase{"SpeedHundredDoubles", 100, 1.0f, 1.1f, 0.2f, 0.1f}),
    [](const auto& info) { return std::string(info.param.name); });

// The last time is cleared too, so the next step is measured from 0 again and not from 0.6.
TEST(ViewObject, ResetRestartsTheClock) {
  ViewProbe probe;
  probe.AdvanceTime(0.5f);
  probe.AdvanceTime(0.6f);
  probe.Reset();
  EXPECT_EQ(probe.time_step, 0.0f);
  EXPECT_EQ(probe.total_time, 0.0f);
  EXPECT_EQ(probe.raw_step, 0.0f);
  EXPECT_EQ(probe.last_time, 0.0f);
}

// Settings travel with a copy, running state does not: the copy starts its clock at 0 whatever the
// source had reached.
TEST(ViewObject, CopyRestartsTheClockAndKeepsTheLook) {
  ScopedViewSize view(800, 600);
  ViewProbe probe;
  probe.speed.Set(80);
  probe.view_flag = true;
  probe.AdvanceTime(0.1f);
  ViewProbe copy(probe);
  EXPECT_EQ(copy.speed.Get(), 80u);
  EXPECT_TRUE(copy.view_flag);
  EXPECT_EQ(copy.total_time, 0.0f);
  EXPECT_EQ(copy.last_time, 0.0f);
}

// Each point takes two random numbers, x first and then y, and maps them onto the rectangle, here
// x 200 to 600 and y 300 to 600. RandomPointInside first draws the edges in by its margins, to 220
// to 580 and 310 to 590. A further draw or a swapped order would change the pictures that a given
// seed produces.
TEST(ViewObject, RandomPointsFollowTheFormula) {
  ScopedViewSize view(800, 600);
  ViewProbe probe;
  probe.left_fraction = 0.25f;
  probe.right_fraction = 0.75f;
  probe.top_fraction = 0.5f;
  probe.bottom_fraction = 1.0f;

  // The shared generator and the local one start from the same seed, so the local one foretells
  // the numbers the probe will draw.
  CrtSrand(7);
  CrtRandom expected(7);
  const float r1 = expected.Next() / 32767.0f, r2 = expected.Next() / 32767.0f;
  const Vec3 p = probe.RandomPoint();
  EXPECT_FLOAT_EQ(p.x, r1 * (600.0f - 200.0f) + 200.0f);
  EXPECT_FLOAT_EQ(p.y, r2 * (600.0f - 300.0f) + 300.0f);
  EXPECT_EQ(p.z, 0.0f);

  const float r3 = expected.Next() / 32767.0f, r4 = expected.Next() / 32767.0f;
  const Vec3 q = probe.RandomPointInside(20, 10);
  EXPECT_FLOAT_EQ(q.x, r3 * (580.0f - 220.0f) + 220.0f);
  EXPECT_FLOAT_EQ(q.y, r4 * (590.0f - 310.0f) + 310.0f);
}

// The bounds are inclusive because a draw can be exactly 0 or 32767, which lands on an edge. In
// pixels the rectangle is 64 to 192 by 288 to 432, and margins of 8 and 4 narrow it.
TEST(ViewObject, RandomPointsStayInside) {
  ScopedViewSize view(640, 480);
  ViewProbe probe;
  probe.left_fraction = 0.1f;
  probe.right_fraction = 0.3f;
  probe.top_fraction = 0.6f;
  probe.bottom_fraction = 0.9f;
  CrtSrand(1);
  for (int i = 0; i < 500; ++i) {
    const Vec3 p = probe.RandomPoint();
    ASSERT_GE(p.x, 64.0f);
    ASSERT_LE(p.x, 192.0f);
    ASSERT_GE(p.y, 288.0f);
    ASSERT_LE(p.y, 432.0f);
    const Vec3 q = probe.RandomPointInside(8, 4);
    ASSERT_GE(q.x, 72.0f);
    ASSERT_LE(q.x, 184.0f);
    ASSERT_GE(q.y, 292.0f);
    ASSERT_LE(q.y, 428.0f);
  }
}

// Without a view (a tool, or a description built before any picture is fitted) the
// fractions are not divided by a zero size.
TEST(ViewObject, NoViewKeepsTheFractions) {
  ViewProbe probe;
  probe.right_fraction = 0.5f;
  ViewProbe copy(probe);
  EXPECT_EQ(copy.left_fraction, 0.0f);
  EXPECT_EQ(copy.right_fraction, 0.5f);
  EXPECT_EQ(copy.bottom_fraction, 1.0f);
  // Without a view size there is nothing to relate 10 pixels to, so the edit leaves the fraction
  // as it was.
  copy.pixel_rect.top.Set(10);
  EXPECT_EQ(copy.top_fraction, 0.0f);
}

// Writes a view record by hand: six rectangle values, four fractions, the flag, the speed from
// version 2 on, then the parent level. The fractions do not agree with the rectangle on purpose:
// the reader has to take both as stored. They are exact in binary, so they can be compared for
// equality.
void WriteView(DocumentWriter& w, int32_t version) {
  w.WriteLevel(u"KL_ViewObjCtrl", version);
  for (int32_t v : {10, 20, 30, 40, 5, 6}) w.WriteParamValue(v);
  for (float f : {0.125f, 0.75f, 0.25f, 0.875f}) w.WriteFloat(f);
  w.WriteBool(true);
  if (version >= 2) w.WriteUInt(90);
  // The scene-object level as the current writer stores it.
  ViewProbe scene;
  scene.name = u"view";
  WriteContext ctx = w.Context();
  // Qualified so that just the parent level is written; the view level already stands in the
  // record in the version asked for.
  scene.KL_ABObj_Constructor::WriteLevel(ctx);
}

class ViewRecord : public ::testing::TestWithParam<int32_t> {};

// The level header must be consumed before the body, and the version it yields tells Read which
// fields to expect. Version 1 has no speed, so the default of 50 stays. Nothing may remain in the
// buffer, or a level following this one would be read out of step.
TEST_P(ViewRecord, ReadsEveryVersion) {
  RegisterDocumentClasses();
  DocumentWriter w;
  WriteView(w, GetParam());
  const std::vector<uint8_t> bytes = w.Take();
  ResourceBuffer buffer(bytes.data(), bytes.size());
  KL_IOF_R<ResourceBuffer> archive(&buffer);
  ReadContext ctx{&archive};
  ViewProbe probe;
  ASSERT_TRUE(probe.KL_ViewObjCtrl::Read(ctx, ReadLevelVersion(ctx)));
  EXPECT_EQ(buffer.Remaining(), 0u);
  EXPECT_EQ(probe.pixel_rect.left.Get(), 10);
  EXPECT_EQ(probe.pixel_rect.bottom.Get(), 40);
  EXPECT_EQ(probe.pixel_rect.extra2.Get(), 6);
  EXPECT_EQ(probe.left_fraction, 0.125f);
  EXPECT_EQ(probe.bottom_fraction, 0.875f);
  EXPECT_TRUE(probe.view_flag);
  EXPECT_EQ(probe.speed.Get(), GetParam() >= 2 ? 90u : 50u);
  EXPECT_EQ(probe.name, u"view");
}

INSTANTIATE_TEST_SUITE_P(Versions, ViewRecord, ::testing::Values(1, 2),
                         [](const auto& info) { return std::string("V").append(std::to_string(info.param)); });

// Uses version 2 because the writer stores the current layout; a version 1 record would come back
// longer by its speed.
TEST(ViewObject, CurrentRecordIsWrittenBackByteForByte) {
  RegisterDocumentClasses();
  DocumentWriter w;
  WriteView(w, 2);
  const std::vector<uint8_t> bytes = w.Take();
  ResourceBuffer buffer(bytes.data(), bytes.size());
  KL_IOF_R<ResourceBuffer> archive(&buffer);
  ReadContext ctx{&archive};
  ViewProbe probe;
  ASSERT_TRUE(probe.KL_ViewObjCtrl::Read(ctx, ReadLevelVersion(ctx)));

  DocumentWriter again;
  WriteContext out = again.Context();
  probe.KL_ViewObjCtrl::WriteLevel(out);
  EXPECT_EQ(again.Take(), bytes);
}

}  // namespace
}  // namespace zv::test
