// Rain on glass, wanderers and fireflies: births with the runtime's random sequence, merges,
// the pane, the wanderers' region, the fireflies' trails and the records.
#include <gtest/gtest.h>

#include <cmath>

#include "document/crt_random.h"
#include "engine_records.h"
#include "particles/systems/core/rain_on_glass.h"
#include "particles/systems/core/wanderers.h"

namespace zv::test {
namespace {

// Pairs a mech with a system of type T and attaches one to the other. Members are built in
// declaration order and destroyed in reverse, so mech exists before system and outlives it;
// swapping the two would leave system holding an address whose object is already gone during its
// destructor. Fixtures that derive from it change settings after this constructor has run, so they
// attach a second time.
template <class T>
struct Running {
  Running() { system.AttachMech(&mech); }
  TestMech mech;
  T system;
};

// Takes one draw and maps 0..32767 onto 0..1, both ends included. Each call uses up a number of
// the sequence, so the order of calls in a test matters as much as their count.
float UnitDraw(CrtRandom& r) { return static_cast<float>(r.Next()) / 32767.0f; }

// ---- rain

struct Rain : Running<KL_RainOnGlass> {
  Rain() {
    system.pane.area.SetCentered(400, 300, {200, 150, 0});  // 0..400, 0..300
    system.properties.size.Set(8);
    system.gravity.Set(200);
    system.direction.Set(270);  // down the screen
    // The base constructor attached the mech while the pane, size and gravity still had their
    // defaults. Attaching again lets the values set above take part.
    system.AttachMech(&mech);
  }
};

// Predicts a drop from a second generator with the same seed. The prediction holds just as long as
// InitDrop draws in the order used here: cell, drag, switch time, size, turn. A draw added,
// dropped or moved in InitDrop makes the later comparisons fail.
TEST(RainOnGlass, ADropsBirthFollowsTheRuntimeSequence) {
  Rain r;
  r.system.properties.start_angle.Set(10);
  r.system.properties.angle_spread.Set(5);
  EngineParticle* drop = nullptr;
  uint32_t seed = 0;
  // The probe is a generator of its own, so the search does not advance the sequence that InitDrop
  // will use. Should no seed below 50 qualify, the check on k further down is there to report it.
  for (; seed < 50; ++seed) {  // a seed whose first drop is a still one (k != 0)
    CrtRandom probe(seed);
    if (probe.Next() % 4 != 0) break;
  }
  CrtSrand(seed);
  CrtRandom mirror(seed);
  // The ranges that follow from these formulas are drag 1 to 20, switch time 0.1 to 1 second, size
  // factor 0.5 to 0.8 and turn -5 to 5 degrees. The 11 in the turn is 2 x 5 + 1 for the angle
  // spread of 5 set above.
  const int k = mirror.Next() % 4;
  const float drag = UnitDraw(mirror) * 19 + 1;
  const float switchTime = UnitDraw(mirror) * 0.9f + 0.1f;
  const float size = UnitDraw(mirror) * 0.3f + 0.5f;
  const int turn = mirror.Next() % 11 - 5;
  EngineParticleList& list = r.system.particles;
  drop = list.Birth({100, 100, 0});
  r.system.InitDrop(*drop);
  EXPECT_NE(k, 0);
  EXPECT_FLOAT_EQ(drop->SizeFactor(), size);
  EXPECT_TRUE(drop->Has(kRainLanding));
  EXPECT_FALSE(drop->Has(kRainRunning));
  EXPECT_FLOAT_EQ(drop->AlphaFactor(), 0);
  // Up-stream by size x 10 x size factor (1 then): 80 pixels above its place.
  EXPECT_NEAR(drop->position.y, 20, 1e-3f);
  // Direction 270 has no sideways part, so the shift up-stream leaves x alone.
  EXPECT_NEAR(drop->position.x, 100, 1e-3f);
  // The order of the routines is fixed: the checks below, and tests that reach for routine 0 to
  // end the fall, address them by index.
  ASSERT_EQ(drop->routines.size(), 4u);
  // The fall aims at the place of birth, not at the raised position the drop starts from, so the
  // drop lands where it was born.
  EXPECT_EQ(std::get<IPR_RainFall>(drop->routines[0]).target, (Vec3{100, 100, 0}));
  const auto& dynamic = std::get<IPR_RainDynamic>(drop->routines[1]);
  EXPECT_FLOAT_EQ(dynamic.drag, drag);
  EXPECT_FLOAT_EQ(dynamic.switch_time, switchTime);
  // Screen y grows downward, so direction 270 gives a positive y here even though the direction's
  // own axis has y = -1 at that angle.
  EXPECT_NEAR(dynamic.gravity.y, 200, 1e-3f);
  EXPECT_TRUE(std::holds_alternative<IPR_Kinematic>(drop->routines[2]));
  EXPECT_TRUE(std::holds_alternative<IPR_RainInteractionRoutine>(drop->routines[3]));
  // The image is a 2 x 2 grid of cells, each half as wide and high as the whole, and k picks the
  // cell. With k = 2 the offset is (0, 0.5). Cell 0 belongs to the drops that run from birth,
  // which is why the seed was chosen to avoid it.
  const float atlas[4][2] = {{0, 0}, {0.5f, 0}, {0, 0.5f}, {0.5f, 0.5f}};
  EXPECT_FLOAT_EQ(drop->tex[0], 0.5f);
  EXPECT_FLOAT_EQ(drop->tex[2], atlas[k][0]);
  EXPECT_FLOAT_EQ(drop->tex[3], atlas[k][1]);
  // The start angle of 10 plus the turn gives 5 to 15 degrees. An off-diagonal entry is enough to
  // compare, since it changes with the angle and its sign tells a left turn from a right one.
  const Matrix want = Matrix::RotationZ(static_cast<float>(10 + turn) * kPi / 180);
  EXPECT_NEAR(drop->matrix.m[0][1], want.m[0][1], 1e-6f);
  // Both sequences must now stand at the same place, which shows that Birth and InitDrop together
  // took exactly five draws.
  EXPECT_EQ(mirror.Next(), CrtRand());
}

TEST(RainOnGlass, OneDropInFourRunsFromBirth) {
  Rain r;
  int running = 0, total = 0;
  for (int i = 0; i < 2000; ++i) {
    EngineParticle* d = r.system.particles.Birth({100, 100, 0});
    r.system.InitDrop(*d);
    running += d->Has(kRainRunning);
    ++total;
    if (d->Has(kRainRunning)) {
      EXPECT_FLOAT_EQ(d->SizeFactor(), 1);
      EXPECT_FLOAT_EQ(d->tex[2], 0);
      EXPECT_FLOAT_EQ(d->tex[3], 0);
    }
  }
  EXPECT_NEAR(static_cast<double>(running) / total, 0.25, 0.04);
}

// The drops are 1 apart in x and 4 in y, a distance of about 4.1, while each is 8 x 0.8 = 6.4 in
// size, so they touch. The lower one is born first on purpose: finding the upper one in front
// later can then come only from sorting.
TEST(RainOnGlass, TheUpperOfTwoTouchingStillDropsMergesIntoTheLowerWhichThenRuns) {
  Rain r;
  EngineParticleList& list = r.system.particles;
  EngineParticle* lower = list.Birth({100, 108, 0});
  EngineParticle* upper = list.Birth({101, 104, 0});
  for (EngineParticle* d : {lower, upper}) {
    d->SizeFactor() = 0.8f;
    // Routines are added by hand instead of through InitDrop, so neither drop is landing or
    // running and no random draw decides their size.
    d->AddRoutine(IPR_RainDynamic({0, 200, 0}));
    d->AddRoutine(IPR_Kinematic{});
  }
  list.AppendBirths();
  // Without new births, the list size checked at the end speaks of these two drops alone.
  r.system.rate.rate.Set(0);
  // One step is enough to mark the upper drop as merging, but both are still in the list. Sorting
  // changes the order without moving the particles in memory, so the pointers taken at birth still
  // identify them.
  r.system.Emit(0.01f);
  EXPECT_TRUE(upper->Has(kRainMerging));
  EXPECT_FALSE(lower->Has(kRainMerging));
  EXPECT_EQ(&list.front(), upper);  // sorted: the upper drop first
  // Another 0.2 seconds let the merge finish. The upper drop has then left the list, so its
  // pointer must not be read after this loop.
  for (int i = 0; i < 20; ++i) r.system.Emit(0.01f);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(&list.front(), lower);
  EXPECT_TRUE(lower->Has(kRainRunning));
  // Volumes add, not sizes: 0.8 cubed is 0.512, twice that is 1.024, and the cube root is about
  // 1.008.
  EXPECT_NEAR(lower->SizeFactor(), std::cbrt(2 * 0.512f), 1e-3f);  // about 1.008: it falls freely
  EXPECT_GT(lower->velocity.y, 0);
}

TEST(RainOnGlass, DropsThatLeaveThePaneDie) {
  Rain r;
  EngineParticle* d = r.system.particles.Birth({200, 280, 0});
  r.system.InitDrop(*d);
  r.system.particles.AppendBirths();
  // InitDrop may have made a still or a running drop and has raised it up-stream. Ending the fall,
  // putting it back at y = 280 and setting size and flags by hand makes the outcome independent of
  // the draw. std::get throws if routine 0 is not the fall, so this relies on InitDrop adding the
  // fall first in both cases.
  d->Clear(kRainLanding);
  std::get<IPR_RainFall>(d->routines[0]).remaining = 0;
  d->position = {200, 280, 0};
  d->Set(kRainRunning);
  d->SizeFactor() = 1.2f;
  r.system.rate.rate.Set(0);
  float t = 0;
  // Update takes the time on the clock, not a step, so t must keep rising. The drop has up to 5
  // seconds to cross the 20 pixels left to the pane's edge at 300.
  for (int i = 0; i < 100 && !r.system.particles.empty(); ++i) r.system.Update(t += 0.05f);
  EXPECT_TRUE(r.system.particles.empty());
}

TEST(RainOnGlass, WarmsUpForOneHundredAndFiftyStepsOfTwoListSteps) {
  // Counts the calls of Emit and passes each one on, so the warm-up still fills the list as usual.
  struct CountingRain : KL_RainOnGlass {
    void Emit(float dt) override {
      ++emits;
      KL_RainOnGlass::Emit(dt);
    }
    int emits = 0;
  } rain;
  TestMech mech;
  rain.pane.area.SetCentered(400, 300, {200, 150, 0});
  rain.properties.size.Set(8);
  rain.AttachMech(&mech);
  rain.Reset();
  // A warm-up of 15 seconds in 150 calls makes each step 0.1 second long.
  EXPECT_EQ(rain.emits, 150);
  EXPECT_GT(rain.particles.size(), 100u);  // 20 a second for 15 seconds, less the merged
}

// The second case has height but no width, so a test of the height alone would let it through.
// Stored rates count a fifth per second, so 1000 asks for 200 drops a second, about 2000 over the
// 10 seconds run here; a single one slipping through fails the test.
TEST(RainOnGlass, NoDropsOnAPaneOfNoAreaOrAtNoSize) {
  for (int which = 0; which < 3; ++which) {
    Rain r;
    if (which == 0) r.system.pane.area.SetCentered(0, 0, {100, 100, 0});  // all corners at one point
    if (which == 1) r.system.pane.area.SetCentered(0, 300, {100, 100, 0});  // a line
    if (which == 2) r.system.properties.size.Set(0);
    r.system.rate.rate.Set(1000);
    r.system.AttachMech(&r.mech);
    float t = 0;
    for (int i = 0; i < 200; ++i) r.system.Update(t += 0.05f);
    EXPECT_TRUE(r.system.particles.empty()) << which;
  }
}

TEST(RainOnGlass, AHeavyDownpourStaysWithinTheListsBound) {
  Rain r;
  r.system.rate.rate.Set(UINT32_MAX);
  r.system.properties.angle_spread.Set(UINT32_MAX);  // 2 x spread + 1 must not wrap to 0
  float t = 0;
  for (int i = 0; i < 3; ++i) r.system.Update(t += 0.05f);
  // The lower bound below matters as well: reaching the limit must not end with an empty list.
  EXPECT_LE(r.system.particles.size(), EngineParticleList::kMaxParticles);
  EXPECT_GT(r.system.particles.size(), 0u);
}

TEST(RainOnGlassRecord, TheCurrentRecord) {
  DocumentWriter w;
  w.WriteLevel(u"KL_RainOnGlass", 1);
  w.WriteUInt(40);
  // Four corners of x, y, z, going down the left side first and then the right: (0, 0), (0, 300),
  // (400, 0), (400, 300). Corner 3 is therefore the one opposite the origin.
  for (float f : {0.f, 0.f, 0.f, 0.f, 300.f, 0.f, 400.f, 0.f, 0.f, 400.f, 300.f, 0.f}) w.WriteFloat(f);
  w.WriteUInt(150);
  w.WriteUInt(270);
  WriteControlLevel(w);
  const std::vector<uint8_t> bytes = w.Take();
  bool whole = false;
  auto s = ReadTaggedAs<KL_RainOnGlass>(bytes, &whole);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(whole);
  EXPECT_FLOAT_EQ(s->rate.rate.Result(), 8);
  EXPECT_EQ(s->pane.area.corners[3].Get(), (Vec3{400, 300, 0}));
  EXPECT_FLOAT_EQ(s->gravity.Result(), 150);
  EXPECT_EQ(s->direction.Get(), 270u);
  // The axis is derived from the stored angle, so this shows that reading the record also brings
  // the axis up to date.
  EXPECT_NEAR(s->direction.AxisX().y, -1, 1e-6f);
  EXPECT_FLOAT_EQ(s->WarmUpTime(), 15.0f);
  EXPECT_EQ(Written(*s), bytes);
}

// ---- wanderers

struct Wanderers : Running<MRV_BrownAnimation> {
  // Overrides the defaults under which the base constructor attached, then attaches again so that
  // the system is filled with these values. A size of 50 means half the image's own size.
  Wanderers() {
    system.region.area.SetCentered(200, 100, {300, 200, 0});  // 200..400, 150..250
    system.count.Set(12);
    system.motion.Set(25);  // 1.0
    system.properties.size.Set(50);
    mech.loads = 0;
    system.AttachMech(&mech);
  }
};

// No Update has run yet, so the twelve come from attaching alone.
TEST(Wanderers, TheCountOfWanderersWithTheirBrownianRoutine) {
  Wanderers w;
  ASSERT_EQ(w.system.particles.size(), 12u);
  for (const EngineParticle& p : w.system.particles) {
    ASSERT_EQ(p.routines.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<IPR_Brownian>(p.routines[0]));
    EXPECT_GE(p.position.x, 200);
    EXPECT_LE(p.position.x, 400);
  }
  w.system.count.Set(5);
  // Fill works in both directions: with 12 present and 5 wanted it removes the surplus.
  w.system.Fill();
  EXPECT_EQ(w.system.particles.size(), 5u);
}

// Runs 30 seconds. Wanderers may stray over the region's edge, so the limits lie 100 pixels
// outside its 200..400 by 150..250.
TEST(Wanderers, NeverLeaveTheListAndStayNearTheirRegion) {
  Wanderers w;
  float t = 0;
  for (int i = 0; i < 600; ++i) w.system.Update(t += 0.05f);
  EXPECT_EQ(w.system.particles.size(), 12u);
  for (const EngineParticle& p : w.system.particles) {
    EXPECT_GT(p.position.x, 100);
    EXPECT_LT(p.position.x, 500);
    EXPECT_GT(p.position.y, 50);
    EXPECT_LT(p.position.y, 350);
  }
  EXPECT_EQ(w.mech.parts.QuadCount(0), 12u);
  // Half the 64 x 32 image.
  const QuadVertex* q = w.mech.parts.QuadAt(0, 0);
  // A size of 50 turns 64 x 32 into 32 x 16. Vertices 0 and 1 share a side and differ in height, 0
  // having the larger y; vertex 2 lies on the other side.
  EXPECT_NEAR(q[2].x - q[0].x, 32, 1e-3f);
  EXPECT_NEAR(q[0].y - q[1].y, 16, 1e-3f);
}

// The second Reset catches two mistakes the first could hide: adding to the wanderers already
// there, which would give 24, and clearing them without filling again.
TEST(Wanderers, AResetOnATimeLineThatIsNotContinuousStillShowsThem) {
  RegisterParticleSystems();
  Wanderers w;
  w.system.timing.SetKind(kRandom);
  w.system.Reset();
  EXPECT_EQ(w.system.particles.size(), 12u);
  w.system.Reset();
  EXPECT_EQ(w.system.particles.size(), 12u);
}

TEST(Wanderers, AContinuousResetPreRunsThemWithoutBirths) {
  Wanderers w;
  // A copy of the position, because Reset may change or replace the particle itself.
  const Vec3 before = w.system.particles.front().position;
  w.system.Reset();
  EXPECT_EQ(w.system.particles.size(), 12u);
  EXPECT_NE(w.system.particles.front().position, before);
}

TEST(WanderersRecord, TheCurrentRecord) {
  DocumentWriter w;
  w.WriteLevel(u"MRV_BrownAnimation", 1);
  // The count comes first, then the motion, whose 50 reads as 2 just as the fixture's 25 reads as
  // 1. The four numbers differ, so values read in the wrong order show up.
  for (uint32_t v : {9u, 50u, 20u, 10u}) w.WriteUInt(v);
  for (float f : {0.f, 0.f, 0.f, 0.f, 300.f, 0.f, 400.f, 0.f, 0.f, 400.f, 300.f, 0.f}) w.WriteFloat(f);
  WriteControlLevel(w);
  const std::vector<uint8_t> bytes = w.Take();
  bool whole = false;
  auto s = ReadTaggedAs<MRV_BrownAnimation>(bytes, &whole);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(whole);
  EXPECT_EQ(s->count.Get(), 9u);
  EXPECT_FLOAT_EQ(s->motion.Result(), 2);
  EXPECT_FLOAT_EQ(s->change_rate.Result(), 0.5f);
  EXPECT_FLOAT_EQ(s->steer_time.Result(), 0.22f);
  EXPECT_FLOAT_EQ(s->brown_speed.Factor(), 1);
  EXPECT_EQ(Written(*s), bytes);
}

// ---- fireflies

struct Fireflies : Running<MRV_Firefly> {
  Fireflies() {
    system.region.area.SetCentered(200, 100, {300, 200, 0});
    system.count.Set(3);
    system.motion.Set(25);
    system.properties.size.Set(16);
    system.tracer.lifetime.Set(100);  // a second
    system.tracer.rate.rate.Set(50);  // ten a second per firefly
    system.tracer.look.size.Set(6);
    // The base constructor's attach has already loaded images. Clearing the counter leaves the
    // loads of the attach below to be counted on their own.
    mech.loads = 0;
    system.AttachMech(&mech);
  }
};

TEST(Fireflies, TwoPartsTheTrailUnderTheFireflies) {
  Fireflies f;
  EXPECT_EQ(f.mech.loads, 2);
  ASSERT_EQ(f.mech.parts.PartCount(), 2u);
  float t = 0;
  for (int i = 0; i < 10; ++i) f.system.Update(t += 0.1f);
  EXPECT_EQ(f.mech.parts.QuadCount(1), 3u);
  // Three fireflies shed ten particles a second, each living one second, which gives 30 alive at
  // once. The margin of 3 allows for births and deaths that fall right on a step.
  EXPECT_NEAR(static_cast<double>(f.system.tracer.trail.size()), 30.0, 3.0);
  EXPECT_EQ(f.mech.parts.QuadCount(0), f.system.tracer.trail.size());
  RecordingParticleTarget target;
  f.system.Render(target);
  // Each part makes three calls, the draw being the last of them. Part 0 is the trail, so drawing
  // it first puts the fireflies on top.
  ASSERT_EQ(target.calls.size(), 6u);
  EXPECT_EQ(target.calls[2], "draw 0 BlendNormal");
  EXPECT_EQ(target.calls[5], "draw 1 BlendNormal");
}

// The particle starts 10 to the right of and 5 above the firefly's place and lives 2 seconds, so
// coming back takes a velocity of (-5, 2.5) a second. The drift of -1 is the default and stands
// for this return.
TEST(Fireflies, WithoutDriftATrailParticleReturnsToItsFireflysPlaceAtTheEndOfItsLife) {
  MRV_ParticleTracer tracer;
  tracer.lifetime.Set(200);  // two seconds
  EngineParticle p;
  p.Init({110, 95, 0});
  tracer.InitParticle(p, {100, 100, 0}, 16);
  EXPECT_FLOAT_EQ(tracer.drift.Result(), -1);
  // Twenty steps of 0.1 add up to exactly the lifetime. The particle belongs to no list, so it can
  // still be read at the end of its life.
  for (int i = 0; i < 20; ++i) p.Step(0.1f);
  EXPECT_NEAR(p.position.x, 100, 1e-3f);
  EXPECT_NEAR(p.position.y, 100, 1e-3f);
}

TEST(Fireflies, PositiveDriftSpreadsTheTrailInARandomDirection) {
  MRV_ParticleTracer tracer;
  tracer.lifetime.Set(100);
  tracer.drift.Set(100);  // a = 1
  CrtSrand(17);
  CrtRandom mirror(17);
  // These draws come before the length, so a draw added to the look's set-up must be skipped here
  // too.
  for (int i = 0; i < 4; ++i) mirror.Next();  // the look's f, h, m and rotation
  const float length = UnitDraw(mirror) * 20;
  EngineParticle p;
  // Starting on the firefly's own place leaves nothing to return to, so any velocity found comes
  // from the drift.
  p.Init({50, 50, 0});
  tracer.InitParticle(p, {50, 50, 0}, 20);
  EXPECT_NEAR(Length(p.velocity), length, 1e-3f);
  EXPECT_FLOAT_EQ(p.AlphaFactor(), 0);
}

TEST(Fireflies, NoTrailWithoutALifetimeAndTheTrailsImageStaysOnItsFirstFrame) {
  Fireflies f;
  f.system.tracer.lifetime.Set(0);
  // Three frames of 0.05 second each. Attaching again below gives both looks the animated image.
  f.mech.sprite = Sprite(16, 16, {0.05f, 0.05f, 0.05f});
  f.system.AttachMech(&f.mech);
  float t = 0;
  for (int i = 0; i < 20; ++i) f.system.Update(t += 0.1f);
  EXPECT_TRUE(f.system.tracer.trail.empty());
  f.system.properties.frame_speed.Set(100);
  // The clock goes on from 2 to 4 seconds instead of starting over, since Update expects rising
  // times.
  for (int i = 0; i < 20; ++i) f.system.Update(t += 0.1f);
  EXPECT_GT(f.system.properties.sprites[0].clock.lastSwitch, 0);  // the fireflies' frames run
  EXPECT_EQ(f.system.tracer.look.sprites[0].clock.frame, 0u);
  EXPECT_FLOAT_EQ(f.system.tracer.look.sprites[0].clock.lastSwitch, 0);
}

TEST(Fireflies, EitherLooksScreenGlowAsksForTheBackground) {
  Fireflies f;
  EXPECT_FALSE(f.system.NeedsBackground());
  // The fireflies' own look is left as it was, so the answer has to come from the trail's.
  f.system.tracer.look.glow_mode.Set(2);
  EXPECT_TRUE(f.system.NeedsBackground());
}

// The part after "trail_" is looked up in the tracer and its look, so "trail_size" and "size"
// reach two different fields. A name unknown after the prefix is refused instead of falling
// through to the fireflies.
TEST(Fireflies, TheTrailsFieldsGoByTheirOwnNamesAfterTrail) {
  MRV_Firefly f;
  EXPECT_TRUE(f.SetField("trail_lifetime", "150"));
  EXPECT_TRUE(f.SetField("trail_size", "9"));
  EXPECT_TRUE(f.SetField("size", "20"));
  EXPECT_FLOAT_EQ(f.tracer.lifetime.Result(), 1.5f);
  EXPECT_EQ(f.tracer.look.size.Get(), 9u);
  EXPECT_EQ(f.properties.size.Get(), 20u);
  EXPECT_EQ(f.FieldText("trail_size"), "9");
  EXPECT_FALSE(f.SetField("trail_nothing", "1"));
}

// Builds a firefly record level by level, from the most derived to the base. The version changes
// nothing but the number in the level's head; tracerVersion changes the layout, and images sets
// how many image links follow.
std::vector<uint8_t> FireflyRecord(int32_t version, int32_t tracerVersion, int images = 2) {
  DocumentWriter w;
  w.WriteLevel(u"MRV_Firefly", version);
  w.WriteInt(tracerVersion);
  if (tracerVersion >= 2) {
    w.WriteInt(6);
    w.WriteWString(u"Trail");
    WriteBlockFields(w, 6);
  }
  w.WriteUInt(50);   // rate
  w.WriteUInt(120);  // lifetime
  // The first tracer version stored a size between lifetime and spread. Later ones take it from
  // the block above, so 11 against the block's 24 tells which path was read.
  if (tracerVersion == 1) w.WriteUInt(11);  // the trail's size
  w.WriteUInt(30);   // spread
  w.WriteUInt(100);  // drift: 1.0
  w.WriteInt(1);     // invert gravity
  w.WriteLevel(u"MRV_BrownAnimation", 1);
  for (uint32_t v : {4u, 25u, 0u, 0u}) w.WriteUInt(v);
  for (float f : {0.f, 0.f, 0.f, 0.f, 300.f, 0.f, 400.f, 0.f, 0.f, 400.f, 300.f, 0.f}) w.WriteFloat(f);
  w.WriteLevel(u"MRV_ParticleSystemCtrl", 5);
  // A property block of version 1, which stores no ramps, orientation or glow.
  w.WriteParamValue(1);
  w.WriteWString(u"Firefly");
  w.WriteInt(images);
  for (int i = 0; i < images; ++i) {
    w.WriteWString(i == 0 ? u"trail.png" : u"fly.png");
    w.WriteInt64(i + 1);
  }
  w.WriteWString(u"fly.fxo");
  w.WriteInt64(3);
  for (uint32_t v : {100u}) w.WriteUInt(v);  // frame speed
  for (int32_t v : {0, 0, 0}) w.WriteInt(v);
  w.WriteUInt(16);         // size
  w.WriteInt(0x00FFCC);    // colour
  w.WriteUInt(10);         // transparency
  w.WriteUInt(100);        // speed
  WriteSceneLevel(w);
  return w.Take();
}

TEST(FireflyRecord, TheCurrentRecordWithItsTracerBlock) {
  const std::vector<uint8_t> bytes = FireflyRecord(2, 3);
  bool whole = false;
  auto f = ReadTaggedAs<MRV_Firefly>(bytes, &whole);
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(whole);
  const MRV_ParticleTracer& t = f->tracer;
  EXPECT_FLOAT_EQ(t.rate.rate.Result(), 10);
  EXPECT_FLOAT_EQ(t.lifetime.Result(), 1.2f);
  EXPECT_FLOAT_EQ(t.spread.Result(), 0.3f);
  EXPECT_FLOAT_EQ(t.drift.Result(), 1.0f);
  EXPECT_EQ(t.invert_gravity.Get(), 1);
  EXPECT_EQ(t.look.texture_name.Get(), u"Trail");
  EXPECT_EQ(t.look.size.Get(), 24u);
  EXPECT_EQ(t.look.shrink_from.Get(), 70u);  // tracer version 3: the block's own ramps
  EXPECT_EQ(f->count.Get(), 4u);
  EXPECT_EQ(f->properties.images.size(), 2u);
  // The property block of the control level was version 1: written back as version 6.
  auto again = RoundTrip(*f);
  ASSERT_NE(again, nullptr);
  // The bytes read cannot serve for comparison, so two writings are compared: what was written
  // must read back to the same state.
  EXPECT_EQ(Written(*again), Written(*f));
}

// Tracer version 2 stores a block with ramps of its own, yet the reader replaces them with the
// fixed ones: shrink_from becomes 0 here, where version 3 keeps the stored 70.
TEST(FireflyRecord, OlderTracerVersions) {
  for (int32_t tracer : {1, 2}) {
    bool whole = false;
    auto f = ReadTaggedAs<MRV_Firefly>(FireflyRecord(2, tracer), &whole);
    ASSERT_NE(f, nullptr) << tracer;
    EXPECT_TRUE(whole) << tracer;
    const ParticleProps& look = f->tracer.look;
    EXPECT_EQ(look.size.Get(), tracer == 1 ? 11u : 24u) << tracer;
    EXPECT_EQ(look.grow_until.Get(), 0u);
    EXPECT_EQ(look.shrink_from.Get(), 0u);
    EXPECT_EQ(look.fade_in_until.Get(), 10u);
    EXPECT_EQ(look.fade_out_from.Get(), 0u);
    EXPECT_FLOAT_EQ(look.fade_in_until.Result(), 0.1f);
  }
}

// The first image goes to the trail and the second stays with the fireflies, while colour,
// transparency and effect are shared by both looks.
TEST(FireflyRecord, VersionOneSplitsItsOneLookBetweenTrailAndFireflies) {
  bool whole = false;
  auto f = ReadTaggedAs<MRV_Firefly>(FireflyRecord(1, 1), &whole);
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(whole);
  const ParticleProps& trail = f->tracer.look;
  ASSERT_EQ(trail.images.size(), 1u);
  EXPECT_EQ(trail.images[0]->GetPath(), u"trail.png");
  EXPECT_EQ(trail.colour.color.Get(), 0x00FFCCu);
  EXPECT_EQ(trail.colour.transparency.Get(), 10u);
  EXPECT_EQ(trail.colour.Alpha(), f->properties.colour.Alpha());
  EXPECT_EQ(trail.effect.GetPath(), u"fly.fxo");
  ASSERT_EQ(f->properties.images.size(), 1u);
  EXPECT_EQ(f->properties.images[0]->GetPath(), u"fly.png");
}

TEST(FireflyRecord, AVersionOneRecordWithOneImageGivesItToBoth) {
  auto f = ReadTaggedAs<MRV_Firefly>(FireflyRecord(1, 1, 1));
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->tracer.look.images.size(), 1u);
  ASSERT_EQ(f->properties.images.size(), 1u);
  EXPECT_EQ(f->properties.images[0]->GetPath(), u"trail.png");
  // With no image at all there is nothing to share out, and the record must still be read.
  auto none = ReadTaggedAs<MRV_Firefly>(FireflyRecord(1, 1, 0));
  ASSERT_NE(none, nullptr);
  EXPECT_TRUE(none->tracer.look.images.empty());
  EXPECT_TRUE(none->properties.images.empty());
}

}  // namespace
}  // namespace zv::test
