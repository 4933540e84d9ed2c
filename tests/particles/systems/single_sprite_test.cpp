// The single-sprite objects: the static object's quad, fade and turn; the path object's
// walk and orientations.
#include <gtest/gtest.h>

#include "engine_test_support.h"
#include "particles/systems/core/single_sprite.h"
#include "render/core/transform_node.h"

namespace zv::test {
namespace {

void ExpectAt(const QuadVertex& v, float x, float y) {
  EXPECT_NEAR(v.x, x, 1e-4f);
  EXPECT_NEAR(v.y, y, 1e-4f);
}

struct StaticSprite {
  StaticSprite() {
    object.corners.SetCentered(100, 60, {200, 150, 0});  // 150..250, 120..180
    object.properties.colour.color.Set(0x0000FF);
  }
  void Attach() { object.AttachMech(&mech); }
  const QuadVertex* Quad() const { return mech.parts.QuadAt(0, 0); }

  TestMech mech;
  MRV_StaticObject object;
};

TEST(StaticObject, OnePartOfOneQuadOnItsCornersInVertexOrder) {
  StaticSprite s;
  s.mech.sprite.u_scale = 0.5f;
  s.Attach();
  EXPECT_EQ(s.mech.loads, 1);
  ASSERT_EQ(s.mech.parts.PartCount(), 1u);
  EXPECT_EQ(s.mech.parts.QuadCount(0), 1u);
  // C1, C0, C3, C2: left bottom, left top, right bottom, right top.
  ExpectAt(s.Quad()[0], 150, 180);
  ExpectAt(s.Quad()[1], 150, 120);
  ExpectAt(s.Quad()[2], 250, 180);
  ExpectAt(s.Quad()[3], 250, 120);
  EXPECT_FLOAT_EQ(s.Quad()[0].v, 1);
  EXPECT_FLOAT_EQ(s.Quad()[2].u, 0.5f);
  EXPECT_FLOAT_EQ(s.Quad()[1].v, 0);
}

TEST(StaticObject, FadesWithItsTimeLine) {
  StaticSprite s;
  s.Attach();
  s.object.Update(0.1f);
  EXPECT_EQ(s.Quad()[0].color, 0xFFFF0000u);
  s.object.timing.TimeLine()->value = 0.5f;
  s.object.Update(0.2f);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(s.Quad()[k].color, 0x80FF0000u);
}

TEST(StaticObject, TurnsAboutItsCentreEitherWayAndStandsUprightWithoutTurnSpeed) {
  StaticSprite s;
  s.object.turn_speed.Set(25);  // 10 degrees a second
  s.Attach();
  s.object.Update(0.1f);
  s.object.Update(0.2f);
  EXPECT_NEAR(s.object.angle, 2.0f, 1e-5f);
  const Matrix want = RotateAboutPoint({200, 150, 0}, 2.0f, {0, 0, 1});
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(s.mech.parts.Transform(0).m[i][j], want.m[i][j], 1e-4f);
  s.object.turn_direction.Set(1);
  s.object.Update(0.3f);
  EXPECT_NEAR(s.object.angle, 1.0f, 1e-5f);
  s.object.turn_speed.Set(0);
  s.object.Update(0.4f);
  EXPECT_FLOAT_EQ(s.object.angle, 0);
  EXPECT_TRUE(s.mech.parts.Transform(0).IsIdentity());
}

TEST(StaticObject, TheQuadIsWrittenOnceAndNeverMovedByTheFrames) {
  StaticSprite s;
  s.Attach();
  const QuadVertex before = s.Quad()[3];
  for (int i = 1; i <= 20; ++i) s.object.Update(0.05f * static_cast<float>(i));
  EXPECT_EQ(s.Quad()[3].x, before.x);
  EXPECT_EQ(s.Quad()[3].y, before.y);
  EXPECT_TRUE(s.object.particles.empty());
}

struct PathSprite {
  PathSprite() {
    object.path.AddPoint({0, 0, 0}, nullptr);
    object.path.AddPoint({100, 0, 0}, nullptr);
    object.properties.size.Set(50);  // half the image: 32 x 16 of 64 x 32
    object.path_speed.Set(100);      // 10 pixels a frame
    object.AttachMech(&mech);
  }
  float CentreX() const { return (mech.parts.QuadAt(0, 0)[0].x + mech.parts.QuadAt(0, 0)[2].x) / 2; }
  // +1 when the quad's vertex 0 lies left of vertex 2 (not mirrored).
  float Facing() const { return mech.parts.QuadAt(0, 0)[2].x > mech.parts.QuadAt(0, 0)[0].x ? 1.0f : -1.0f; }

  TestMech mech;
  MRV_SigleObjectPath object;
};

TEST(PathObject, WalksADistancePerFrameBackAndForth) {
  PathSprite s;
  float t = 0;
  s.object.Update(t += 0.01f);
  EXPECT_NEAR(s.CentreX(), 10, 1e-4f);
  s.object.Update(t += 1.0f);  // a long frame walks the same distance
  EXPECT_NEAR(s.CentreX(), 20, 1e-4f);
  for (int i = 0; i < 9; ++i) s.object.Update(t += 0.01f);
  EXPECT_NEAR(s.CentreX(), 90, 1e-3f);  // back from the far end
}

TEST(PathObject, MirroredWhileMovingLeftWithOrientationTwo) {
  PathSprite s;
  s.object.orientation.Set(2);
  float t = 0;
  std::vector<float> facing;
  for (int i = 0; i < 30; ++i) {
    s.object.Update(t += 0.02f);
    facing.push_back(s.Facing());
  }
  EXPECT_EQ(facing[0], 1);    // right
  EXPECT_EQ(facing[12], -1);  // turned at 100, now left
  EXPECT_EQ(facing[25], 1);   // turned at 0, right again
  const QuadVertex* q = s.mech.parts.QuadAt(0, 0);
  EXPECT_NEAR(std::fabs(q[2].x - q[0].x), 32, 1e-4f);
  EXPECT_NEAR(std::fabs(q[0].y - q[1].y), 16, 1e-4f);
  EXPECT_EQ(q[0].color, 0xFFFFFFFFu);
}

TEST(PathObject, OrientationOneTurnsAlongThePath) {
  PathSprite s;
  s.object.path.AddPoint({100, 100, 0}, nullptr);
  s.object.orientation.Set(1);
  s.object.AttachMech(&s.mech);
  float t = 0;
  for (int i = 0; i < 12; ++i) s.object.Update(t += 0.02f);  // on the second leg, going down
  const QuadVertex* q = s.mech.parts.QuadAt(0, 0);
  EXPECT_NEAR(q[0].x, q[1].x + 16, 1e-3f);  // v = (d.y, -d.x) = (1, 0): the height runs along x
  EXPECT_NEAR(q[2].y - q[0].y, 32, 1e-3f);  // the width runs down the path
}

TEST(PathObject, AResetRestartsTheWalkAtTheFirstPoint) {
  PathSprite s;
  s.object.Update(0.1f);
  s.object.Update(0.2f);
  s.object.Reset();
  s.object.Update(0.3f);
  EXPECT_NEAR(s.CentreX(), 10, 1e-4f);
}

TEST(PathObject, WithoutAnImageTheQuadHasNoSize) {
  PathSprite s;
  s.mech.with_sprite = false;
  s.object.AttachMech(&s.mech);
  s.object.Update(0.1f);
  const QuadVertex* q = s.mech.parts.QuadAt(0, 0);
  EXPECT_EQ(q[0].x, q[3].x);
  EXPECT_EQ(q[0].y, q[3].y);
}

}  // namespace
}  // namespace zv::test
