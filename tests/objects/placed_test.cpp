// Placed sprites: the turned sprite's own rectangle, the placement of descriptions made
// rather than read, the older record's flips, the flower's sway and the discharge's
// random strip frames.
#include <gtest/gtest.h>

#include <cmath>

#include "document/crt_random.h"
#include "objects/sprites/core/placed_sprites.h"
#include "sprite_test_support.h"
#include "view_size_scope.h"

namespace zv::test {
namespace {

// The sprite keeps its own half size of 50 while the stored rectangle grows to hold the turned
// corners.
TEST(StaticSprite, TurnedSpriteIsEnclosedByItsRectangle) {
  ScopedViewSize view(800, 600);
  KL_StatObjConstructor stat;
  stat.size.Set(100);
  stat.angle.Set(45);
  stat.SetCentre(400, 300);
  Sprites<KL_StatObjConstructor> sprites(stat);
  const SpriteParticle& s = sprites[0];
  EXPECT_EQ(s.half_width, 50.0f);
  EXPECT_EQ(s.position, (Vec3{400, 300, 0}));
  // A square of 100 turned by 45 degrees reaches 50 x sqrt(2) = 70.71 from its centre. 400 - 70.71
  // = 329.29 and 400 + 70.71 = 470.71 lose their fractions, which gives 329 and 470; the rows work
  // the same way around 300.
  EXPECT_EQ(stat.placement.left.Get(), 329);
  EXPECT_EQ(stat.placement.right.Get(), 470);
  EXPECT_EQ(stat.placement.top.Get(), 229);
  EXPECT_EQ(stat.placement.bottom.Get(), 370);
  const ScreenQuad q = stat.GetViewRect();
  // Corner 1 is the left top and corner 2 the right bottom of the enclosing rectangle.
  EXPECT_EQ(q.c[1].x, 329.0f);
  EXPECT_EQ(q.c[1].y, 229.0f);
  EXPECT_EQ(q.c[2].x, 470.0f);
  EXPECT_EQ(q.c[2].y, 370.0f);
  EXPECT_TRUE(stat.HitTest(400, 300));
  // x = 300 lies left of the rectangle's edge at 329.
  EXPECT_FALSE(stat.HitTest(300, 300));
  // Counter-clockwise on the screen (y down): the x axis turns up.
  EXPECT_NEAR(s.x_axis.y, -std::sqrt(0.5f), 1e-6f);
  EXPECT_FALSE(stat.NeedsKeyFrame(100));
  // It stays put.
  sprites.Step(0.5f);
  EXPECT_EQ(sprites[0].position, (Vec3{400, 300, 0}));
}

TEST(StaticSprite, OnlyAnUnplacedDescriptionMovesToTheCentre) {
  ScopedViewSize view(801, 601);
  KL_StatObjConstructor stored;
  stored.SetCentre(10, 20);
  // The placement happens even though no object comes back, so the centre can be checked without a
  // drawing layer.
  EXPECT_EQ(stored.CreateRuntimeObject(), nullptr);  // no drawing layer here
  EXPECT_EQ(stored.CentreX(), 10.0f);

  KL_StatObjConstructor made;
  made.placed = 0;
  made.CreateRuntimeObject();
  // Half of 801 is 400.5 and half of 601 is 300.5; the fractions are dropped.
  EXPECT_EQ(made.CentreX(), 400.0f);
  EXPECT_EQ(made.CentreY(), 300.0f);
  // The description now counts as placed, the state in which the stored one above kept its centre.
  EXPECT_EQ(made.placed, 1);
}

TEST(StaticSprite, VersionOneKeptTheFlipsAfterTheAngle) {
  KL_StatObjConstructor source;
  source.SetCentre(5, 6);
  DocumentWriter w;
  w.WriteLevel(u"KL_StatObjConstructor", 1);
  for (int32_t v : {1, 2, 3, 4, 5, 6}) w.WriteParamValue(v);
  w.WriteUInt(30);
  // The two flips differ, so reading them in the wrong order would fail the checks at the end.
  w.WriteInt(1);  // flip V
  w.WriteInt(0);  // flip U
  // The sprite level of its days (version 4: no flips of its own).
  WriteContext ctx = w.Context();
  // A sprite level of version 4 carries no flips, so the values found after reading can only be
  // those of the outer level, and reading this inner level must not reset them.
  w.WriteLevel(u"KL_BaseSpriteProp", 4);
  // The qualified call writes the view level alone, without the levels that the source's own class
  // would put in front of it.
  source.KL_ViewObjCtrl::WriteLevel(ctx);
  w.WriteUInt(1);
  w.WriteUInt(64);
  w.WriteUInt(0);
  w.WriteParamValue(0);
  w.WriteInt(0xFFFFFF);
  for (float f : {0.0f, 0.0f, 1.0f, 1.0f, 1.0f}) w.WriteFloat(f);
  for (int i = 0; i < 2; ++i) {
    w.WriteWString(u"");
    w.WriteInt64(0);
  }
  w.WriteUInt(1);
  w.WriteFloat(0);
  w.WriteUInt(1);
  w.WriteFloat(0);
  w.WriteBool(false);
  w.WriteParamValue(0);
  bool whole = false;
  auto back = ReadObject<KL_StatObjConstructor>(w.Take(), &whole);
  ASSERT_TRUE(back);
  // One field too many or too few in the record would leave bytes over or run out of them, and
  // this would be false.
  EXPECT_TRUE(whole);
  EXPECT_EQ(back->flip_v.Get(), 1);
  EXPECT_EQ(back->flip_u.Get(), 0);
  EXPECT_EQ(back->angle.Get(), 30u);
  EXPECT_EQ(back->CentreX(), 5.0f);
  EXPECT_EQ(back->CentreY(), 6.0f);
}

TEST(StaticSprite, CurrentRecordRoundTrips) {
  KL_StatObjConstructor stat;
  stat.angle.Set(15);
  stat.SetCentre(123, 45);
  stat.flip_u.Set(1);
  auto back = RoundTripObject(stat);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->angle.Get(), 15u);
  EXPECT_EQ(back->CentreX(), 123.0f);
  EXPECT_EQ(back->flip_u.Get(), 1);

  KL_FlowerConstructor flower;
  flower.sway_amplitude = 4;
  EXPECT_EQ(RoundTripObject(flower)->sway_amplitude, 4.0f);
  KL_DischargeConstructor discharge;
  // No field is set here; the check lies in RoundTripObject, which compares the bytes of both
  // writings.
  EXPECT_TRUE(RoundTripObject(discharge));
}

TEST(Flower, LeansAboutItsFootOnTheSpriteClock) {
  ScopedViewSize view(800, 600);
  KL_FlowerConstructor flower;
  flower.sway_amplitude = 5;
  flower.size.Set(100);
  flower.SetCentre(300, 400);
  Sprites<KL_FlowerConstructor> sprites(flower);
  EXPECT_EQ(flower.timing.time_mode.Get(), 2);
  EXPECT_EQ(flower.class_marker, 6);
  // The lean is the tangent of an angle that swings between -5 and 5 degrees. At its widest it is
  // tan 5 = 0.0875, which with a half height of 50 moves the centre about 4.4 pixels sideways so
  // that the foot can stay at 300.
  for (float t : {0.4f, 0.8f, 1.2f, 1.6f}) {
    sprites.Step(t);
    const SpriteParticle& s = sprites[0];
    const float lean = s.y_axis.x;
    EXPECT_NEAR(lean, std::tan(std::sin(flower.sprite_speed.time) * 5 * kPi / 180), 1e-5f);
    // The foot (the centre moved back by half the height along the lean) stays.
    EXPECT_NEAR(s.position.x + s.half_height * lean, 300, 1e-3f);
    EXPECT_EQ(s.position.y, 400.0f);
  }
}

TEST(Discharge, NeverShowsTheSameStripFrameTwiceInARow) {
  KL_DischargeConstructor discharge;
  discharge.frame_count = 4;
  // A fixed seed makes the 400 draws the same on each run.
  CrtSrand(11);
  uint32_t frame = 0;
  std::vector<int> seen(4);
  for (int i = 0; i < 400; ++i) {
    const uint32_t next = discharge.NextFrame(frame);
    ASSERT_NE(next, frame);
    ASSERT_LT(next, 4u);
    ++seen[next];
    frame = next;
  }
  // An even spread would be 100 per frame; 50 is a loose lower bound that still catches a frame
  // that is hardly ever chosen.
  for (int count : seen) EXPECT_GT(count, 50);
}

TEST(Discharge, OneFrameStaysOnFrameZero) {
  KL_DischargeConstructor discharge;
  discharge.frame_count = 1;
  discharge.animated_strip = true;
  discharge.frame_rate = 30;
  Sprites<KL_DischargeConstructor> sprites(discharge);
  // Each step of 0.05 s is longer than the 1 / 30 s of a frame, so a change is due again and
  // again, yet there is no other frame to go to.
  for (int i = 1; i < 20; ++i) sprites.Step(0.05f * static_cast<float>(i));
  EXPECT_EQ(sprites.set.strip_frame(), 0u);
  // A count of 0 is answered like a count of 1, with frame 0.
  discharge.frame_count = 0;
  EXPECT_EQ(discharge.NextFrame(0), 0u);
}

}  // namespace
}  // namespace zv::test
