// The control of the engine-family systems and the look of its particles: the clock, the
// warm-up, the birth ramps with the C runtime's random sequence, the quads and the drawing
// sequence.
#include <gtest/gtest.h>

#include <cmath>

#include "document/crt_random.h"
#include "document/runtime_factory.h"
#include "engine_test_support.h"
#include "render/core/transform_node.h"

namespace zv::test {
namespace {

// Maps one draw, 0 to 32767, onto 0 to 1 with both ends included. Each call advances the generator
// by one, so the order of calls is part of what a test checks.
float UnitDraw(CrtRandom& r) { return static_cast<float>(r.Next()) / 32767.0f; }

// A system that records its emission steps and gives each step `births` particles that
// live for `life` seconds.
class TestSystem final : public StoredLevel<TestSystem, MRV_ParticleSystemCtrl> {
 public:
  static constexpr char16_t kTag[] = u"TestSystem";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() { return Fields(); }

  // Called once for each step of the system. The new particles wait apart until AppendBirths joins
  // them to the list. Birth returns null when the list is full and its result is used unchecked,
  // so `births` must stay far below the list's cap.
  void Emit(float dt) override {
    steps.push_back(dt);
    for (int i = 0; i < births; ++i) particles.Birth({10, 20, 0})->AddRoutine(IPR_ConstantAge{life});
    particles.AppendBirths();
  }
  // The base class takes the mech first, then one part is asked for; the tests read quads from
  // part 0.
  void AttachMech(ParticleMech* m) override {
    MRV_ParticleSystemCtrl::AttachMech(m);
    UseParts(1);
  }
  // Expects births that are still waiting, not yet joined to the list. `init` is run on the
  // particles to give them their routines.
  template <class Init>
  void Staggered(float dt, Init&& init) {
    SpawnStaggered(dt, init);
  }

  // One entry for each Emit, so its size counts the steps and its values are the scaled step
  // lengths.
  std::vector<float> steps;
  int births = 0;
  // Long enough that no particle dies of age unless a test shortens it.
  float life = 100;
};

// `mech` is declared before `system` so that it is destroyed after it: the system keeps a pointer
// to it.
struct Attached {
  Attached() { system.AttachMech(&mech); }
  TestMech mech;
  TestSystem system;
};

TEST(SystemClock, ALongFrameAdvancesByAtMostAFifthOfASecondTimesTheSpeed) {
  TestSystem s;
  s.speed.Set(150);  // 1.5
  s.Update(1.0f);
  // The frame is 1 s long but counts as 0.2 s, and 0.2 x 1.5 = 0.3.
  EXPECT_FLOAT_EQ(s.speed.step, 0.3f);
  // Update takes absolute time. The last time seen is 1.0 and not the shortened 0.2, so this frame
  // is 0.1 s long; measured from 0.2 it would be cut to a fifth of a second again.
  s.Update(1.1f);
  EXPECT_FLOAT_EQ(s.speed.step, 0.1f * 1.5f);
  s.Update(0.5f);  // time ran back: no step
  EXPECT_FLOAT_EQ(s.speed.step, 0);
  EXPECT_FLOAT_EQ(s.speed.time, 0.3f + 0.15f);
  // The frame whose step is zero still reaches Emit, so a system must cope with a dt of 0.
  EXPECT_EQ(s.steps.size(), 3u);
  EXPECT_FLOAT_EQ(s.steps[0], 0.3f);
}

TEST(SystemClock, TheFrameStepsTheParticlesThenEmitsThenWritesTheQuads) {
  Attached a;
  a.system.births = 2;
  // Longer than one step and shorter than two, so the count tells the order of the work. Born
  // after the step, the first two have age 0.1 at the second frame and 0.2 at the third, where
  // they die: 2 + 2 - 2 + 2 = 4. Emitting before the step would age them one frame sooner and
  // leave two.
  a.system.life = 0.15f;
  a.system.Update(0.1f);
  EXPECT_EQ(a.system.particles.size(), 2u);
  EXPECT_EQ(a.mech.parts.QuadCount(0), 2u);  // the new particles have their quads
  a.system.Update(0.2f);
  a.system.Update(0.3f);  // the first two die in this step, before two more are born
  EXPECT_EQ(a.system.particles.size(), 4u);
  EXPECT_EQ(a.mech.parts.QuadCount(0), 4u);
}

TEST(WarmUp, StepCountsOfTheSinglePrecisionAccumulator) {
  // The steps are 0.1f added up in single precision. After 50 of them the sum is still just below
  // 5, so one more is taken, while for 15 the rounding goes the other way and 150 are enough.
  EXPECT_EQ(MRV_ParticleSystemCtrl::WarmUpSteps(5.0f), 51);
  EXPECT_EQ(MRV_ParticleSystemCtrl::WarmUpSteps(8.0f), 81);
  EXPECT_EQ(MRV_ParticleSystemCtrl::WarmUpSteps(15.0f), 150);
  EXPECT_EQ(MRV_ParticleSystemCtrl::WarmUpSteps(0.0f), 0);
}

TEST(WarmUp, ATimeThatIsNoUsableNumberOfStepsIsBounded) {
  const int most = MRV_ParticleSystemCtrl::WarmUpSteps(MRV_ParticleSystemCtrl::kMaxWarmUpTime);
  // The longest warm-up is about 600 steps of 0.1 s, close to a minute. The band leaves room for
  // the rounding of the sum.
  EXPECT_GT(most, 590);
  EXPECT_LT(most, 610);
  EXPECT_EQ(MRV_ParticleSystemCtrl::WarmUpSteps(INFINITY), most);
  // Every comparison with NaN is false, so a bare "greater than the maximum" test would let it
  // through. It has to end at the same bound as infinity.
  EXPECT_EQ(MRV_ParticleSystemCtrl::WarmUpSteps(NAN), most);
  EXPECT_EQ(MRV_ParticleSystemCtrl::WarmUpSteps(1e30f), most);
}

TEST(WarmUp, AContinuousTimeLinePreRunsTheSystemWithoutTouchingItsClock) {
  TestSystem s;
  s.births = 1;
  s.life = 1.0f;
  // No mech is attached: the warm-up has to run on the particles alone, without parts to write
  // quads to.
  s.Reset();
  ASSERT_EQ(s.steps.size(), 51u);
  for (float dt : s.steps) EXPECT_FLOAT_EQ(dt, 0.1f);
  // Births follow the step, so after the last step the ages run from 0 to 0.9, which makes ten;
  // the particle that reaches 1.0 is gone.
  EXPECT_EQ(s.particles.size(), 10u);  // one a step, each living ten steps
  EXPECT_FLOAT_EQ(s.speed.time, 0);
}

TEST(WarmUp, AnyOtherTimeLineStartsEmpty) {
  RegisterParticleSystems();
  for (int32_t kind : {kRandom, kManual, kDependent}) {
    TestSystem s;
    s.births = 3;
    // Puts three particles in by hand, so that an empty list afterwards is the work of Reset. This
    // call is also the one step counted below; a warm-up would add more.
    s.Emit(0.1f);
    s.timing.SetKind(kind);
    s.Reset();
    EXPECT_TRUE(s.particles.empty()) << kind;
    EXPECT_EQ(s.steps.size(), 1u) << kind;
  }
}

TEST(Births, StaggeredBirthsArePreSteppedAcrossTheStep) {
  TestSystem s;
  // Left waiting on purpose. Staggered both ages them and joins them to the list, since the walk
  // below finds them there.
  for (int i = 0; i < 4; ++i) s.particles.Birth({});
  s.Staggered(0.1f, [](EngineParticle& p) { p.AddRoutine(IPR_ConstantAge{100}); });
  std::vector<float> ages;
  for (const EngineParticle& p : s.particles) ages.push_back(p.Age());
  ASSERT_EQ(ages.size(), 4u);
  // Particle i of n is stepped ahead by i x dt / n: with 0.1 s and four births that is 0.025 s
  // apart, and the first is not aged at all.
  const float want[] = {0, 0.025f, 0.05f, 0.075f};
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(ages[i], want[i]);
}

// ---- the birth ramps

struct Ramps {
  // In the order the routines were added: size in, size out, alpha in, alpha out. The tests index
  // by that order.
  std::vector<IPR_Increment> increments;
};

// Copies the ramps out, so stepping the particle later does not change what was collected.
// Routines of other types, such as the age, are passed over.
Ramps RampsOf(const EngineParticle& p) {
  Ramps r;
  for (const auto& routine : p.routines)
    if (const auto* inc = std::get_if<IPR_Increment>(&routine)) r.increments.push_back(*inc);
  return r;
}

TEST(BirthRamps, TheRandomFactorsSpinAndRotationFollowTheRuntimeSequence) {
  ParticleProps look;
  look.size_jitter.Set(40);   // f in 0.6 .. 1
  look.alpha_jitter.Set(20);  // h in 0.8 .. 1
  look.spin_jitter.Set(50);   // m in 0.5 .. 1
  look.spin_direction.Set(2);
  look.start_angle.Set(30);
  look.angle_spread.Set(10);
  look.size_start.Set(50);
  look.alpha_start.Set(25);
  CrtSrand(1234);
  // Seeded like the runtime's own generator. The draws below must stay in the order of the code
  // under test: size, alpha, spin amount, spin sign, angle. Swapping two of them gives each the
  // other's random number.
  CrtRandom mirror(1234);
  const float f = UnitDraw(mirror) * (1 - 0.6f) + 0.6f;
  const float h = UnitDraw(mirror) * (1 - 0.8f) + 0.8f;
  const float m = UnitDraw(mirror) * (1 - 0.5f) + 0.5f;
  // The sign takes a whole draw of its own, and an even number means a positive spin.
  const bool positive = mirror.Next() % 2 == 0;
  // The spread lies on both sides of the start angle: 30 degrees with a spread of 10 gives 20 to
  // 40.
  const float degrees = 30 + UnitDraw(mirror) * 2 * 10 - 10;

  EngineParticle p;
  p.Init({});
  look.InitParticleRoutines(p, IPR_ConstantAge{2}, 2);
  // The random factor scales the whole size course, so the particle starts at 50 % of f and not at
  // 50 % of full size.
  EXPECT_FLOAT_EQ(p.SizeFactor(), f * 0.5f);
  EXPECT_FLOAT_EQ(p.AlphaFactor(), h * 0.25f);
  EXPECT_FLOAT_EQ(p.SpinRate(), positive ? m : -m);
  const Matrix want = Matrix::RotationZ(degrees * kPi / 180);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(p.matrix.m[i][j], want.m[i][j], 1e-6f);
  // The two generators agree on their next number when both have made the same number of draws, so
  // one draw too many or too few shows here.
  EXPECT_EQ(mirror.Next(), CrtRand());  // nothing more was drawn

  // The age routine comes first, then the four ramps.
  ASSERT_EQ(p.routines.size(), 5u);
  EXPECT_TRUE(std::holds_alternative<IPR_ConstantAge>(p.routines[0]));
  const Ramps r = RampsOf(p);
  // Size in: from 0.5 f up to f over grow-until 0 (at once); size out from 100 % (never).
  EXPECT_EQ(r.increments[0].channel, kEngSize);
  EXPECT_FLOAT_EQ(r.increments[0].remaining, 0.5f * f);
  // A ramp of zero length has an infinite rate. What keeps the size finite is `remaining`, which
  // limits how much the ramp may still add.
  EXPECT_TRUE(std::isinf(r.increments[0].rate) && r.increments[0].rate > 0);
  // A ramp out holds the age at which it begins; 100 % of a life of 2 s is 2, its very end.
  EXPECT_FLOAT_EQ(r.increments[1].last_age, 2);
  EXPECT_FLOAT_EQ(r.increments[1].remaining, f);  // size end 0: down to nothing
  EXPECT_EQ(r.increments[2].channel, kEngAlpha);
  EXPECT_FLOAT_EQ(r.increments[2].remaining, 0.75f * h);
  EXPECT_FLOAT_EQ(r.increments[3].last_age, 2);
}

TEST(BirthRamps, RatesSpreadEachAmountOverItsShareOfTheLife) {
  ParticleProps look;
  look.grow_until.Set(20);
  look.shrink_from.Set(70);
  look.fade_in_until.Set(10);
  look.fade_out_from.Set(50);
  look.size_start.Set(0);
  look.size_end.Set(50);
  look.alpha_start.Set(0);
  look.alpha_end.Set(0);
  EngineParticle p;
  p.Init({});
  look.InitParticleRoutines(p, IPR_ConstantAge{4}, 4);
  const Ramps r = RampsOf(p);
  ASSERT_EQ(r.increments.size(), 4u);
  // Growth from 0 to 1 over 20 % of 4 s, which is 0.8 s, so 1.25 a second.
  EXPECT_FLOAT_EQ(r.increments[0].rate, 1 / (0.2f * 4));
  EXPECT_FLOAT_EQ(r.increments[1].last_age, 0.7f * 4);
  // Shrinking runs from 2.8 s to 4 s and takes away 0.5 in 1.2 s. The rate carries the sign, while
  // `remaining` below is the plain amount.
  EXPECT_FLOAT_EQ(r.increments[1].rate, -0.5f / (4 - 0.7f * 4));
  EXPECT_FLOAT_EQ(r.increments[1].remaining, 0.5f);
  EXPECT_FLOAT_EQ(r.increments[2].rate, 1 / (0.1f * 4));
  EXPECT_FLOAT_EQ(r.increments[3].last_age, 0.5f * 4);
  EXPECT_FLOAT_EQ(r.increments[3].rate, -1 / (4 - 0.5f * 4));
}

TEST(BirthRamps, ShrinkFromNotAboveGrowUntilRampsFromNothingToNothing) {
  ParticleProps look;
  look.grow_until.Set(50);
  // Equal to grow_until, which already counts as not above it.
  look.shrink_from.Set(50);
  look.size_start.Set(80);
  look.size_end.Set(90);
  look.alpha_start.Set(70);
  look.alpha_end.Set(60);
  EngineParticle p;
  p.Init({});
  look.InitParticleRoutines(p, IPR_ConstantAge{1}, 1);
  EXPECT_FLOAT_EQ(p.SizeFactor(), 0);
  // The size percentages decide for alpha too: the two fade times are not set here, yet alpha
  // starts at 0 instead of 0.7 and ramps out by 1 instead of 0.4.
  EXPECT_FLOAT_EQ(p.AlphaFactor(), 0);
  const Ramps r = RampsOf(p);
  EXPECT_FLOAT_EQ(r.increments[0].remaining, 1);
  EXPECT_FLOAT_EQ(r.increments[1].remaining, 1);
  EXPECT_FLOAT_EQ(r.increments[3].remaining, 1);
}

TEST(BirthRamps, GrowUntilZeroAppliesTheWholeRampAtTheFirstStepWithAge) {
  ParticleProps look;
  EngineParticle p;
  p.Init({});
  look.InitParticleRoutines(p, IPR_ConstantAge{1}, 1);
  // The ramp works in Step, so a new particle that has not been stepped still has its start size.
  EXPECT_FLOAT_EQ(p.SizeFactor(), 0);
  p.Step(0.01f);
  EXPECT_FLOAT_EQ(p.SizeFactor(), 1);
  EXPECT_FLOAT_EQ(p.AlphaFactor(), 1);
  // Brings the age to about 1, the whole life, to show that the ramp out has taken nothing by
  // then.
  for (int i = 0; i < 99; ++i) p.Step(0.01f);
  EXPECT_NEAR(p.SizeFactor(), 1, 1e-6f);  // shrink from 100 %: no ramp out in the life
}

TEST(BirthRamps, ARampOfNoLengthInAnEndlessLifeAppliesAtOnce) {
  ParticleProps look;  // grow until 0 of an infinite life: 0 x infinity
  EngineParticle p;
  p.Init({});
  look.InitParticleRoutines(p, IPR_ConstantAge{INFINITY}, INFINITY);
  p.Step(0.01f);
  EXPECT_FLOAT_EQ(p.SizeFactor(), 1);  // not a NaN rate, whose sign is the processor's
  EXPECT_FLOAT_EQ(p.AlphaFactor(), 1);
}

TEST(BirthRamps, SpinDirections) {
  struct Case {
    int32_t direction;
    float sign;
  } cases[] = {{0, 1}, {1, -1}, {3, 0}, {-1, 0}};
  for (const Case& c : cases) {
    ParticleProps look;
    look.spin_direction.Set(c.direction);
    EngineParticle p;
    p.Init({});
    look.InitParticleRoutines(p, IPR_ConstantAge{1}, 1);
    EXPECT_FLOAT_EQ(p.SpinRate(), c.sign) << c.direction;
  }
  ParticleProps random;
  random.spin_direction.Set(2);
  int positive = 0;
  for (int i = 0; i < 200; ++i) {
    EngineParticle p;
    p.Init({});
    random.InitParticleRoutines(p, IPR_ConstantAge{1}, 1);
    EXPECT_FLOAT_EQ(std::fabs(p.SpinRate()), 1);
    positive += p.SpinRate() > 0;
  }
  // About 100 of 200 are expected, with a standard deviation near 7. The limits are more than five
  // deviations away, so the test does not depend on the seed.
  EXPECT_GT(positive, 60);
  EXPECT_LT(positive, 140);
}

// ---- quads

struct OneParticle {
  // The particle is born and joined here, so `p` points into the storage of `list` and is good as
  // long as the particle stays in it.
  explicit OneParticle(Vec3 at = {100, 50, 0}) {
    look.sprites.push_back(Sprite(64, 32));
    look.size.Set(20);
    parts.SetPartCount(1);
    p = list.Birth(at);
    list.AppendBirths();
  }
  void Build() { look.BuildQuads(list, parts, static_cast<float>(look.size.Get()), 0); }
  const QuadVertex* Quad() const { return parts.QuadAt(0, 0); }

  ParticleProps look;
  MemoryParticleParts parts;
  EngineParticleList list;
  EngineParticle* p;
};

void ExpectCorner(const QuadVertex& v, float x, float y) {
  EXPECT_NEAR(v.x, x, 1e-4f);
  EXPECT_NEAR(v.y, y, 1e-4f);
}

TEST(Quads, ACentredQuadOfTheSizeAndTheImageAspect) {
  OneParticle o;
  // 20 x 1.5 = 30 wide, and the image's 32 / 64 makes it 15 high, so the corners lie 15 and 7.5
  // away from (100, 50).
  o.p->SizeFactor() = 1.5f;
  o.Build();
  ASSERT_EQ(o.parts.QuadCount(0), 1u);
  const QuadVertex* q = o.Quad();
  // 30 wide, 15 high; vertices P - hu + hv, P - hu - hv, P + hu + hv, P + hu - hv.
  ExpectCorner(q[0], 85, 57.5f);
  ExpectCorner(q[1], 85, 42.5f);
  ExpectCorner(q[2], 115, 57.5f);
  ExpectCorner(q[3], 115, 42.5f);
  EXPECT_FLOAT_EQ(q[0].u, 0);
  // Vertex 0 has the larger y, which is lower on the screen, so it takes the bottom of the image.
  EXPECT_FLOAT_EQ(q[0].v, 1);
  EXPECT_FLOAT_EQ(q[3].u, 1);
  EXPECT_FLOAT_EQ(q[3].v, 0);
}

TEST(Quads, FlipsAndTheParticlesTextureTransform) {
  OneParticle o;
  // The image fills half the width and three quarters of the height of its texture, so its far
  // edges are at 0.5 and 0.75 instead of 1.
  o.look.sprites[0].u_scale = 0.5f;
  o.look.sprites[0].v_scale = 0.75f;
  o.look.flip_horizontal.Set(1);
  // Scales of 0.5 for u and v, then offsets of 0.5 and 0. They apply after the flip and the
  // image's own scale.
  o.p->SetTexTransform(0.5f, 0.5f, 0.5f, 0);
  o.Build();
  const QuadVertex* q = o.Quad();
  // Vertex 0 is (uR, vB) after the flip: (0.5, 0.75), then (u 0.5 + 0.5, v 0.5).
  EXPECT_FLOAT_EQ(q[0].u, 0.75f);
  EXPECT_FLOAT_EQ(q[0].v, 0.375f);
  EXPECT_FLOAT_EQ(q[3].u, 0.5f);
  EXPECT_FLOAT_EQ(q[3].v, 0);
  o.look.flip_vertical.Set(1);
  o.Build();
  EXPECT_FLOAT_EQ(o.Quad()[0].v, 0);
}

TEST(Quads, SpinningParticlesTurnByTheirRateTimesTheSpinClock) {
  OneParticle o;
  o.look.orientation.Set(2);
  // A square image, so the half sides are both 10 and a turn is easy to follow.
  o.look.sprites[0] = Sprite(20, 20);
  o.p->SpinRate() = 0.5f;
  o.Build();
  ExpectCorner(o.Quad()[0], 90, 60);  // spin speed 0: unrotated
  o.look.spin_speed.Set(20);          // 1.0 a second
  // Three frames of 0.2 s, none longer than the fifth of a second that the system clock accepts at
  // once.
  o.look.Advance(0.2f);
  o.look.Advance(0.4f);
  o.look.Advance(0.6f);
  ASSERT_FLOAT_EQ(o.look.spin_speed.time, 0.6f);
  o.Build();
  // The angle is in radians: rate 0.5 x clock 0.6 = 0.3. The corner turns about the particle's
  // centre, which is added afterwards.
  const Vec3 corner = TransformCoord({-10, 10, 0}, Matrix::RotationZ(0.3f));
  ExpectCorner(o.Quad()[0], 100 + corner.x, 50 + corner.y);
}

TEST(Quads, OrientationOneTurnsTheQuadAlongTheVelocity) {
  OneParticle o;
  o.look.orientation.Set(1);
  o.p->velocity = {0, 10, 0};  // straight down the screen
  o.Build();
  // The expected corner uses the same rotation helper, so this checks how the quad is put
  // together. The length test at the end does not rely on the helper's direction of turn.
  const Matrix turn = RotationBetween({0, 10, 0}, {1, 0, 0});
  const Vec3 u = TransformCoord({20, 0, 0}, turn) * 0.5f, v = TransformCoord({0, 10, 0}, turn) * 0.5f;
  ExpectCorner(o.Quad()[0], 100 - u.x + v.x, 50 - u.y + v.y);
  EXPECT_NEAR(std::fabs(o.Quad()[0].y - o.Quad()[2].y), 20, 1e-4f);  // the long side runs down
}

TEST(Quads, PartGrowsGeometricallyAndDrawsEveryParticle) {
  ParticleProps look;
  MemoryParticleParts parts;
  parts.SetPartCount(1);
  EngineParticleList list;
  for (int n = 1; n <= 1000; ++n) {
    list.Birth({});
    list.AppendBirths();
    look.BuildQuads(list, parts, 10, 0);
    ASSERT_EQ(parts.QuadCount(0), static_cast<uint32_t>(n));
  }
  // Growing by a fixed small amount would ask for memory far more often. Doubling from 8 reaches
  // 1024 in eight requests.
  EXPECT_LE(parts.reserve_calls, 8);
}

TEST(Quads, APartThatCannotBeLockedIsSkipped) {
  OneParticle o;
  o.Build();
  // A copy, because the next Build would write to the same quad.
  const QuadVertex before = o.Quad()[0];
  o.parts.fail_lock = {true};
  // Moved so that a quad written in spite of the failed lock would differ from the copy.
  o.p->position = {0, 0, 0};
  o.Build();
  EXPECT_EQ(o.Quad()[0], before);
}

TEST(Colours, TransparencyAlphaFactorAndSaturation) {
  ParticleProps look;
  // The stored colour has red in its lowest byte; the packed one has alpha on top, then red, green
  // and blue, so red and blue change places.
  look.colour.color.Set(0x0080FF);  // red 255, green 128, blue 0
  EXPECT_EQ(look.PackColor(1.0f), 0xFFFF8000u);
  // 0.5 x 255 = 127.5 is rounded up to 128, which is 0x80.
  EXPECT_EQ(look.PackColor(0.5f), 0x80FF8000u);
  EXPECT_EQ(look.PackColor(3.0f), 0xFFFF8000u);  // saturates
  // Converting NaN to an integer is undefined in C++, so it must be caught before the conversion;
  // it gives alpha 0.
  EXPECT_EQ(look.PackColor(NAN) >> 24, 0u);
  look.colour.transparency.Set(100);
  EXPECT_EQ(look.PackColor(1.0f) >> 24, 0u);
}

// ---- drawing

using Calls = std::vector<std::string>;

TEST(Drawing, WithoutGlowTheParticlesDrawOnceWithTheirBlend) {
  ParticleProps look;
  RecordingParticleTarget t;
  look.Render(t, 0);
  // The look has no sprites of its own here; the target's `has_frame` alone answers whether there
  // is an image to draw.
  EXPECT_EQ(t.calls, (Calls{"look", "texture Texture0 frame 0", "draw 0 BlendNormal"}));
  look.blend_mode.Set(1);
  t.calls.clear();
  look.Render(t, 0);
  EXPECT_EQ(t.calls.back(), "draw 0 BlendSum");
}

TEST(Drawing, ABlendModeOutsideItsTwoValuesDrawsOver) {
  // The stored number can be anything, so it must not be used as an index unchecked.
  for (int32_t mode : {2, -1, 1000000}) EXPECT_STREQ(BlendTechnique(mode), "BlendNormal") << mode;
}

TEST(Drawing, NormalGlowBlursTheParticlesAndNeverAsksForTheBackground) {
  ParticleProps look;
  look.glow_mode.Set(1);
  look.glow_colour.Set(0x00FF8000);  // blue 255, green 128
  look.glow_passes.Set(3);
  RecordingParticleTarget t;
  look.Render(t, 0);
  // The particles are first drawn into the glow target and blurred, and the result is laid down as
  // one picture quad. That step leaves the glow in Texture0, so the frame has to be set again
  // before the particles are drawn on top.
  EXPECT_EQ(t.calls, (Calls{"look", "texture Texture0 frame 0", "begin glow", "draw 0 (current)", "end glow 3",
                            "texture Texture0 glow", "floats GlowColor 0 " + RecordingParticleTarget::Text(128 / 255.0f) + " 1",
                            "float GlowBrightness 2", "technique DrawGlowNormal", "picture quad",
                            "texture Texture0 frame 0", "draw 0 BlendNormal"}));
}

TEST(Drawing, ScreenGlowReadsTheSceneDrawnSoFar) {
  TestSystem s;
  EXPECT_FALSE(s.NeedsBackground());
  s.properties.glow_mode.Set(1);
  EXPECT_FALSE(s.NeedsBackground());
  // Both values take the screen technique. NeedsBackground has to agree with Render, which asks
  // for the background texture in exactly these modes.
  for (int32_t mode : {2, 3}) {
    s.properties.glow_mode.Set(mode);
    EXPECT_TRUE(s.NeedsBackground()) << mode;
    RecordingParticleTarget t;
    s.Render(t);
    const Calls& c = t.calls;
    EXPECT_NE(std::find(c.begin(), c.end(), "texture Background background"), c.end());
    EXPECT_NE(std::find(c.begin(), c.end(), "technique DrawGlowScreen"), c.end());
  }
}

TEST(Drawing, AStoredPassCountIsBounded) {
  ParticleProps look;
  look.glow_mode.Set(1);
  for (auto [stored, used] : {std::pair{-5, 0}, {1000000000, kMaxGlowPasses}}) {
    look.glow_passes.Set(stored);
    RecordingParticleTarget t;
    look.Render(t, 0);
    // Entry 4 follows look, texture, begin glow and the draw into the glow target.
    EXPECT_EQ(t.calls[4], "end glow " + std::to_string(used));
  }
}

TEST(Drawing, GlowWithoutTargetsDrawsOnlyTheParticles) {
  ParticleProps look;
  look.glow_mode.Set(2);
  RecordingParticleTarget t;
  t.glow_ready = false;
  look.Render(t, 0);
  // When BeginGlow answers false there must be no EndGlow and no picture quad, but the particles
  // are still drawn.
  EXPECT_EQ(t.calls, (Calls{"look", "texture Texture0 frame 0", "begin glow", "texture Texture0 frame 0",
                            "draw 0 BlendNormal"}));
}

TEST(Drawing, NothingWithoutAnEffectOrAFirstImage) {
  ParticleProps look;
  // Glow is on so that a glow pass started too early would show in the calls.
  look.glow_mode.Set(1);
  RecordingParticleTarget noEffect;
  noEffect.has_effect = false;
  look.Render(noEffect, 0);
  EXPECT_EQ(noEffect.calls, Calls{"look"});
  RecordingParticleTarget noImage;
  noImage.has_frame = false;
  look.Render(noImage, 0);
  EXPECT_EQ(noImage.calls, Calls{"look"});
}

// ---- the description

TEST(Description, ACloneHasTheLookAndSpeedButNoParticlesOrRunTimeObject) {
  Attached a;
  a.system.properties.size.Set(33);
  a.system.properties.glow_brightness.Set(50);
  a.system.speed.Set(250);
  a.system.births = 2;
  a.system.Update(0.1f);
  std::unique_ptr<MRV_ParticleSystemCtrl> clone(a.system.Clone());
  EXPECT_EQ(clone->properties.size.Get(), 33u);
  EXPECT_FLOAT_EQ(clone->properties.glow_brightness.Result(), 1.0f);
  EXPECT_FLOAT_EQ(clone->speed.Factor(), 2.5f);
  EXPECT_TRUE(clone->particles.empty());
  EXPECT_EQ(clone->mech, nullptr);
  // Sprites are filled in by a mech's LoadLook and are not stored fields, so the clone starts
  // without them.
  EXPECT_TRUE(clone->properties.sprites.empty());
  EXPECT_EQ(clone->GetKind(), 8);
}

TEST(Description, TheLooksFieldsAreSetByName) {
  TestSystem s;
  EXPECT_TRUE(s.SetField("size", "48"));
  EXPECT_TRUE(s.SetField("glow_mode", "2"));
  // Percent, as in the stored field: 50 is a factor of 0.5.
  EXPECT_TRUE(s.SetField("speed", "50"));
  EXPECT_EQ(s.properties.size.Get(), 48u);
  EXPECT_EQ(s.properties.glow_mode.Get(), 2);
  EXPECT_FLOAT_EQ(s.speed.Factor(), 0.5f);
  EXPECT_EQ(s.FieldText("size"), "48");
  std::vector<FieldInfo> fields;
  s.ListFields(&fields);
  auto named = [&](std::string_view n) {
    return std::find_if(fields.begin(), fields.end(), [&](const FieldInfo& f) { return f.name == n; }) != fields.end();
  };
  EXPECT_TRUE(named("blend_mode"));
  EXPECT_TRUE(named("texture_name"));
  EXPECT_TRUE(named("name"));
}

// The installed lambda captures nothing, so it hands the clone out through this variable.
MRV_ParticleSystemCtrl* g_clone = nullptr;

TEST(Description, TheRunTimeObjectIsMadeAroundAClone) {
  using Factory = RuntimeFactory<MRV_ParticleSystemCtrl>;
  TestSystem s;
  Factory::Install(nullptr);
  EXPECT_EQ(s.CreateRuntimeObject(), nullptr);
  Factory::Install([](std::unique_ptr<MRV_ParticleSystemCtrl> clone) -> MRV_RenderObj* {
    // Takes the clone out of its unique_ptr, which would otherwise delete it on return. The test
    // then owns it and deletes it below.
    g_clone = clone.release();
    return nullptr;
  });
  s.CreateRuntimeObject();
  ASSERT_NE(g_clone, nullptr);
  EXPECT_NE(g_clone, &s);
  // The clone keeps the derived type although the factory knows it by its base class.
  EXPECT_NE(dynamic_cast<TestSystem*>(g_clone), nullptr);
  delete g_clone;
  // The installed function is shared state, so it is removed again before other tests run.
  Factory::Install(nullptr);
}

}  // namespace
}  // namespace zv::test
