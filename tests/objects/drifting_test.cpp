// The drifting sprites: each family's motion over a few steps by its rules, the edge cases
// of their formulas, their defaults and their stored records.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "document/crt_random.h"
#include "objects/sprites/core/drifting_sprites.h"
#include "sprite_test_support.h"
#include "view_size_scope.h"

namespace zv::test {
namespace {

// One frame of the view clock at slide time t, then the sprite's update.
template <class T>
void Frame(T& d, SpriteParticle& s, float t) {
  // The clock moves first because the update works from the time step. `t` is absolute slide time:
  // repeating the same `t` gives a step of zero, so only the rules that need no time act.
  d.AdvanceTime(t);
  d.UpdateParticle(s);
}

TEST(Fish, KeepsSwimmingUntilWhollyOutThenTurnsMirrored) {
  ScopedViewSize view(800, 600);
  KL_FishConstructor fish;
  SpriteParticle s;
  s.position = {790, 300, 0};
  s.velocity = {100, 0, 0};
  s.half_width = 20;
  s.half_height = 10;
  s.last_change = 1e9f;  // no random change in this test
  float t = 0;
  // The sprite's left edge is x - 20, so the loop ends once the centre has passed 820.
  while (s.position.x - 20 <= 800) {
    t += 0.05f;
    Frame(fish, s, t);
    // The frame that takes the fish wholly out also turns it, so the condition is tested again
    // after the update. Without it the last pass would fail on the velocity that has just been
    // reversed.
    if (s.position.x - 20 <= 800) {
      ASSERT_GT(s.velocity.x, 0) << "turned while still partly inside, at x = " << s.position.x;
      ASSERT_GT(s.half_width, 0);
    }
    ASSERT_LT(t, 5) << "never left";
  }
  EXPECT_LT(s.velocity.x, 0);
  // The turn flips the sign of the half width, which mirrors the quad; the magnitude stays 20.
  EXPECT_EQ(s.half_width, -20.0f);
  EXPECT_TRUE(fish.changed);
  EXPECT_TRUE(fish.NeedsKeyFrame(0));
}

// Vertically a fish turns as soon as its edge crosses the view, unlike at the sides: at y = 5 with
// half height 10 the top edge is at -5, and at y = 595 the bottom edge is at 605, while both
// centres are still inside. Both frames are at time 0, so only the turn acts.
TEST(Fish, TurnsAtTheTopAndBottom) {
  ScopedViewSize view(800, 600);
  KL_FishConstructor fish;
  SpriteParticle s;
  s.last_change = 1e9f;
  s.half_width = 20;
  s.half_height = 10;
  s.position = {400, 5, 0};
  s.velocity = {0, -30, 0};
  Frame(fish, s, 0.0f);
  EXPECT_EQ(s.velocity.y, 30.0f);
  s.position = {400, 595, 0};
  Frame(fish, s, 0.0f);
  EXPECT_EQ(s.velocity.y, -30.0f);
}

class FishChange : public ::testing::TestWithParam<uint32_t> {};

// At most once a second of slide time, whatever the speed parameter.
TEST_P(FishChange, AtMostOncePerSecondOfSlideTime) {
  ScopedViewSize view(800, 600);
  KL_FishConstructor fish;
  fish.speed.Set(GetParam());
  SpriteParticle s;
  s.position = {400, 300, 0};
  s.half_width = s.half_height = 1;
  std::vector<float> changes;
  CrtSrand(5);
  // Sixty frames of 0.05 s make 3 s. A change needs more than one second since `last_change`,
  // which starts at 0, so the first falls at 1.05 and the next at 2.10. A third could not come
  // before 3.15, hence exactly two.
  for (int i = 1; i <= 60; ++i) {
    const float before = s.last_change;
    Frame(fish, s, 0.05f * static_cast<float>(i));
    if (s.last_change != before) changes.push_back(s.last_change);
  }
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_NEAR(changes[0], 1.05f, 1e-5f);
  EXPECT_NEAR(changes[1], 2.1f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, FishChange, ::testing::Values(50u, 100u, 200u),
                         [](const auto& info) { return std::string("Speed").append(std::to_string(info.param)); });

struct BirdCase {
  const char* name;
  float vy_in, vy_out;
};
// GoogleTest prints a parameter through this operator; without it a failure would show the
// struct's raw bytes.
std::ostream& operator<<(std::ostream& os, const BirdCase& c) { return os << c.name; }
class BirdClimb : public ::testing::TestWithParam<BirdCase> {};

TEST_P(BirdClimb, VerticalSpeedNeverFallsBelowSeventyPercent) {
  ScopedViewSize view(800, 600);
  KL_BirdConstructor bird;
  SpriteParticle s;
  // Puts the next random change out of reach, so that only the speed rule can alter the velocity.
  s.last_change = 1e9f;
  s.position = {400, 300, 0};
  s.half_width = s.half_height = 5;
  s.velocity = {70, GetParam().vy_in, 0};
  Frame(bird, s, 0.0f);
  EXPECT_NEAR(s.velocity.y, GetParam().vy_out, 0.01f);
  EXPECT_EQ(s.velocity.x, 70.0f);  // at least 0.7 of 80 already
}

// The expected values fit 35 + vy * 15 / 35: 20 gives 35 + 8.57 = 43.57 and -20 gives 35 - 8.57 =
// 26.43, so a slow climb comes out as a descent. Speeds of magnitude 35 or more pass unchanged,
// -35 itself included.
INSTANTIATE_TEST_SUITE_P(Cases, BirdClimb,
                         ::testing::Values(BirdCase{"SlowDown", 20, 43.57f}, BirdCase{"SlowUp", -20, 26.43f},
                                           BirdCase{"FastDown", 40, 40}, BirdCase{"FastUp", -35, -35}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Bird, HorizontalSpeedRaisedWithItsSign) {
  ScopedViewSize view(800, 600);
  KL_BirdConstructor bird;
  SpriteParticle s;
  s.last_change = 1e9f;
  s.position = {400, 300, 0};
  s.half_width = s.half_height = 5;
  s.velocity = {-10, 40, 0};
  Frame(bird, s, 0.0f);
  // The lower limit is 0.7 * 80 = 56. The speed is checked as a range between that and the full
  // 80, with the leftward sign kept.
  EXPECT_LE(s.velocity.x, -56.0f);
  EXPECT_GE(s.velocity.x, -80.0f);
}

struct RayCase {
  uint32_t angle;
  float lean;
};
std::ostream& operator<<(std::ostream& os, const RayCase& c) { return os << c.angle; }
class GodRayLean : public ::testing::TestWithParam<RayCase> {};

// The lean is the tangent of the angle's distance from the upright 90 degrees: 80 gives tan(-10°)
// = -0.1763 and 100 gives the same to the other side. At 270 the ray is upright again, so the lean
// is 0.
TEST_P(GodRayLean, YAxisLeansByTheAngle) {
  ScopedViewSize view(800, 600);
  KL_GodRayConstructor ray;
  ray.ray_angle.Set(GetParam().angle);
  ray.size.Set(60);
  SpriteParticle s;
  ray.InitParticle(s);
  EXPECT_NEAR(s.y_axis.x, GetParam().lean, 1e-3f);
  EXPECT_EQ(s.y_axis.y, 1.0f);
  EXPECT_EQ(s.half_width, 30.0f);
  EXPECT_EQ(s.half_height, 300.0f);  // the ray spans the view's height
  EXPECT_EQ(s.position.y, 300.0f);
}

INSTANTIATE_TEST_SUITE_P(Angles, GodRayLean,
                         ::testing::Values(RayCase{80, -0.1763f}, RayCase{90, 0}, RayCase{100, 0.1763f},
                                           RayCase{270, 0}),
                         [](const auto& info) { return std::string("Angle").append(std::to_string(info.param.angle)); });

TEST(GodRay, PulseBelowTheMinimumPlacesTheRayAnew) {
  ScopedViewSize view(800, 600);
  KL_GodRayConstructor ray;
  ray.alpha_min = 0.3f;
  SpriteParticle s;
  s.last_change = 1e9f;
  s.alpha_factor = 0.31f;
  s.pulse_rate = -1;
  // Far outside the view, so that a position of 0 or more at the end can only come from a new
  // placement.
  s.position = {-500, 0, 0};
  // Sets the clock's starting point, so the frame below is a step of 0.05 s. The alpha then
  // reaches 0.26, is held at the minimum 0.3, and the pulse turns upward.
  ray.AdvanceTime(0.0f);
  Frame(ray, s, 0.05f);  // 0.31 - 0.05 falls below 0.3
  EXPECT_EQ(s.alpha_factor, 0.3f);
  EXPECT_EQ(s.pulse_rate, 1.0f);
  EXPECT_GE(s.position.x, 0.0f);  // placed inside again
}

TEST(Sparkle, LargestWhenBrightest) {
  KL_SparkleConstructor sparkle;
  sparkle.size.Set(40);
  for (float alpha : {0.0f, 1.0f}) {
    SpriteParticle s;
    s.alpha_factor = alpha;
    sparkle.UpdateParticle(s);
    // The half size at zero alpha is half of the nominal one, here 10, and it grows with alpha to
    // the full 20 at alpha 1.
    const float half = 40 * 0.5f * 0.5f;
    EXPECT_FLOAT_EQ(s.half_width, half * (1 + alpha)) << alpha;
    EXPECT_FLOAT_EQ(s.half_height, half * (1 + alpha)) << alpha;
  }
  EXPECT_TRUE(sparkle.view_flag);
  EXPECT_EQ(sparkle.timing.flags & 0x1, 0x1);
  EXPECT_EQ(sparkle.class_marker, 1);
}

TEST(Fog, BouncesPulsesWithinItsBoundsAndTurnsEachFrame) {
  ScopedViewSize view(800, 600);
  KL_FogConstructor fog;
  EXPECT_EQ(fog.alpha_min, 0.2f);
  EXPECT_EQ(fog.transparency.Result(), 127);
  SpriteParticle s;
  // Outside the view at the left and at the bottom, and still outside in the second frame. The
  // bounce must therefore point the velocity inward and keep it so; flipping it on each frame
  // spent outside would send the sprite away again.
  s.position = {-1, 700, 0};
  s.velocity = {-5, 5, 0};
  s.alpha_factor = 0.99f;
  s.pulse_rate = 1;
  s.class_matrix = Matrix::RotationZ(0.01f);
  Frame(fog, s, 0.0f);
  // The pulse adds 0.1 to 0.99, which passes 1, so alpha is held at 1 and the rate turns negative.
  Frame(fog, s, 0.1f);
  EXPECT_GT(s.velocity.x, 0);
  EXPECT_LT(s.velocity.y, 0);
  EXPECT_EQ(s.alpha_factor, 1.0f);
  EXPECT_EQ(s.pulse_rate, -1.0f);
  // Two frames, two turns (the first of no time at all).
  EXPECT_NEAR(s.x_axis.x, std::cos(0.02f), 1e-6f);
  EXPECT_NEAR(s.x_axis.y, std::sin(0.02f), 1e-6f);
}

// Waits are stored in hundredths of a second, so 300 is 3 s. With the minimum above the maximum
// there is no range to draw from and the minimum is returned.
TEST(Lightning, WaitOfAMinimumNotBelowTheMaximumIsTheMinimum) {
  KL_LightingConstructor flash;
  flash.wait_min.Set(300);
  flash.wait_max.Set(200);
  CrtSrand(1);
  for (int i = 0; i < 20; ++i) EXPECT_FLOAT_EQ(flash.RandomWait(), 3.0f);
}

// The widest range plus one does not wrap to a remainder by zero.
TEST(Lightning, WidestWaitRangeDrawsWithoutWrapping) {
  KL_LightingConstructor flash;
  flash.wait_min.Set(0);
  flash.wait_max.Set(0xFFFFFFFFu);
  CrtSrand(9);
  // A second generator with the same seed foretells the draw. The range is wider than any number
  // drawn, so the remainder leaves the number as it is and the wait is simply that many
  // hundredths.
  CrtRandom expected(9);
  EXPECT_FLOAT_EQ(flash.RandomWait(), static_cast<float>(expected.Next()) * 0.01f);
  flash.wait_min.Set(100);
  flash.wait_max.Set(104);
  // Both ends belong to the range: 100 to 104 gives waits from 1.00 to 1.04 s. The small allowance
  // covers float rounding.
  for (int i = 0; i < 50; ++i) {
    const float w = flash.RandomWait();
    ASSERT_GE(w, 1.0f);
    ASSERT_LE(w, 1.04f + 1e-6f);
  }
}

TEST(Lightning, FlashesAtOnceThenFadesAndWaitsDark) {
  ScopedViewSize view(800, 600);
  KL_LightingConstructor flash;
  flash.size.Set(100);
  flash.wait_min.Set(200);
  flash.wait_max.Set(100);  // always 2 s
  SpriteParticle s;
  s.alpha_factor = 0;  // a new sprite: dark, wait 0
  CrtSrand(2);
  Frame(flash, s, 0.05f);
  EXPECT_EQ(s.alpha_factor, 1.0f);
  // With size 100 the half width is 50, so a centre from 50 to 750 keeps the whole flash inside
  // the 800 wide view.
  EXPECT_GE(s.position.x, 50.0f);
  EXPECT_LE(s.position.x, 750.0f);
  // Without flickers it falls by 6 a second and goes dark within a sixth of a second.
  s.last_change = 1e9f;
  float t = 0.05f;
  while (s.alpha_factor > 0) {
    t += 0.02f;
    Frame(flash, s, t);
    ASSERT_LT(t, 1.0f);
  }
  EXPECT_FLOAT_EQ(s.wait, 2.0f);
  // Going dark stores the current time in `last_change`, replacing the 1e9 set above, and the 2 s
  // wait counts from there: still dark after 1.9 s, lit again after 2.05 s.
  const float dark_since = s.last_change;
  Frame(flash, s, dark_since + 1.9f);
  EXPECT_EQ(s.alpha_factor, 0.0f);
  Frame(flash, s, dark_since + 2.05f);
  EXPECT_EQ(s.alpha_factor, 1.0f);
  // The colour passes through unchanged, its alpha byte included.
  EXPECT_EQ(flash.ApplyAlpha(0x12345678u), 0x12345678u);
}

TEST(Lightning, ReadRunsOnARandomTimeLine) {
  KL_LightingConstructor flash;
  flash.timing.flags = 0x21;
  // Reading alters this object: the time line becomes random and bit 0 of the flags is cleared, so
  // 0x21 comes back as 0x20.
  auto back = RoundTripObject(flash, /*readerConverts=*/true);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->timing.Kind(), kRandom);
  EXPECT_EQ(back->timing.flags, 0x20);
  EXPECT_EQ(back->blend_mode.Get(), 1);
  EXPECT_TRUE(back->view_flag);
}

TEST(Grass, SwaysAboutItsFoot) {
  ScopedViewSize view(800, 600);
  KL_GrassConstructor grass;
  grass.sway_amplitude = 10;
  grass.size.Set(80);
  SpriteParticle s;
  // The size has to be set before `InitParticle`, which uses the half height to stand the blade on
  // the view's bottom edge.
  ApplySizeRule(s, 80);
  grass.InitParticle(s);
  EXPECT_EQ(s.position.y, 600 - s.half_height);
  // For grass `velocity.z` is not a speed: it holds the x of the foot, which stays fixed while the
  // blade sways.
  const float foot = s.velocity.z;
  for (float t : {0.3f, 0.6f, 0.9f, 1.2f}) {
    Frame(grass, s, t);
    const float lean = s.y_axis.x;
    EXPECT_LE(std::fabs(lean), std::tan(10 * kPi / 180) + 1e-5f);
    // The centre shifts against the lean by half_height * lean, so adding that back must give the
    // same foot in every frame.
    EXPECT_NEAR(s.position.x + s.half_height * lean, foot, 1e-3f);
  }
  EXPECT_NEAR(SwayLean(1, 3), std::tan(3 * kPi / 180), 1e-6f);
}

TEST(Grass, TimeLineFadesOnlyInTimeModeOne) {
  KL_GrassConstructor grass;
  EXPECT_EQ(grass.timing.time_mode.Get(), 2);
  HoldTimeLine(grass.timing, kFadingOut, 0.5f);
  // In the default mode 2 the half-faded time line leaves the alpha alone. In mode 1 it scales it:
  // 255 * 0.5 = 127.5, cut to 127 = 0x7F.
  EXPECT_EQ(grass.ApplyAlpha(0xFF000000u), 0xFF000000u);
  grass.timing.time_mode.Set(1);
  EXPECT_EQ(grass.ApplyAlpha(0xFF000000u), 0x7F000000u);
}

// Without a view the ripple along the view is left out instead of dividing by 0.
TEST(Grass, NoViewStaysFinite) {
  // No view size is set up in this test; that is the case under test, so a `ScopedViewSize` must
  // not be added.
  KL_GrassConstructor grass;
  SpriteParticle s;
  s.half_height = 10;
  grass.InitParticle(s);
  Frame(grass, s, 0.5f);
  EXPECT_TRUE(std::isfinite(s.position.x));
  EXPECT_TRUE(std::isfinite(s.y_axis.x));
}

TEST(Ghost, DefaultsAndOlderTimeLine) {
  KL_GhostConstructor ghost;
  EXPECT_EQ(ghost.max_speed_x, 50.0f);
  EXPECT_EQ(ghost.pulse_rate, 0.66f);
  EXPECT_EQ(ghost.transparency.Get(), 50u);
  EXPECT_EQ(ghost.timing.time_mode.Get(), 1);
  EXPECT_EQ(ghost.class_marker, 2);

  // Version 1: the fish level follows directly; a random time line is installed.
  DocumentWriter w;
  w.WriteLevel(u"KL_GhostConstructor", 1);
  WriteContext ctx = w.Context();
  // The qualified call writes the fish level alone. A plain `Write` would put the current ghost
  // level in front of it, and the record would no longer have the version 1 layout.
  ghost.KL_FishConstructor::WriteLevel(ctx);
  auto back = ReadObject<KL_GhostConstructor>(w.Take());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->timing.Kind(), kRandom);
  auto* line = dynamic_cast<MRV_RandomTimeLine*>(back->timing.TimeLine());
  ASSERT_TRUE(line);
  EXPECT_EQ(line->hidden.min.Get(), 0u);
  EXPECT_EQ(line->shown.max.Get(), 0u);
  EXPECT_FLOAT_EQ(line->fade_in.Seconds(), 1.5f);
  EXPECT_FLOAT_EQ(line->fade_out.Seconds(), 1.5f);

  // A record of the current version keeps the time line it was written with; the random one is
  // installed only for the older layout.
  auto current = RoundTripObject(ghost);
  ASSERT_TRUE(current);
  EXPECT_EQ(current->timing.Kind(), ghost.timing.Kind());
}

// Every ghost that lived through a hidden phase comes back elsewhere, not only the first.
TEST(Ghost, EveryGhostComesBackElsewhereAfterAHiddenPhase) {
  ScopedViewSize view(800, 600);
  KL_GhostConstructor ghost;
  ghost.count.Set(3);
  ghost.size.Set(30);
  HeldTimeLine* line = HoldTimeLine(ghost.timing, kHidden, 0.0f);
  Sprites<KL_GhostConstructor> sprites(ghost);
  sprites.Step(0.0f);
  std::vector<Vec3> before;
  for (SpriteParticle& s : sprites.set.sprites()) before.push_back(s.position);
  line->Hold(kFadingIn, 0.25f);
  sprites.Step(0.0f);  // no time passes: only a new placement moves a ghost
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NE(sprites[i].position, before[i]) << i;
    EXPECT_EQ(sprites[i].alpha_factor, 0.25f);
  }
  EXPECT_TRUE(ghost.changed);
  // The fade-in is still held at the next step, but the hidden phase is already used up, so the
  // ghost must stay where it was put.
  const Vec3 placed = sprites[1].position;
  sprites.Step(0.0f);
  EXPECT_EQ(sprites[1].position, placed);  // once only
}

TEST(DriftingRecords, OwnFieldsRoundTrip) {
  ScopedViewSize view(800, 600);
  KL_GodRayConstructor ray;
  ray.ray_angle.Set(120);
  EXPECT_EQ(RoundTripObject(ray)->ray_angle.Get(), 120u);

  KL_FishConstructor fish;
  fish.max_speed_x = 12;
  fish.max_speed_y = 34;
  fish.name = u"carp";
  auto f = RoundTripObject(fish);
  EXPECT_EQ(f->max_speed_x, 12.0f);
  EXPECT_EQ(f->max_speed_y, 34.0f);
  EXPECT_EQ(f->name, u"carp");

  KL_BirdConstructor bird;
  bird.max_speed_y = 77;
  EXPECT_EQ(RoundTripObject(bird)->max_speed_y, 77.0f);

  KL_FogConstructor fog;
  fog.max_speed_x = 3;
  EXPECT_EQ(RoundTripObject(fog)->max_speed_x, 3.0f);

  KL_GrassConstructor grass;
  grass.sway_amplitude = 7;
  EXPECT_EQ(RoundTripObject(grass)->sway_amplitude, 7.0f);

  KL_SparkleConstructor sparkle;
  sparkle.pulse_rate = 2;
  EXPECT_EQ(RoundTripObject(sparkle)->pulse_rate, 2.0f);

  KL_LightingConstructor flash;
  flash.wait_min.Set(40);
  flash.wait_max.Set(90);
  auto l = RoundTripObject(flash, /*readerConverts=*/true);
  EXPECT_EQ(l->wait_min.Get(), 40u);
  EXPECT_EQ(l->wait_max.Get(), 90u);
}

TEST(DriftingRecords, LightningOfVersionOneHasTheDefaultWaits) {
  KL_LightingConstructor flash;
  DocumentWriter w;
  w.WriteLevel(u"KL_LightingConstructor", 1);
  WriteContext ctx = w.Context();
  // Only the base level follows the version 1 header, so the record carries no waits and the
  // reader must leave the defaults, 100 and 500 hundredths (1 s and 5 s).
  flash.KL_BaseSpriteProp::WriteLevel(ctx);
  auto back = ReadObject<KL_LightingConstructor>(w.Take());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->wait_min.Get(), 100u);
  EXPECT_EQ(back->wait_max.Get(), 500u);
}

TEST(DriftingRecords, CloneIsTheClass) {
  KL_BirdConstructor bird;
  bird.max_speed_x = 5;
  // `Clone` hands over ownership through a base pointer. The cast shows that the copy is a whole
  // bird and not just its base part; `typed` only borrows it.
  std::unique_ptr<KL_BaseSpriteProp> clone(bird.Clone());
  auto* typed = dynamic_cast<KL_BirdConstructor*>(clone.get());
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->max_speed_x, 5.0f);
}

}  // namespace
}  // namespace zv::test
