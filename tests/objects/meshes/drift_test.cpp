// The drift of the scattered objects and the falling leaf: the direction of each angle,
// the step and its sway, coming back in at the opposite edge, the jitter's turns, the
// leaf's size, tumbling and a mesh without extent; the copies of the run-time half.
#include <gtest/gtest.h>

#include <cmath>

#include "document/crt_random.h"
#include "objects/meshes/core/drift_anim.h"
#include "objects/meshes/core/mesh_obj_ctrl.h"
#include "objects/meshes/core/scattered_objects.h"
#include "mesh_test_support.h"
#include "objects/view_size_scope.h"

namespace zv::test {
namespace {

float Unit(CrtRandom& r) { return static_cast<float>(r.Next()) / 32767.0f; }

class DriftTest : public ::testing::Test {
 protected:
  DriftTest() : view_(800, 600) { DriftTime() = 0; }

  // One step of `item` to drift time t.
  static void StepTo(KL_SreamAnim& item, float t) {
    DriftTime() = t;
    KL_Frame node;
    item.Apply(node);
  }

  ScopedViewSize view_;
  DriftParams drift_;
};

TEST_F(DriftTest, StartsAtARandomPointOfTheView) {
  CrtSrand(3);
  CrtRandom expected(3);
  const float r1 = Unit(expected), r2 = Unit(expected), r3 = Unit(expected), r4 = Unit(expected);
  KL_SreamAnim item(drift_);
  EXPECT_FLOAT_EQ(item.x(), r1 * 800);
  EXPECT_FLOAT_EQ(item.y(), r2 * 600);
  EXPECT_FLOAT_EQ(item.jitter, r3 * 2 - 1);
  EXPECT_FLOAT_EQ(item.speed_factor, r4 * 0.06f + 0.07f);
}

TEST_F(DriftTest, EachAngleDriftsItsWay) {
  struct Case {
    uint32_t angle;
    float dx, dy;
  } cases[] = {{0, 1, 0}, {90, 0, -1}, {180, -1, 0}, {270, 0, 1}, {450, 0, -1}};
  for (const Case& c : cases) {
    drift_.SetAngle(c.angle);
    drift_.sway.Set(40);  // no sway without jitter
    KL_SreamAnim item(drift_);
    item.position = Matrix::Translation(400, 300, 0);
    item.jitter = 0;
    item.speed_factor = 0.1f;
    item.last = 0;
    StepTo(item, 0.1f);
    // d = speed 50 x 0.1 x step 0.1 x 50 = 25 pixels.
    EXPECT_NEAR(item.x(), 400 + 25 * c.dx, 1e-3f) << c.angle;
    EXPECT_NEAR(item.y(), 300 + 25 * c.dy, 1e-3f) << c.angle;
  }
}

TEST_F(DriftTest, SwayLeansAcrossTheDirection) {
  drift_.SetAngle(0);
  drift_.sway.Set(50);
  KL_SreamAnim item(drift_);
  item.position = Matrix::Translation(400, 300, 0);
  item.jitter = 0.5f;
  item.speed_factor = 0.1f;
  StepTo(item, 0.1f);
  // e = 50 x 0.02 x 0.5 = 0.5 along B = (0, -1).
  EXPECT_NEAR(item.x(), 425, 1e-3f);
  EXPECT_NEAR(item.y(), 300 - 12.5f, 1e-3f);
  // A gap of a second counts as 0.2 s; a time that runs back moves it forward too.
  StepTo(item, 1.1f);
  EXPECT_NEAR(item.x(), 425 + 50, 1e-3f);
  StepTo(item, 1.0f);
  EXPECT_NEAR(item.x(), 425 + 50 + 25, 1e-3f);
}

TEST_F(DriftTest, ALeavingCopyComesBackAtTheOppositeEdge) {
  drift_.size.Set(40);  // g = 20
  struct Case {
    uint32_t angle;
    float x, y;         // where it is
    bool alongX;        // the random place is along the top or bottom edge
    float keptX, keptY; // the coordinate it comes back at
  } cases[] = {
      {270, 100, 621, true, 0, -20},    // past the bottom, going down: in at the top
      {90, 100, -21, true, 0, 620},     // past the top, going up: in at the bottom
      {0, 821, 100, false, -20, 0},     // past the right, going right: in at the left
      {180, -21, 100, false, 820, 0},   // past the left, going left: in at the right
  };
  for (const Case& c : cases) {
    drift_.SetAngle(c.angle);
    KL_SreamAnim item(drift_);
    item.position = Matrix::Translation(c.x, c.y, 0);
    item.jitter = 0;
    DriftTime() = 0;
    item.last = 0;
    CrtSrand(21);
    CrtRandom expected(21);
    const float r = Unit(expected);
    StepTo(item, 0.05f);
    if (c.alongX) {
      EXPECT_FLOAT_EQ(item.x(), r * 800) << c.angle;
      EXPECT_FLOAT_EQ(item.y(), c.keptY) << c.angle;
    } else {
      EXPECT_FLOAT_EQ(item.x(), c.keptX) << c.angle;
      EXPECT_FLOAT_EQ(item.y(), r * 600) << c.angle;
    }
  }
}

TEST_F(DriftTest, TurnRateZeroNeverChangesTheJitter) {
  drift_.turn_rate.Set(0);
  KL_SreamAnim item(drift_);
  const float jitter = item.jitter;
  for (int i = 1; i <= 500; ++i) StepTo(item, 0.1f * static_cast<float>(i));
  EXPECT_EQ(item.jitter, jitter);
  EXPECT_EQ(item.last_change, 0.0f);
}

// The jitter turns once speed x (t - last change) x 0.1 passes 100 / turn rate, a float
// division: at turn rate 30 and speed 50 that is after 0.667 s, not after 0.6 s.
TEST_F(DriftTest, TurnRateIsAFloatDivision) {
  drift_.turn_rate.Set(30);
  KL_SreamAnim item(drift_);
  StepTo(item, 0.65f);
  EXPECT_EQ(item.last_change, 0.0f);
  StepTo(item, 0.7f);
  EXPECT_EQ(item.last_change, 0.7f);
}

TEST_F(DriftTest, JitterChangesOnOddDraws) {
  drift_.turn_rate.Set(1000);  // after 0.02 s at speed 50
  KL_SreamAnim item(drift_);
  item.jitter = 0.25f;
  uint32_t odd = 1, even = 1;
  while (CrtRandom(odd).Next() % 2 == 0) ++odd;
  while (CrtRandom(even).Next() % 2 == 1) ++even;
  CrtSrand(even);
  StepTo(item, 0.1f);
  EXPECT_EQ(item.last_change, 0.1f);
  EXPECT_EQ(item.jitter, 0.25f);
  CrtSrand(odd);
  CrtRandom expected(odd);
  expected.Next();
  const float r = Unit(expected);
  StepTo(item, 0.2f);
  EXPECT_FLOAT_EQ(item.jitter, r * 2 - 1);
}

TEST_F(DriftTest, LeafSizeScalesItsSphere) {
  struct Case {
    uint32_t size;
    float radius;
    float scale;
  } cases[] = {{0, 5, 0}, {40, 5, 4}, {100, 25, 2}, {40, 0, 0}};
  for (const Case& c : cases) {
    drift_.size.Set(c.size);
    KL_LeafFallAnim leaf(drift_);
    KL_Frame node;
    node.radius = c.radius;
    DriftTime() = 0.02f;
    leaf.Apply(node);
    // Whatever the turns, the scale is the length of each row of the matrix.
    for (int row = 0; row < 3; ++row) {
      const float len = Length({node.world.m[row][0], node.world.m[row][1], node.world.m[row][2]});
      EXPECT_NEAR(len, c.scale, 1e-4f) << "size " << c.size << " radius " << c.radius;
    }
    for (const auto& row : node.world.m)
      for (float v : row) EXPECT_TRUE(std::isfinite(v)) << "radius " << c.radius;
  }
}

TEST_F(DriftTest, LeafTumblesAtItsRatesAndSwaysWithTheSway) {
  drift_.size.Set(20);
  drift_.spin.Set(50);
  drift_.sway.Set(0);
  CrtSrand(8);
  CrtRandom expected(8);
  for (int i = 0; i < 4; ++i) expected.Next();  // the drift item's four draws
  float rates[3];
  for (float& rate : rates) {
    const float r = Unit(expected);
    rate = (7 + 3 * r) * (expected.Next() % 2 == 1 ? -1.0f : 1.0f);
  }
  KL_LeafFallAnim leaf(drift_);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(leaf.tumble_rate[i], rates[i]);
    EXPECT_FLOAT_EQ(leaf.tumble[i], rates[i]);
  }
  for (int i = 0; i < 2; ++i) {
    const float r = std::fabs(leaf.swing_rate[i]);
    EXPECT_TRUE(r == 0 || (r >= 3 && r <= 7)) << r;
  }
  const float swing0 = leaf.swing[0];
  KL_Frame node;
  node.radius = 10;
  DriftTime() = 0.1f;
  leaf.Apply(node);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(leaf.tumble[i], rates[i] + rates[i] * 0.1f * 50 * 0.4f);
  EXPECT_EQ(leaf.swing[0], swing0) << "no sway, no swing";

  // The world: local, then the scale, the turns, the swing about a point 50 pixels off, and
  // the place.
  const Matrix want = node.local * UniformScaling(1) * RotationXDegrees(leaf.tumble[0]) *
                      RotationZDegrees(leaf.tumble[2]) * RotationYDegrees(leaf.tumble[1]) *
                      (Matrix::Translation(0, 0, 50) * RotationYDegrees(leaf.swing[0])) *
                      RotationXDegrees(leaf.swing[1]) * leaf.position;
  EXPECT_TRUE(MatrixNear(node.world, want));
}

TEST_F(DriftTest, ScatteredCopiesCentreOnTheSphereAndAreBounded) {
  KL_3D_in_2D_array_Constructor leaves;
  leaves.count.Set(5);
  leaves.drift.size.Set(30);
  ScatteredCopies copies(leaves);
  copies.MakeCopies(10, {1, 2, 3});
  ASSERT_EQ(copies.size(), 5u);
  ASSERT_EQ(copies.root().children().size(), 5u);
  for (const KL_Frame* copy : copies.root().children()) {
    EXPECT_EQ(copy->radius, 10.0f);
    EXPECT_TRUE(MatrixNear(copy->local, Matrix::Translation(-1, -2, -3)));
    EXPECT_NE(dynamic_cast<KL_LeafFallAnim*>(copy->controller()), nullptr);
  }
  copies.FrameMove(0.5f);
  EXPECT_EQ(DriftTime(), 0.5f);
  for (const KL_Frame* copy : copies.root().children()) {
    // The sphere's centre lands at the drift position.
    const auto* leaf = static_cast<const KL_LeafFallAnim*>(copy->controller());
    const Vec3 c = TransformCoord({1, 2, 3}, copy->world);
    const Vec3 p = Translation(leaf->position);
    EXPECT_LE(Length(c - p), 50 + 1e-3f) << "within the swing's reach of its place";
  }

  leaves.count.Set(0);
  ScatteredCopies none(leaves);
  none.MakeCopies(10, {});
  EXPECT_EQ(none.size(), 0u);

  leaves.count.Set(4000000000u);
  ScatteredCopies many(leaves);
  many.MakeCopies(1, {});
  EXPECT_EQ(many.size(), kMaxMeshCopies) << "a stored count does not size the copies past the bound";
}

}  // namespace
}  // namespace zv::test
