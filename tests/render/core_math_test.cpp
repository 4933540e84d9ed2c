// Matrices, transform nodes and direction helpers, checked against hand-worked values in
// the row-vector convention (p x M, A x B applies A first).
#include <gtest/gtest.h>

#include <cmath>

#include "document/crt_random.h"
#include "render/core/matrix.h"
#include "render/core/screen_quad.h"
#include "render/core/transform_node.h"

namespace zv {
namespace {

// Pushes known points through matrices, frame nodes and direction helpers and compares the results
// with values worked by hand. ExpectNear compares component by component, with a tolerance that
// absorbs float rounding. The random helpers draw from a process-wide generator, so those tests
// seed it first, and one runs a private generator in step with it to predict the result.
void ExpectNear(Vec3 got, Vec3 want, float eps = 1e-5f) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.z, want.z, eps);
}

TEST(Matrix, ProductAppliesLeftFactorFirst) {
  // Scale then translate, versus translate then scale.
  const Matrix st = Matrix::Scaling(2, 2, 2) * Matrix::Translation(10, 0, 0);
  const Matrix ts = Matrix::Translation(10, 0, 0) * Matrix::Scaling(2, 2, 2);
  // Scaling first gives (2, 2, 0) and the shift then adds 10; in the other order the shift gives
  // (11, 1, 0) and the scale doubles the shift as well.
  ExpectNear(TransformCoord({1, 1, 0}, st), {12, 2, 0});
  ExpectNear(TransformCoord({1, 1, 0}, ts), {22, 2, 0});
}

TEST(Matrix, InverseUndoesAffineTransform) {
  const Matrix m = Matrix::Scaling(0.5f, 4, 1) * Matrix::RotationZ(0.3f) *
                   Matrix::Translation(7, -3, 2);
  const Matrix product = m * Inverse(m);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(product.m[r][c], r == c ? 1 : 0, 1e-5f);
  EXPECT_TRUE(Inverse(Matrix::Scaling(0, 1, 1)).IsIdentity()) << "singular gives identity";
}

TEST(Matrix, OrthoOffCenterMapsPixelsToClipSpaceWithYDown) {
  const Matrix p = Matrix::OrthoOffCenterLH(0, 320, 256, 0, -5000, 5000);
  // Depth 0 lies midway between -5000 and 5000, hence 0.5.
  ExpectNear(TransformCoord({0, 0, 0}, p), {-1, 1, 0.5f});
  ExpectNear(TransformCoord({320, 256, 0}, p), {1, -1, 0.5f});
}

TEST(Matrix, OrthoOffCenterRHLooksDownMinusZ) {
  const Matrix p = Matrix::OrthoOffCenterRH(-10, 10, -5, 5, -1, 2000);
  // A right-handed view measures distance along minus z, so the near plane at -1 is z = 1 and the
  // far plane at 2000 is z = -2000.
  ExpectNear(TransformCoord({10, 5, 1}, p), {1, 1, 0});
  ExpectNear(TransformCoord({-10, -5, -2000}, p), {-1, -1, 1});
}

TEST(Matrix, PerspectiveFovPutsTheFrustumEdgesOnTheClipEdges) {
  // Half of the 45 degree field of view is kPi / 8, so this is the frustum's half height at depth
  // 600; the aspect of 2 doubles it for the half width.
  const float halfHeight = 600.0f * std::tan(kPi / 8);
  const Matrix p = Matrix::PerspectiveFovLH(kPi / 4, 2.0f, 1, 3000);
  // After the divide by w = 600, depth is (600 * m[2][2] + m[3][2]) / 600, which is the expected
  // z.
  ExpectNear(TransformCoord({2 * halfHeight, halfHeight, 600}, p), {1, 1, p.m[2][2] + p.m[3][2] / 600});
  ExpectNear(TransformCoord({0, 0, 1}, p), {0, 0, 0});
  ExpectNear(TransformCoord({0, 0, 3000}, p), {0, 0, 1});
}

TEST(Matrix, RotationXTurnsYTowardZ) {
  ExpectNear(TransformCoord({0, 1, 0}, Matrix::RotationX(kPi / 2)), {0, 0, 1});
}

TEST(Matrix, LookAtFromMinusZIsIdentityShift) {
  const Matrix v = Matrix::LookAtLH({0, 0, -1}, {0, 0, 0}, {0, 1, 0});
  ExpectNear(TransformCoord({3, 4, 0}, v), {3, 4, 1});
}

TEST(TransformNode, ChildComposesWithParent) {
  KL_Frame parent, child;
  parent.local = Matrix::Translation(10, 0, 0);
  child.local = Matrix::Translation(0, 5, 0);
  parent.AddChild(&child);
  parent.Update(nullptr);
  ExpectNear(TransformCoord({0, 0, 0}, child.world), {10, 5, 0});

  // A second level of parent matrix multiplies after the node's own.
  const Matrix outer = Matrix::Scaling(2, 2, 2);
  parent.Update(&outer);
  // The origin goes to (0, 5) by the child, to (10, 5) by the parent and is doubled last.
  ExpectNear(TransformCoord({0, 0, 0}, child.world), {20, 10, 0});
  EXPECT_EQ(parent.flag, 1);
}

TEST(TransformNode, ControllerReplacesLocalMatrix) {
  struct Fixed : FrameController {
    void Apply(KL_Frame& f) override { f.world = Matrix::Translation(0, 0, 3); }
  };
  KL_Frame node;
  node.local = Matrix::Translation(100, 0, 0);
  node.SetController(std::make_shared<Fixed>());
  const Matrix parent = Matrix::Translation(1, 0, 0);
  node.Update(&parent);
  // The controller writes world, and Update still multiplies the parent in afterwards: 3 along z
  // from the controller, 1 along x from the parent, and nothing of the local 100.
  ExpectNear(TransformCoord({0, 0, 0}, node.world), {1, 0, 3});
}

TEST(TransformHelpers, RotateAboutPointTurnsCounterClockwiseAboutZ) {
  const Matrix m = RotateAboutPoint({1, 1, 0}, 90, {0, 0, 1});
  ExpectNear(TransformCoord({2, 1, 0}, m), {1, 2, 0});
  ExpectNear(TransformCoord({1, 1, 0}, m), {1, 1, 0});
}

TEST(TransformHelpers, RandomDirectionZWithEqualLimitsIsFixed) {
  CrtSrand(12345);
  // Equal limits cancel the random part, so each draw gives length 2 at minus 30 degrees: (2 cos
  // 30, -2 sin 30).
  for (int i = 0; i < 5; ++i) ExpectNear(RandomDirectionZ(2, 30, 30), {1.7320508f, -1, 0});
}

TEST(TransformHelpers, RandomDirectionConeUsesTwoDraws) {
  CrtSrand(99);
  CrtRandom probe(99);
  const float r1 = probe.Next() / 32767.0f;
  const float r2 = probe.Next() / 32767.0f;
  const Vec3 d = RandomDirectionCone(1, 10, 50);
  // The first draw picks the angle between 10 and 50 degrees, applied negated about z; the second
  // tilts about y by up to half the 40 degree span either way. Swapping the draws or the factors
  // changes the direction.
  const Matrix expect = Matrix::RotationZ(DegreesToRadians(-(10 + r1 * 40))) *
                        Matrix::RotationAxis({0, 1, 0}, DegreesToRadians(r2 * 40 - 20));
  ExpectNear(d, TransformCoord({1, 0, 0}, expect));
  EXPECT_NEAR(Length(d), 1, 1e-5f);
  EXPECT_EQ(CrtRand(), probe.Next()) << "exactly two draws";
}

TEST(TransformHelpers, RotationBetweenTable) {
  struct Case {
    Vec3 from, to;
    float m00, m01, m10;
  } cases[] = {
      {{1, 0, 0}, {0, 1, 0}, 0, -1, 1},
      {{1, 0, 0}, {0, -3, 0}, 0, 1, -1},
      {{1, 0, 0}, {2, 0, 0}, 1, 0, 0},
      {{1, 0, 0}, {-1, 0, 0}, 1, 0, 0},
  };
  for (const Case& c : cases) {
    // Lengths do not matter, as (0, -3, 0) shows. In p x M terms the result carries the second
    // direction onto the first: for x and y, row 1 is (1, 0), so y lands on x. Opposite directions
    // give no half turn.
    const Matrix m = RotationBetween(c.from, c.to);
    EXPECT_NEAR(m.m[0][0], c.m00, 1e-6f);
    EXPECT_NEAR(m.m[1][1], c.m00, 1e-6f);
    EXPECT_NEAR(m.m[0][1], c.m01, 1e-6f);
    EXPECT_NEAR(m.m[1][0], c.m10, 1e-6f);
  }
  EXPECT_TRUE(RotationBetween({1, 0, 0}, {2, 0, 0}).IsIdentity());
}

TEST(Rounding, TiesGoToEven) {
  EXPECT_EQ(RoundToInt(2.5f), 2);
  EXPECT_EQ(RoundToInt(3.5f), 4);
  EXPECT_EQ(RoundToInt(-2.5f), -2);
  EXPECT_EQ(RoundToInt(2.6f), 3);
}

}  // namespace
}  // namespace zv
