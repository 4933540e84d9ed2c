// Particles through space and along a path: their births, depth scaling and turn, the
// band and wobble across the path, and their records.
#include <gtest/gtest.h>

#include <cmath>

#include "document/crt_random.h"
#include "engine_records.h"
#include "particles/systems/core/particle_path.h"
#include "particles/systems/core/through_space.h"
#include "render/core/transform_node.h"

namespace zv::test {
namespace {

// Runs two particle systems frame by frame on a test mech and checks the particles they keep and
// the quads they write. Update takes the absolute time, so tests add up a running clock and the
// system works out the step itself. The helper attaches the mech on construction, before a test
// has set anything, so path tests that need the curve rebuild it or attach again. The record tests
// write fields by hand in the order of the format, read them back and compare values or bytes.
template <class T>
struct Running {
  Running() { system.AttachMech(&mech); }
  // Declared before the system and therefore destroyed after it, so the attached mech outlives the
  // system.
  TestMech mech;
  T system;
};

// ---- through space

void SpaceSetUp(MRV_ThroughSpaceCtrl& s) {
  s.emitter.area.SetCentered(0, 0, {300, 200, 0});  // every birth at one point
  // Births lie 100 pixels to the right of this point, and the depth scales that distance as it
  // scales the size.
  s.vanishing_point.Set({200, 200, 0});
  s.properties.size.Set(10);
  s.space_speed.Set(100);  // 1.0
  s.turn_speed.Set(0);
  s.rate.rate.Set(5);  // one a second
}

// Vertex 0 is on the left and vertex 2 on the right, so this holds for quads that are neither
// turned nor mirrored.
float HalfWidth(const QuadVertex* q) { return (q[2].x - q[0].x) / 2; }
float CentreX(const QuadVertex* q) { return (q[2].x + q[0].x) / 2; }

TEST(ThroughSpace, TowardsTheViewerAParticleDoublesItsSizeAtHalfDepthAndDiesAtFiveSeconds) {
  Running<MRV_ThroughSpaceCtrl> r;
  SpaceSetUp(r.system);
  float t = 0;
  // Stops at the first birth, so that the times below count from it. The limit of 20 frames keeps
  // a system without births from looping for ever.
  for (int i = 0; i < 20 && r.system.particles.empty(); ++i) r.system.Update(t += 0.2f);  // the first birth
  ASSERT_EQ(r.system.particles.size(), 1u);
  EXPECT_FLOAT_EQ(r.system.particles.front().position.z, 1.0f);
  EXPECT_NEAR(HalfWidth(r.mech.parts.QuadAt(0, 0)), 5, 1e-3f);
  EXPECT_NEAR(CentreX(r.mech.parts.QuadAt(0, 0)), 300, 1e-3f);
  for (int i = 0; i < 12; ++i) r.system.Update(t += 0.2f);
  // Depth falls by 0.2 a second from 1: after 2.4 seconds it is 0.52, and the shorter frame that
  // follows brings it to exactly half.
  EXPECT_NEAR(r.system.particles.back().position.z, 0.52f, 1e-4f);
  for (int i = 0; i < 1; ++i) r.system.Update(t += 0.1f);
  const EngineParticle& first = r.system.particles.back();  // the oldest and nearest, drawn last
  ASSERT_NEAR(first.position.z, 0.5f, 1e-4f);
  const QuadVertex* q = r.mech.parts.QuadAt(0, static_cast<uint32_t>(r.system.particles.size() - 1));
  // Size and distance are divided by the depth: 5 / 0.5 = 10 here, and 200 + 100 / 0.5 = 400 for
  // the centre.
  EXPECT_NEAR(HalfWidth(q), 10, 1e-2f);
  EXPECT_NEAR(CentreX(q), 400, 1e-2f);  // twice as far from the vanishing point
  // Another 2.6 seconds bring the first particle to an age of 5.1, where its depth would be -0.02,
  // so it must be gone.
  for (int i = 0; i < 13; ++i) r.system.Update(t += 0.2f);
  for (const EngineParticle& p : r.system.particles) EXPECT_GT(p.position.z, 0);
}

TEST(ThroughSpace, NearerParticlesAreDrawnLater) {
  Running<MRV_ThroughSpaceCtrl> r;
  SpaceSetUp(r.system);
  r.system.rate.rate.Set(50);  // ten a second
  float t = 0;
  for (int i = 0; i < 20; ++i) r.system.Update(t += 0.1f);
  // Above the greatest depth of 1, so the first comparison passes.
  float last = 2;  // towards the viewer: the newest (farthest) first
  for (const EngineParticle& p : r.system.particles) {
    EXPECT_LE(p.position.z, last);
    last = p.position.z;
  }
  Running<MRV_ThroughSpaceCtrl> away;
  SpaceSetUp(away.system);
  away.system.away = true;
  away.system.rate.rate.Set(50);
  t = 0;
  for (int i = 0; i < 20; ++i) away.system.Update(t += 0.1f);
  // Moving away, the newest particle is the nearest, so births must join at the other end of the
  // list for near ones to be drawn last.
  EXPECT_LT(away.system.particles.back().position.z, away.system.particles.front().position.z);
}

TEST(ThroughSpace, AParticleAtNoDepthIsDrawnAsNothingInsteadOfWithoutBound) {
  Running<MRV_ThroughSpaceCtrl> r;
  SpaceSetUp(r.system);
  r.system.away = true;
  // A thousand a second, so that even a frame of 0.01 seconds has births.
  r.system.rate.rate.Set(5000);
  r.system.Update(0.01f);  // born at depth 0 in this very frame
  ASSERT_FALSE(r.system.particles.empty());
  const QuadVertex* q = r.mech.parts.QuadAt(0, static_cast<uint32_t>(r.system.particles.size() - 1));
  for (int v = 0; v < 4; ++v) {
    EXPECT_TRUE(std::isfinite(q[v].x));
    // Dividing by a depth of zero would be infinite, so the quad collapses onto the vanishing
    // point.
    EXPECT_FLOAT_EQ(q[v].x, 200);
  }
  r.system.Update(0.5f);  // a little way in: very large, and finite
  const QuadVertex* later = r.mech.parts.QuadAt(0, 0);
  // The oldest particle is about 0.1 deep after 0.49 seconds, which makes its half width of 5
  // about ten times as large.
  EXPECT_GT(HalfWidth(later), 20);
  EXPECT_TRUE(std::isfinite(later[0].x));
}

TEST(ThroughSpace, TheCloudTurnsAboutTheVanishingPointUnlessItsTurnSpeedIsZero) {
  Running<MRV_ThroughSpaceCtrl> r;
  SpaceSetUp(r.system);
  r.system.Update(0.1f);
  r.system.Update(0.2f);
  EXPECT_FLOAT_EQ(r.system.angle, 0);
  EXPECT_TRUE(r.mech.parts.Transform(0).IsIdentity());
  r.system.turn_speed.Set(50);  // 20 degrees a second
  r.system.turn_direction.Set(1);
  r.system.Update(0.3f);
  // 20 degrees a second for 0.1 seconds is 2, and direction 1 makes it negative.
  EXPECT_NEAR(r.system.angle, -2, 1e-4f);
  const Matrix want = RotateAboutPoint({200, 200, 0}, -2, {0, 0, 1});
  // The x translation of the matrix. Turning about the origin would leave it at 0, so it shows
  // that the pivot is the vanishing point.
  EXPECT_NEAR(r.mech.parts.Transform(0).m[3][0], want.m[3][0], 1e-3f);
}

TEST(ThroughSpace, WarmsUpForFiveSecondsSoEveryDepthIsOccupied) {
  Running<MRV_ThroughSpaceCtrl> r;
  SpaceSetUp(r.system);
  r.system.rate.rate.Set(50);
  r.system.Reset();
  // Five seconds is a whole life at this speed, so ten births a second leave about 50 alive. One
  // more or less is allowed for births and deaths at the ends.
  EXPECT_NEAR(static_cast<double>(r.system.particles.size()), 50.0, 1.0);
}

std::vector<uint8_t> SpaceRecord(int32_t version, bool away) {
  DocumentWriter w;
  w.WriteLevel(u"MRV_ThroughSpaceCtrl", version);
  w.WriteUInt(30);  // rate
  // The four corners of the emitter area, three coordinates each.
  for (float f : {0.f, 0.f, 0.f, 0.f, 100.f, 0.f, 200.f, 0.f, 0.f, 200.f, 100.f, 0.f}) w.WriteFloat(f);
  w.WriteUInt(5);  // turn speed
  w.WriteInt(1);   // turn direction
  for (float f : {100.f, 50.f, 0.f}) w.WriteFloat(f);
  w.WriteBool(away);
  // Version 1 has no speed field of its own; the control level follows the direction flag at once.
  if (version >= 2) w.WriteUInt(70);
  WriteControlLevel(w, 5, 1);  // frame speed 30
  return w.Take();
}

TEST(ThroughSpaceRecord, EveryVersion) {
  const std::vector<uint8_t> current = SpaceRecord(3, true);
  bool whole = false;
  auto s = ReadTaggedAs<MRV_ThroughSpaceCtrl>(current, &whole);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(whole);
  // The stored 30 is divided by 5, giving particles a second.
  EXPECT_FLOAT_EQ(s->rate.rate.Result(), 6);
  EXPECT_EQ(s->emitter.area.corners[3].Get(), (Vec3{200, 100, 0}));
  EXPECT_FLOAT_EQ(s->turn_speed.Factor(), 2);
  EXPECT_EQ(s->turn_direction.Get(), 1);
  EXPECT_EQ(s->vanishing_point.Get(), (Vec3{100, 50, 0}));
  EXPECT_TRUE(s->away);
  EXPECT_FLOAT_EQ(s->space_speed.Factor(), 0.7f);
  EXPECT_EQ(s->properties.fade_out_from.Get(), 100u);  // a block of version 1: the default
  auto again = RoundTrip(*s);
  ASSERT_NE(again, nullptr);
  // Compares two writes with each other, not with the input, whose inner block has an older
  // version.
  EXPECT_EQ(Written(*again), Written(*s));

  // Version 2 gets its fades from the direction, so that particles fade at the far end: in over
  // the first 10 % when approaching, out over the last 10 % when moving away. The version 3 record
  // above moves away too and keeps 100.
  for (bool away : {true, false}) {
    auto two = ReadTaggedAs<MRV_ThroughSpaceCtrl>(SpaceRecord(2, away), &whole);
    ASSERT_NE(two, nullptr);
    EXPECT_TRUE(whole);
    EXPECT_EQ(two->properties.fade_in_until.Get(), away ? 0u : 10u);
    EXPECT_EQ(two->properties.fade_out_from.Get(), away ? 90u : 100u);
    EXPECT_FLOAT_EQ(two->space_speed.Factor(), 0.7f);
  }
  auto one = ReadTaggedAs<MRV_ThroughSpaceCtrl>(SpaceRecord(1, false), &whole);
  ASSERT_NE(one, nullptr);
  EXPECT_TRUE(whole);
  // Its frame speed became the system's speed; the frames run at 100.
  EXPECT_EQ(one->space_speed.Get(), 30u);
  // Dividing by 100 turns the old frame speed of 30 into the factor, where the later versions
  // store 70 and get 0.7.
  EXPECT_FLOAT_EQ(one->space_speed.Factor(), 0.3f);
  EXPECT_EQ(one->properties.frame_speed.Get(), 100u);
  EXPECT_FLOAT_EQ(one->properties.frame_speed.Factor(), 1.0f);
}

// ---- along a path

void PathSetUp(MRV_ParticlePath& s) {
  // A straight line along x, so x is the distance travelled and y the offset across the path.
  s.path.AddPoint({0, 0, 0}, nullptr);
  s.path.AddPoint({300, 0, 0}, nullptr);
  s.path_speed.Set(100);  // pixels a second
  s.rate.rate.Set(50);    // ten a second
  s.width.Set(40);
}

TEST(ParticlePath, AStreamAlongThePathThatDiesAtItsEnd) {
  Running<MRV_ParticlePath> r;
  PathSetUp(r.system);
  r.system.AttachMech(&r.mech);  // the chords of the points added after construction
  // The slowest particle has speed factor 1 and needs 300 / 100 seconds to cover the path. Warming
  // up for that long fills it.
  EXPECT_NEAR(r.system.WarmUpTime(), 3.0f, 1e-3f);
  float t = 0;
  for (int i = 0; i < 10; ++i) r.system.Update(t += 0.1f);
  EXPECT_NEAR(static_cast<double>(r.system.particles.size()), 10.0, 1.0);
  for (const EngineParticle& p : r.system.particles) {
    EXPECT_GE(p.position.x, 0);
    EXPECT_NEAR(p.Age(), p.position.x, 60);  // the age is the distance travelled (speed factor 1 to 2)
    EXPECT_LE(std::fabs(p.position.y), 20 + 1e-3f);
  }
  for (int i = 0; i < 40; ++i) r.system.Update(t += 0.1f);
  for (const EngineParticle& p : r.system.particles) EXPECT_LE(p.position.x, 300 + 1e-3f);
  // 50 births in five seconds, but none lives much longer than three, so about 30 at most remain.
  EXPECT_LT(r.system.particles.size(), 35u);  // those that reached the end are gone
}

TEST(ParticlePath, WithWidthZeroEveryParticleRunsOnTheCentreLine) {
  Running<MRV_ParticlePath> r;
  PathSetUp(r.system);
  r.system.width.Set(0);
  // A strong wobble, to show that the offset is multiplied by the width and not added to it.
  r.system.wobble_frequency.Set(100);
  r.system.AttachMech(&r.mech);
  float t = 0;
  for (int i = 0; i < 20; ++i) r.system.Update(t += 0.1f);
  for (const EngineParticle& p : r.system.particles) EXPECT_NEAR(p.position.y, 0, 1e-4f);
}

TEST(ParticlePath, TheHarmonicWobbleDrawsSpreadSignAndPhaseInOrder) {
  MRV_ParticlePath s;
  PathSetUp(s);
  s.path.Rebuild();
  s.wobble_frequency.Set(50);  // 1.0
  CrtSrand(42);
  CrtRandom mirror(42);
  const float spread = static_cast<float>(mirror.Next()) / 32767 - 0.5f;
  // The parity of the second draw sets the sign. A negative wobble starts at phase 0 without a
  // third draw, so the draws after it move up by one.
  const bool negative = mirror.Next() % 2 != 0;
  const float w = negative ? -1.0f : 1.0f;
  // Dividing by the frequency makes clock times frequency span one full turn.
  const float phase = negative ? 0.0f : static_cast<float>(mirror.Next()) / 32767 * 2 * 3.1415927f / w;
  EngineParticle p;
  p.Init({});
  s.InitParticle(p);
  EXPECT_FLOAT_EQ(p.LateralSpread(), spread);
  const auto& h = std::get<IPR_Harmonic>(p.routines[0]);
  EXPECT_FLOAT_EQ(h.frequency, w);
  EXPECT_FLOAT_EQ(h.clock, phase);
  EXPECT_EQ(h.channel, kPathOffsetFactor);
  EXPECT_TRUE(std::holds_alternative<IPR_IncrementM>(p.routines[1]));
  EXPECT_TRUE(std::holds_alternative<IPR_IncrementM>(p.routines[2]));
  // The tracker comes last because it reads the offset factor that the three routines before it
  // have multiplied together. Other tests rely on these positions too.
  EXPECT_TRUE(std::holds_alternative<IPR_PathTracker>(p.routines[3]));
}

TEST(ParticlePath, AWobbleOfFrequencyZeroKeepsEachParticleAtItsSpread) {
  MRV_ParticlePath s;
  PathSetUp(s);
  s.start_width.Set(100);
  s.end_width.Set(100);
  // With both end widths full and no closing before the end, the band factor stays 1 and only the
  // spread is left.
  s.width_out_from.Set(100);
  s.AttachMech(nullptr);
  s.path.Rebuild();
  EngineParticle p;
  p.Init({});
  s.InitParticle(p);
  for (int i = 0; i < 10; ++i) p.Step(0.1f);
  // The spread times the width of 40, so at most 20 pixels to either side. A positive spread gives
  // a negative y on this path.
  EXPECT_NEAR(p.position.y, -p.LateralSpread() * 40, 1e-3f);
}

TEST(ParticlePath, TheBandOpensFromALineAndClosesToALine) {
  MRV_ParticlePath s;
  PathSetUp(s);
  s.width_in_until.Set(20);
  s.width_out_from.Set(80);  // start and end widths 0
  s.path.Rebuild();
  EngineParticle p;
  p.Init({});
  s.InitParticle(p);
  p.LateralSpread() = 0.5f;  // at the band's edge
  // Fixes the speed at 100 pixels a second, so each step is 5 pixels and the 300 pixels take about
  // 60 steps.
  std::get<IPR_PathTracker>(p.routines[3]).speed_factor = 1;
  std::vector<std::pair<float, float>> offsets;  // (x, y)
  while (p.Step(0.05f)) offsets.push_back({p.position.x, p.position.y});
  ASSERT_GT(offsets.size(), 50u);
  // 20 % of 300 is 60 pixels: full width (20 to the side) from there to 240.
  for (auto [x, y] : offsets) {
    if (x > 70 && x < 235) {
      EXPECT_NEAR(y, -20, 0.5f) << x;
    }
    // The ramps read the age that the tracker set in the previous step, so the band lags by 5
    // pixels. At x = 10 the offset is 5 / 60 of 20, about 1.7.
    if (x < 12) {
      EXPECT_GT(y, -3) << x;
    }
    // With the same lag, x = 290 still has the width of 285: 15 / 60 of 20, which is 5.
    if (x > 288) {
      EXPECT_GT(y, -6.5f) << x;
    }
  }
}

TEST(ParticlePath, AnInvalidRampStillOpensAndClosesTheBand) {
  MRV_ParticlePath s;
  PathSetUp(s);
  s.start_width.Set(100);  // ignored: in until is not below out from
  s.end_width.Set(100);
  s.width_in_until.Set(50);
  s.width_out_from.Set(50);
  s.path.Rebuild();
  EngineParticle p;
  p.Init({});
  s.InitParticle(p);
  const auto& in = std::get<IPR_IncrementM>(p.routines[1]);
  const auto& out = std::get<IPR_IncrementM>(p.routines[2]);
  // The setting of 100 would have given 1. Since the ramp ages are invalid, the band falls back to
  // opening from a line and closing to one.
  EXPECT_FLOAT_EQ(in.y0, 0);
  EXPECT_FLOAT_EQ(out.y1, 0);
}

TEST(ParticlePath, NothingWithFewerThanTwoPoints) {
  Running<MRV_ParticlePath> r;
  r.system.path.AddPoint({0, 0, 0}, nullptr);
  // A hundred a second would show births in these two frames if there were a path to follow.
  r.system.rate.rate.Set(500);
  r.system.Update(0.1f);
  r.system.Update(0.2f);
  EXPECT_TRUE(r.system.particles.empty());
}

TEST(ParticlePath, ASpeedOfZeroWarmsUpForABoundedTime) {
  Running<MRV_ParticlePath> r;
  PathSetUp(r.system);
  r.system.path_speed.Set(0);
  r.system.AttachMech(&r.mech);
  // The path length divided by a speed of zero.
  EXPECT_TRUE(std::isinf(r.system.WarmUpTime()));
  // Must cut the infinite warm-up to a finite one, or it would never end, yet still run long
  // enough for births.
  r.system.Reset();  // returns
  EXPECT_LE(r.system.particles.size(), EngineParticleList::kMaxParticles);
  EXPECT_GT(r.system.particles.size(), 0u);
}

TEST(ParticlePath, ItsPointsAreSetByNameAsText) {
  MRV_ParticlePath s;
  // Spaces around the numbers are accepted, and the text read back below no longer has them.
  EXPECT_TRUE(s.SetField("points", "0,0,0;100,0,0;100, 50, 0"));
  ASSERT_EQ(s.path.GetCount(), 3);
  EXPECT_EQ(s.path.GetPoint(2)->position.Get(), (Vec3{100, 50, 0}));
  EXPECT_EQ(s.path.GetPoint(2)->tangent2.Get(), (Vec3{0, 50, 0}) * -0.33f);  // as an editor adds them
  EXPECT_EQ(s.FieldText("points"), "0,0,0;100,0,0;100,50,0");
  // The first point lacks a coordinate, so the whole text is refused. The path may be replaced
  // only after all of it has been read, which the count below confirms.
  EXPECT_FALSE(s.SetField("points", "1,2;3,4,5"));
  EXPECT_FALSE(s.SetField("points", ""));
  EXPECT_EQ(s.path.GetCount(), 3);
  EXPECT_TRUE(s.SetField("rate", "40"));  // the other fields as before
}

TEST(ParticlePathRecord, TheCurrentRecord) {
  DocumentWriter w;
  w.WriteLevel(u"MRV_ParticlePath", 1);
  // Serves only to supply points, with the tangents that adding them gives.
  MRV_ParticlePath points;
  points.path.AddPoint({10, 20, 0}, nullptr);
  points.path.AddPoint({200, 80, 0}, nullptr);
  WriteContext ctx = w.Context();
  // The points come before the numeric fields, as the reader expects them.
  WriteBSplinePnts(ctx, points.path);
  for (uint32_t v : {60u, 45u, 30u, 16u}) w.WriteUInt(v);  // rate, speed, jitter, width
  w.WriteInt(1);                                            // noise wobble
  // The first is the wobble frequency, where 25 reads as 0.5, and the last is where the band
  // starts to close, 70 % of the way.
  for (uint32_t v : {25u, 10u, 20u, 30u, 70u}) w.WriteUInt(v);
  WriteControlLevel(w);
  const std::vector<uint8_t> bytes = w.Take();
  bool whole = false;
  auto s = ReadTaggedAs<MRV_ParticlePath>(bytes, &whole);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(whole);
  ASSERT_EQ(s->path.GetCount(), 2);
  EXPECT_EQ(s->path.GetPoint(1)->position.Get(), (Vec3{200, 80, 0}));
  EXPECT_EQ(s->path.GetPoint(1)->tangent2.Get(), points.path.GetPoint(1)->tangent2.Get());
  EXPECT_FLOAT_EQ(s->rate.rate.Result(), 12);
  EXPECT_FLOAT_EQ(s->path_speed.Factor(), 45);
  EXPECT_FLOAT_EQ(s->speed_jitter.Result(), 0.7f);
  EXPECT_EQ(s->width.Get(), 16u);
  EXPECT_EQ(s->wobble_mode.Get(), 1);
  EXPECT_FLOAT_EQ(s->wobble_frequency.Result(), 0.5f);
  EXPECT_FLOAT_EQ(s->width_out_from.Result(), 0.7f);
  // A current record must come back byte for byte, which also ties the writer to the field order
  // and version used above.
  EXPECT_EQ(Written(*s), bytes);
}

}  // namespace
}  // namespace zv::test
