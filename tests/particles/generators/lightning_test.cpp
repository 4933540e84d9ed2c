// The lightning's bolts: midpoint displacement, smoothing, branches, their widths and
// fades, the brightness by the time line's state, and the quads along each line.
#include <gtest/gtest.h>

#include <cmath>

#include "document/crt_random.h"
#include "leaf_test_support.h"
#include "particles/core/lightning.h"
#include "particles/core/plane_math.h"

namespace zv::test {
namespace {

KL_LightningGN Bolt(uint32_t detail) {
  KL_LightningGN bolt;
  bolt.start.Set({100, 100, 0});
  bolt.end.Set({100, 500, 0});
  bolt.detail.Set(detail);
  bolt.jaggedness.Set(40);
  bolt.seed.Set(17);
  bolt.core_width.Set(4);
  bolt.glow_width.Set(12);
  bolt.branch_length.Set(50);
  return bolt;
}

// Points of a line and of all the branches that fork from it.
size_t AllPoints(const KL_LightningGN& g, std::span<const BoltPoint> line) {
  size_t n = line.size();
  for (const BoltPoint& p : line) n += AllPoints(g, g.BranchOf(p));
  return n;
}

size_t Branches(std::span<const BoltPoint> line) {
  size_t n = 0;
  for (const BoltPoint& p : line) n += p.branch == kNoBranch ? 0 : 1;
  return n;
}

TEST(Lightning, DetailZeroIsTwoPointsAndSmoothingMovesTheEnd) {
  KL_LightningGN bolt = Bolt(0);
  bolt.GenerateBolt();
  ASSERT_EQ(bolt.MainLine().size(), 2u);
  EXPECT_EQ(bolt.MainLine()[0].position, (Vec3{100, 100, 0}));
  EXPECT_NEAR(bolt.MainLine()[1].position.y, 100 + 0.67f * 400, 1e-3f);
}

TEST(Lightning, EachPassDoublesTheSegmentsAndSmoothingDoublesThePoints) {
  for (uint32_t e : {1u, 3u, 5u}) {
    KL_LightningGN bolt = Bolt(e);
    bolt.GenerateBolt();
    EXPECT_EQ(bolt.MainLine().size(), size_t{2} << e) << e;  // 2^e + 1 points, then 2 x 2^e
  }
}

TEST(Lightning, TheSameSeedGivesTheSameBoltAndTheShowsNumbersAreLeftAlone) {
  KL_LightningGN bolt = Bolt(4);
  bolt.branches.Set(2);
  bolt.sub_branches.Set(2);
  CrtSrand(123);
  const int expected = CrtRandom(123).Next();
  bolt.GenerateBolt();
  EXPECT_EQ(CrtRand(), expected);  // the shared generator did not move
  std::vector<Vec3> first;
  for (const BoltPoint& p : bolt.MainLine()) first.push_back(p.position);
  bolt.GenerateBolt();
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(bolt.MainLine()[i].position, first[i]);

  // The first displacement is the seed's: r (first draw) then the side (second).
  KL_LightningGN one = Bolt(1);
  one.GenerateBolt();
  CrtRandom seeded(17);
  const float r = static_cast<float>(seeded.Next()) / 32767.0f * 0.16f;
  const float side = (seeded.Next() & 1) ? -1.0f : 1.0f;
  const float mid_x = 100 + 400 * r * side;  // n = (d.y, -d.x) = (400, 0)
  // After smoothing the second point lies 0.67 of the way from the start to the midpoint.
  EXPECT_NEAR(one.MainLine()[1].position.x, 100 + 0.67f * (mid_x - 100), 1e-3f);
}

TEST(Lightning, ANewShapeEachTimeDrawsFromTheShow) {
  KL_LightningGN bolt = Bolt(4);
  bolt.new_shape.Set(1);
  CrtSrand(5);
  bolt.GenerateBolt();
  const Vec3 a = bolt.MainLine()[3].position;
  bolt.GenerateBolt();
  EXPECT_NE(bolt.MainLine()[3].position, a);
}

TEST(Lightning, BranchSlots) {
  struct Case { uint32_t n1, n2, n3; bool branches, sub_branches; };
  const Case table[] = {
      {0, 5, 5, false, false},  // no top slots, whatever the others
      {3, 0, 4, true, false},   // top slots without children
      {3, 3, 6, true, true},
  };
  for (const Case& c : table) {
    KL_LightningGN bolt = Bolt(5);
    bolt.branches.Set(c.n1);
    bolt.sub_branches.Set(c.n2);
    bolt.twigs.Set(c.n3);
    bolt.GenerateBolt();
    EXPECT_EQ(Branches(bolt.MainLine()) > 0, c.branches) << c.n1 << c.n2 << c.n3;
    EXPECT_LE(Branches(bolt.MainLine()), c.n1);  // two slots on one point make one branch
    size_t second = 0;
    for (const BoltPoint& p : bolt.MainLine()) {
      second += Branches(bolt.BranchOf(p));
      if (p.branch != kNoBranch) EXPECT_EQ(bolt.BranchOf(p).size(), size_t{2} << 4);  // one pass fewer
    }
    EXPECT_EQ(second > 0, c.sub_branches) << c.n1 << c.n2 << c.n3;
  }
}

TEST(Lightning, BranchAngle) {
  struct Case { uint32_t value; bool across; };
  for (const Case& c : {Case{100, true}, Case{0, false}}) {
    KL_LightningGN bolt = Bolt(3);
    bolt.jaggedness.Set(0);  // straight lines
    bolt.branches.Set(4);
    bolt.branch_angle.Set(c.value);
    bolt.GenerateBolt();
    ASSERT_GT(Branches(bolt.MainLine()), 0u);
    for (const BoltPoint& p : bolt.MainLine()) {
      if (p.branch == kNoBranch) continue;
      const std::span<const BoltPoint> branch = bolt.BranchOf(p);
      const Vec3 d = UnitOr0(branch.back().position - branch.front().position);
      if (c.across) {
        EXPECT_NEAR(d.y, 0.0f, 1e-4f);  // perpendicular to the bolt (which runs along y)
      } else {
        EXPECT_NEAR(d.x, 0.0f, 1e-4f);  // straight on towards the bolt's end
        EXPECT_GT(d.y, 0.99f);
      }
    }
  }
}

TEST(Lightning, WidthsRiseFromTheStartAndFadesRunAlongTheBolt) {
  KL_LightningGN bolt = Bolt(2);
  bolt.start_width.Set(60);  // s0 = 0.4
  bolt.GenerateBolt();
  const size_t n = bolt.MainLine().size();
  ASSERT_EQ(n, 8u);
  EXPECT_FLOAT_EQ(bolt.MainLine()[0].width, 0.4f);
  EXPECT_FLOAT_EQ(bolt.MainLine()[1].width, 0.4f + 0.6f / 8);
  EXPECT_FLOAT_EQ(bolt.MainLine()[0].fade, 0.0f);
  EXPECT_FLOAT_EQ(bolt.MainLine()[n - 1].fade, 1.0f);
  EXPECT_FLOAT_EQ(bolt.MainLine()[4].fade, 4.0f / 7);
}

TEST(Lightning, BrightnessByState) {
  KL_LightningGN bolt = Bolt(2);
  struct Case { int32_t state; float p, fade, alpha; };
  const Case table[] = {
      {kFadingOut, 0.5f, 0.3f, 0.25f},
      {kFadingIn, 0.1f, 1.0f, 1.0f},   // the end of the bolt shows at once
      {kFadingIn, 0.9f, 0.0f, (0.9f - 0.666f) * 3},
      {kFadingIn, 1.0f, 0.0f, (1.0f - 0.666f) * 3},  // the start only from p > 1
      {kShown, 0.7f, 0.5f, 1.0f},      // no flicker
      {kHidden, 0.3f, 0.5f, 0.3f},
  };
  for (const Case& c : table) {
    TimeLineAt(bolt, c.p, c.state);
    EXPECT_NEAR(bolt.BoltAlpha(c.fade), c.alpha, 1e-5f) << c.state << " " << c.p;
  }
  bolt.flicker.Set(100);
  TimeLineAt(bolt, 1.0f, kShown);
  bolt.last_time = 0.37f;
  const float a = bolt.BoltAlpha(0);
  EXPECT_GE(a, -1.0f);
  EXPECT_LE(a, 1.0f);
  bolt.last_time = 0.41f;
  EXPECT_NE(bolt.BoltAlpha(0), a);  // it flickers with the time
}

TEST(Lightning, LowDetailWithBranchesStaysBounded) {
  for (uint32_t e : {0u, 1u, 2u}) {
    KL_LightningGN bolt = Bolt(e);
    bolt.branches.Set(3);
    bolt.sub_branches.Set(3);
    bolt.twigs.Set(3);
    bolt.GenerateBolt();  // a branch of a branch of detail 0 has detail 0 too
    EXPECT_LE(AllPoints(bolt, bolt.MainLine()), 2u * (1u + 3u + 3u + 3u) << e) << e;
  }
  KL_LightningGN huge = Bolt(0xFFFFFFFFu);
  huge.branches.Set(0xFFFFFFFFu);
  huge.sub_branches.Set(0xFFFFFFFFu);
  huge.twigs.Set(0xFFFFFFFFu);
  huge.GenerateBolt();
  EXPECT_EQ(huge.MainLine().size(), size_t{2} << KL_LightningGN::kMaxDetail);
  EXPECT_LE(AllPoints(huge, huge.MainLine()), KL_LightningGN::kMaxPoints);
}

TEST(Lightning, QuadsFollowEveryLineAndJoin) {
  KL_LightningGN bolt = Bolt(3);
  bolt.colour1.color.Set(0x00FFC080);
  MemoryQuadLayers layers;
  bolt.PrepareRuntime(&layers);
  bolt.Update(0.1f, &layers);
  const uint32_t n = static_cast<uint32_t>(bolt.MainLine().size() - 1);
  ASSERT_EQ(layers.QuadCount(kCoreLayer), n + 2);  // a start and an end quad
  ASSERT_EQ(layers.QuadCount(kGlowLayer), n);
  ASSERT_EQ(layers.QuadCount(kEndsLayer), 2u);
  const std::vector<Quad>& core = layers.Quads(kCoreLayer);
  for (uint32_t k = 1; k < n; ++k) {  // segment quads 1..n: each ends where the next starts
    EXPECT_EQ(core[k][2].x, core[k + 1][0].x);
    EXPECT_EQ(core[k][3].y, core[k + 1][1].y);
  }
  // The u of the segments runs on: du = a x |Q - P| / C x Q.width (a = 1 without an image).
  float u = 0;
  for (uint32_t k = 1; k <= n; ++k) {
    EXPECT_NEAR(core[k][0].u, u, 1e-4f);
    const float length = (bolt.MainLine()[k].position - bolt.MainLine()[k - 1].position).Length();
    u += length / 4 * bolt.MainLine()[k].width;
  }
  EXPECT_EQ(core[0][0].v, 0.0f);  // the start quad's own coordinates
  EXPECT_EQ(core[n + 1][0].v, 1.0f);
  EXPECT_EQ(core[1][0].color & 0x00FFFFFFu, 0x0080C0FFu);
}

TEST(Lightning, ACoreOfNoWidthStaysFinite) {
  KL_LightningGN bolt = Bolt(3);
  bolt.core_width.Set(0);
  MemoryQuadLayers layers;
  bolt.PrepareRuntime(&layers);
  bolt.Update(0.1f, &layers);
  for (size_t layer : {kCoreLayer, kGlowLayer})
    for (const Quad& q : layers.Quads(layer))
      for (const QuadVertex& v : q) {
        EXPECT_TRUE(std::isfinite(v.u));
        EXPECT_TRUE(std::isfinite(v.x));
      }
}

TEST(Lightning, ANewBoltEachTimeTheTimeLineShowsAgain) {
  KL_LightningGN bolt = Bolt(4);
  bolt.new_shape.Set(1);
  MemoryQuadLayers layers;
  bolt.PrepareRuntime(&layers);
  TimeLineAt(bolt, 1.0f, kShown);
  bolt.Update(0.1f, &layers);
  const Vec3 shown = bolt.MainLine()[5].position;
  bolt.Update(0.2f, &layers);
  EXPECT_EQ(bolt.MainLine()[5].position, shown);  // one bolt per visible phase
  TimeLineAt(bolt, 0.0f, kHidden);
  bolt.Update(0.3f, &layers);
  EXPECT_EQ(bolt.generated, 0);
  TimeLineAt(bolt, 0.1f, kFadingIn);
  bolt.Update(0.4f, &layers);
  EXPECT_NE(bolt.MainLine()[5].position, shown);
  EXPECT_FLOAT_EQ(bolt.last_time, 0.4f);
}

}  // namespace
}  // namespace zv::test
