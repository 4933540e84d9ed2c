// The clock: its hands' angles for given local times, where the hands and the dial stand,
// an unreadable time, the rectangle kept at centre +- size / 2, and its copies.
#include <gtest/gtest.h>

#include "objects/meshes/core/clock.h"
#include "objects/meshes/core/clock_hands.h"
#include "mesh_test_support.h"
#include "objects/view_size_scope.h"

namespace zv::test {
namespace {

// The time source is a plain function pointer and cannot carry state, so the time it reports and
// whether it succeeds live in globals that tests change between updates.
LocalClockTime g_time;
bool g_time_readable = true;
bool FixedTime(LocalClockTime* out) {
  // A failed reading leaves the output untouched.
  if (!g_time_readable) return false;
  *out = g_time;
  return true;
}

class ClockTest : public ::testing::Test {
 protected:
  // The globals outlive a test, so they are reset here; otherwise an unreadable time set by one
  // test would leak into the next.
  ClockTest() : view_(800, 600) {
    g_time = {3, 0, 0};
    g_time_readable = true;
    SetLocalTimeSource(&FixedTime);
  }
  // Takes FixedTime out again, so that later tests outside this fixture do not run on g_time.
  ~ClockTest() override { SetLocalTimeSource(nullptr); }

  ScopedViewSize view_;
};

TEST(ClockHands, AnglesForGivenTimes) {
  // The hour hand moves 30 degrees an hour plus half a degree a minute and ignores seconds:
  // 12:15:30 gives 7.5, not 7.75. The minute hand does count them: 15.5 x 6 = 93. Hours wrap at
  // 12, so 15:45 is 3.75 x 30 = 112.5.
  struct Case {
    LocalClockTime time;
    float hour, minute;
  } cases[] = {
      {{3, 30, 0}, 105, 180},
      {{0, 0, 0}, 0, 0},
      {{12, 15, 30}, 7.5f, 93},
      {{15, 45, 0}, 112.5f, 270},
      {{23, 59, 59}, 359.5f, (59.0f / 60 + 59) * 6},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(ZO_ClockArrow::Angle(ZO_ClockArrow::kHour, c.time), c.hour) << c.time.hours << ":" << c.time.minutes;
    EXPECT_FLOAT_EQ(ZO_ClockArrow::Angle(ZO_ClockArrow::kMinute, c.time), c.minute)
        << c.time.hours << ":" << c.time.minutes;
  }
}

TEST_F(ClockTest, HandsPointAtTheTimeFromTheCentre) {
  KL_ClockConstructor clock;
  // extra1 and extra2 are the x and y of the rectangle's centre. They are set before the tree is
  // built, so the first update already uses them.
  clock.clock_rect.extra1.Assign(400);
  clock.clock_rect.extra2.Assign(300);
  std::unique_ptr<FrameTree> tree = clock.BuildTree();
  ASSERT_EQ(tree->size(), 3u);
  tree->root().Update(nullptr);
  // The mesh's plate is 150 across in x and z; at size 400 a unit is 4 pixels.
  const Vec3 tip{0, 0, 50};
  EXPECT_TRUE(PointNear(TransformCoord({0, 0, 0}, tree->root().world), {400, 300, 0}));
  EXPECT_TRUE(PointNear(TransformCoord({50, 0, 0}, tree->root().world), {600, 300, 0}));
  EXPECT_TRUE(PointNear(TransformCoord({0, 0, 50}, tree->root().world), {400, 100, 0})) << "the plate's +z is up";
  // 3:00: the hour hand points right, the minute hand up.
  EXPECT_TRUE(PointNear(TransformCoord(tip, tree->node(1).world), {500, 300, 0}));
  // The same point at 50 units lands 200 pixels out on the plate, 100 on the hour hand and 128 on
  // the minute hand, so the hands are scaled to 0.5 and 0.64 of the dial.
  EXPECT_TRUE(PointNear(TransformCoord(tip, tree->node(2).world), {400, 300 - 128, 0}));

  // 6.75 x 30 = 202.5 degrees for the hour hand and 45 x 6 = 270 for the minute hand.
  g_time = {6, 45, 0};
  tree->root().Update(nullptr);
  // Hour hand at 202.5 degrees: down and a little to the left.
  const Vec3 hour = TransformCoord(tip, tree->node(1).world);
  // Angles run clockwise from up and y grows downwards, so a tip is at x + sin and y - cos: about
  // (361.7, 392.4) here.
  EXPECT_NEAR(hour.x, 400 + 100 * std::sin(DegreesToRadians(202.5f)), 1e-3f);
  EXPECT_NEAR(hour.y, 300 - 100 * std::cos(DegreesToRadians(202.5f)), 1e-3f);
  EXPECT_TRUE(PointNear(TransformCoord(tip, tree->node(2).world), {400 - 128, 300, 0})) << "minute hand at nine";
}

// The node applies its parent after its controller: a world left unchanged would be taken
// through the dial a second time.
TEST_F(ClockTest, AnUnreadableTimeKeepsTheLastAngle) {
  KL_ClockConstructor clock;
  clock.clock_rect.extra1.Assign(400);
  clock.clock_rect.extra2.Assign(300);
  std::unique_ptr<FrameTree> tree = clock.BuildTree();
  tree->root().Update(nullptr);
  // A copy, not a reference, since the updates below rewrite the node's world.
  const Matrix shown = tree->node(1).world;
  g_time_readable = false;
  // The controller has to write the world afresh from the last known angle even when the reading
  // fails. Two updates show that nothing accumulates over repeated failures.
  tree->root().Update(nullptr);
  tree->root().Update(nullptr);
  EXPECT_TRUE(MatrixNear(tree->node(1).world, shown));
}

TEST_F(ClockTest, SizeKeepsTheCentreAndSetsTheEdges) {
  KL_ClockConstructor clock;
  clock.clock_rect.extra1.Assign(400);
  clock.clock_rect.extra2.Assign(300);
  std::unique_ptr<FrameTree> tree = clock.BuildTree();
  // At size 400 the edges lie 200 from the centre (400, 300) on each side.
  EXPECT_EQ(clock.clock_rect.left.Get(), 200);
  EXPECT_EQ(clock.clock_rect.right.Get(), 600);
  EXPECT_EQ(clock.clock_rect.top.Get(), 100);
  EXPECT_EQ(clock.clock_rect.bottom.Get(), 500);
  EXPECT_EQ(clock.clock_rect.left.Undo().Last(), 200) << "the edge's undo record follows";

  // An odd size shows the rounding: 101 / 2 is cut to 50, so the edges are 100 apart, not 101.
  clock.size.Set(101);
  EXPECT_EQ(clock.clock_rect.left.Get(), 350) << "whole halves";
  EXPECT_EQ(clock.clock_rect.right.Get(), 450);
  EXPECT_EQ(clock.clock_rect.bottom.Get(), 350);
  tree->root().Update(nullptr);
  // The drawn dial keeps the exact size: 50 units x 1.01 = 50.5 pixels, half a pixel beyond the
  // whole-number edge.
  EXPECT_TRUE(PointNear(TransformCoord({50, 0, 0}, tree->root().world), {400 + 50.5f, 300, 0}));

  // The quad is built from the rounded edges. Corner 0 is bottom left and corner 3 top right.
  const ScreenQuad q = clock.GetViewRect();
  EXPECT_EQ(q.c[0].x, 350.0f);
  EXPECT_EQ(q.c[0].y, 350.0f);
  EXPECT_EQ(q.c[3].x, 450.0f);
  EXPECT_EQ(q.c[3].y, 250.0f);

  // Moving the rectangle's centre moves the clock and its edges.
  clock.clock_rect.extra1.Assign(100);
  // The edges are read after this notification: 100 - 50 = 50 for the left one, with the size
  // still 101.
  clock.clock_rect.NotifyControls(nullptr);
  EXPECT_EQ(clock.clock_rect.left.Get(), 50);
  tree->root().Update(nullptr);
  EXPECT_TRUE(PointNear(TransformCoord({0, 0, 0}, tree->root().world), {100, 300, 0}));
}

TEST_F(ClockTest, CopiesStandAtOnePlaceAndTheOldestGoFirst) {
  KL_ClockConstructor clock;
  clock.clock_rect.extra1.Assign(400);
  clock.clock_rect.extra2.Assign(300);
  // Declared after the clock it refers to, so it is destroyed first.
  MeshObjectCopies copies(clock);
  ASSERT_EQ(copies.slots().size(), 2u);
  EXPECT_TRUE(copies.slots()[0].transparent);
  EXPECT_TRUE(copies.slots()[1].transparent);
  EXPECT_EQ(copies.slots()[0].texture, &clock.texture);
  EXPECT_EQ(copies.slots()[1].texture, &clock.hands_texture);
  EXPECT_EQ(copies.slots()[1].mesh, &clock.mesh) << "the hands are the dial's mesh";
  ASSERT_EQ(copies.trees().size(), 1u);

  clock.count.Set(3);
  // Setting the count changes the trees at once, without waiting for a frame.
  ASSERT_EQ(copies.trees().size(), 3u);
  copies.FrameMove(0.1f);
  for (const auto& tree : copies.trees())
    EXPECT_TRUE(MatrixNear(tree->root().world, copies.trees().front()->root().world)) << "all at the same place";
  // Each tree adds its dial to the first slot and its two hands to the second: 3 and 6 for three
  // copies.
  EXPECT_EQ(copies.slots()[0].drawList.size(), 3u);
  EXPECT_EQ(copies.slots()[1].drawList.size(), 6u);

  // Trees are held by pointer, so this address stays valid while older ones are removed from the
  // front.
  const FrameTree* newest = copies.trees().back().get();
  clock.count.Set(1);
  ASSERT_EQ(copies.trees().size(), 1u);
  EXPECT_EQ(copies.trees().front().get(), newest);
  // The draw lists hold raw node pointers, so they must be rebuilt when trees go; an entry left
  // from a removed copy would dangle. The hour hand comes before the minute hand.
  EXPECT_EQ(copies.slots()[1].drawList, (std::vector<const KL_Frame*>{&newest->node(1), &newest->node(2)}));
  EXPECT_EQ(copies.slots()[0].drawList, (std::vector<const KL_Frame*>{&newest->node(0)}));
}

TEST_F(ClockTest, ANewDialTextureIsTakenAgain) {
  KL_ClockConstructor clock;
  MeshObjectCopies copies(clock);
  // Loads are compared with their starting counts, so the test does not depend on how many times
  // setting up took a texture.
  const uint32_t dial = copies.slots()[0].loads, hands = copies.slots()[1].loads;
  clock.SetField("texture", "dial.png|1004");
  EXPECT_EQ(copies.slots()[0].loads, dial + 1);
  EXPECT_EQ(copies.slots()[1].loads, hands);

  // Clone hands over ownership, taken by the unique_ptr. It is declared before the copies built on
  // it and so outlives them.
  std::unique_ptr<KL_3D_Obj_Ctrl> copy(clock.Clone());
  MeshObjectCopies copied(*copy);
  const uint32_t before = copied.slots()[0].loads;
  copy->SetField("texture", "other.png|1005");
  EXPECT_EQ(copied.slots()[0].loads, before + 1) << "a copy listens to its own dial link";
  // Still one above the start: changing the clone's texture must not reload the original's dial.
  EXPECT_EQ(copies.slots()[0].loads, dial + 1);
}

}  // namespace
}  // namespace zv::test
