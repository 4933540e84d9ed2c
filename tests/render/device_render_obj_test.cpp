// Run-time objects: GUIDs and the object map, the per-frame clock through the timing
// block, the leaf clock of animated objects, resets, forwarding to the description, and
// the colour of a quad.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "document/media_params.h"
#include "render/engine_context.h"
#include "document/engine_hooks.h"
#include "render/mesh_parts.h"
#include "render/picture_view.h"
#include "render/quad_parts.h"
#include "render/render_obj.h"

namespace zv {
namespace {

// A time line with a fixed value that counts its calls.
class FixedValueLine : public MRV_Timing {
 public:
  explicit FixedValueLine(float v) { value = v; }
  float Update(float now) override {
    ++updates;
    return now;
  }
  void Reset() override { ++resets; }
  void ResolveMaster() override { ++resolves; }
  void Write(WriteContext&) const override {}
  int updates = 0, resets = 0, resolves = 0;
};

class TestDescription : public KL_ABObj_Constructor {
 public:
  MRV_RenderObj* CreateRuntimeObject() override;
  void Reset() override { ++resets; }
  int OnRuntimeNotify(MRV_RenderObj*) override { return 42; }
  int resets = 0;
};

// A leaf object: its own step/time/last clock, advanced by the local totals.
class TestObject : public KL_ABObj {
 public:
  explicit TestObject(std::unique_ptr<KL_ABObj_Constructor> clone) : KL_ABObj(std::move(clone)) {}
  void Render(KL_ABRender&) override {}
  void FrameMove(float t) override {
    totals.push_back(t);
    speed.Advance(t);
    times.push_back(speed.time);
  }
  void Notify(int32_t, int32_t) override {}
  void Refresh() override {}
  MediaSpeedParam speed;
  std::vector<float> totals, times;
};

MRV_RenderObj* TestDescription::CreateRuntimeObject() {
  return new TestObject(std::make_unique<TestDescription>(*this));
}

std::unique_ptr<TestObject> Build(const TestDescription& d) {
  return std::unique_ptr<TestObject>(static_cast<TestObject*>(const_cast<TestDescription&>(d).CreateRuntimeObject()));
}

// A run-time object that is not a scene object.
class PlainObject : public MRV_RenderObj {
 public:
  using MRV_RenderObj::MRV_RenderObj;
  void Render(KL_ABRender&) override {}
  void FrameMove(float) override {}
};

TEST(RenderObj, FreshGuidForABlankDescriptionAndMapEntries) {
  RenderObjects().Clear();
  TestDescription blank;
  auto a = Build(blank);
  EXPECT_FALSE(a->clone()->guid.IsNull());
  EXPECT_TRUE(blank.guid.IsNull()) << "the clone got the GUID";
  EXPECT_EQ(RenderObjects().Find(a->guid()), a.get());
  auto b = Build(blank);
  EXPECT_NE(a->guid(), b->guid());
  EXPECT_EQ(RenderObjects().size(), 2u);

  // Descriptions whose GUID is set keep it; the later object holds the entry, and
  // destroying either erases it.
  TestDescription named;
  named.guid = *ParseBracedGuid(u"{00000001-0002-0003-0405-060708090A0B}");
  auto first = Build(named);
  auto second = Build(named);
  EXPECT_EQ(second->guid(), named.guid);
  EXPECT_EQ(RenderObjects().Find(named.guid), second.get());
  first.reset();
  EXPECT_EQ(RenderObjects().Find(named.guid), nullptr);
  second.reset();
  EXPECT_EQ(RenderObjects().Find(named.guid), nullptr);

  a.reset();
  b.reset();
  EXPECT_EQ(RenderObjects().size(), 0u);

  // A plain run-time object leaves no dangling entry, and does not erase another's.
  TestDescription d;
  auto scene = Build(d);
  {
    PlainObject plain(scene->clone());
    EXPECT_EQ(RenderObjects().Find(scene->guid()), &plain);
  }
  EXPECT_EQ(RenderObjects().Find(scene->guid()), nullptr);
  scene.reset();
  EXPECT_EQ(RenderObjects().size(), 0u);
}

TEST(RenderObj, ClockScaledByTheTimeLineInTimeModeTwoOnly) {
  struct Case {
    int32_t timeMode;
    int32_t flags;
    float increase;  // of the local total from 10.0 s to 10.4 s of slide time, value 0.5
  };
  const Case cases[] = {{2, 0, 0.2f}, {2, kTimingFlagUnscaledClock, 0.4f}, {0, 0, 0.4f},
                        {1, 0, 0.4f}, {2, 0x1, 0.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timeMode * 100 + c.flags);
    TestDescription d;
    d.timing.time_mode.Assign(c.timeMode);
    d.timing.flags = c.flags;
    auto* line = new FixedValueLine(0.5f);
    d.timing.SetTiming(KL_SafePtr<MRV_Timing>(line));
    auto object = Build(d);
    object->Update(10.0f);
    object->Update(10.4f);
    ASSERT_EQ(object->totals.size(), 2u);
    EXPECT_NEAR(object->totals[1] - object->totals[0], c.increase, 1e-5f);
    EXPECT_EQ(line->updates, 2) << "the time line sees every update";
    EXPECT_FLOAT_EQ(object->clone()->timing.last_time, 10.4f);
  }
}

TEST(RenderObj, LeafClockStepsAtMostAFifthOfASecondTimesTheSpeed) {
  // Local totals as a leaf object sees them (a continuous time line runs at full speed).
  struct Step {
    float slide;
    float time;  // the leaf clock's total after this frame at speed 2
  };
  const Step steps[] = {{0.0f, 0.0f},  {0.1f, 0.2f},  {0.5f, 0.6f},   // 0.4 s counts as 0.2
                        {0.55f, 0.7f}, {0.3f, 0.7f},  // slide time back: the total stands
                        {0.35f, 0.8f}, {1.35f, 1.2f}};
  TestDescription d;
  auto object = Build(d);
  object->speed.Set(2);
  ASSERT_FLOAT_EQ(object->speed.Factor(), 2.0f);
  for (const Step& s : steps) object->Update(s.slide);
  ASSERT_EQ(object->times.size(), std::size(steps));
  for (size_t i = 0; i < std::size(steps); ++i) EXPECT_NEAR(object->times[i], steps[i].time, 1e-5f) << i;
}

TEST(RenderObj, LeafClockResetsLastWhenTimeRunsBack) {
  MediaSpeedParam clock;
  struct Step {
    float t, step, last;
  };
  const Step steps[] = {{1.0f, 0.2f, 1.0f}, {1.1f, 0.1f, 1.1f}, {0.5f, 0.0f, 0.5f}, {0.6f, 0.1f, 0.6f}};
  for (const Step& s : steps) {
    EXPECT_NEAR(clock.Advance(s.t), s.step, 1e-6f) << s.t;
    EXPECT_FLOAT_EQ(clock.last, s.last);
  }
  EXPECT_NEAR(clock.time, 0.4f, 1e-6f);
}

TEST(RenderObj, ResetBindAndForwarding) {
  TestDescription d;
  auto* line = new FixedValueLine(1.0f);
  d.timing.SetTiming(KL_SafePtr<MRV_Timing>(line));
  auto object = Build(d);
  object->Reset();
  EXPECT_EQ(line->resets, 1);
  EXPECT_EQ(static_cast<TestDescription*>(object->clone())->resets, 1);
  object->BindTiming();
  EXPECT_EQ(line->resolves, 1);
  EXPECT_EQ(object->NotifyDescription(), 42);
  EXPECT_EQ(object->GetKind(), 3);
  EXPECT_FALSE(object->HitTest(1, 1));
  EXPECT_FALSE(object->NeedsBackground());
  EXPECT_TRUE(object->active());
  object->SetActive(false);
  EXPECT_FALSE(object->active());
  std::vector<CoveredRect> rects;
  object->AddCoveredRect(&rects);
  EXPECT_EQ(rects.size(), 1u);
}

TEST(RenderObj, DependentTimeLineFindsItsMasterThroughTheMap) {
  InstallDocumentEngineHooks();
  TestDescription masterDescription;
  auto master = Build(masterDescription);
  TestDescription follower;
  auto* dependent = new MRV_DependedTimeLine();
  dependent->master_guid.Assign(master->guid());
  follower.timing.SetTiming(KL_SafePtr<MRV_Timing>(dependent));
  auto object = Build(follower);
  object->BindTiming();
  EXPECT_EQ(dependent->master, &master->clone()->timing);
  master.reset();
  object->BindTiming();
  EXPECT_EQ(dependent->master, nullptr) << "a master that is gone is not found";
}

TEST(RenderObj, HooksAnswerFromTheCurrentPictureView) {
  InstallDocumentEngineHooks();
  float w = -1, h = -1;
  Engine().pictureView = nullptr;
  EXPECT_FALSE(EngineHooks().picture_view_size(&w, &h));
  const Vec3 same = EngineHooks().screen_to_picture(5, 6);
  EXPECT_EQ(same.x, 5);
  EXPECT_EQ(same.y, 6);

  PictureView view;
  view.Setup({0, 0, 640, 480}, {0, 0, 320, 240}, kViewStretch);
  Engine().pictureView = &view;
  ASSERT_TRUE(EngineHooks().picture_view_size(&w, &h));
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 240);
  const Vec3 p = EngineHooks().screen_to_picture(640, 480);
  EXPECT_NEAR(p.x, 320, 1e-3f) << "the inverse view maps the screen corner to the picture's";
  EXPECT_NEAR(p.y, 240, 1e-3f);
  Engine().pictureView = nullptr;
}

TEST(RenderObj, QuadColourFromColourTransparencyAndFactor) {
  DX_V::PCT quad[4] = {};
  SetQuadColor(quad, 0x000080FF, 255, 0.5f);  // red 255, green 128, blue 0
  for (const DX_V::PCT& v : quad) EXPECT_EQ(v.color, 0x80FF8000u);
}

}  // namespace
}  // namespace zv
