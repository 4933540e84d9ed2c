// Emitters and emission counting: where particles start, how many a step brings.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "document/crt_random.h"
#include "document/timeline.h"
#include "particles/systems/core/emitters.h"
#include "render/core/transform_node.h"

namespace zv::test {
namespace {

// Calls emitters and counting rules without a particle system and reads what they add to a list.
// New particles wait in the list's range of births, which Births copies out as positions in list
// order. The even emitter turns rate and step into a count and keeps the fraction, while
// CountByProgress compares progress with a total that the caller owns. Random placement is checked
// by replaying the C runtime generator from the same seed, so the order of the draws is part of
// what the tests fix.
std::vector<Vec3> Births(EngineParticleList& list) {
  std::vector<Vec3> at;
  for (auto p = list.BirthsBegin(); p != list.BirthsEnd(); ++p) at.push_back(p->position);
  return at;
}

TEST(EvenImitter, TheDefaultRateGivesTwentyASecond) {
  MRV_EvenImitter even;
  EXPECT_EQ(even.Count(0.5f), 10);
  EXPECT_FLOAT_EQ(even.accumulator, 0);
}

TEST(EvenImitter, TheFractionCarriesFromStepToStep) {
  MRV_EvenImitter even;
  even.rate.Set(20);  // 4 a second
  std::vector<int32_t> counts;
  // Half a particle is due per step: 0.5 gives none, 1.0 gives one and leaves nothing over, then
  // the same again.
  for (int i = 0; i < 4; ++i) counts.push_back(even.Count(0.125f));
  EXPECT_EQ(counts, (std::vector<int32_t>{0, 1, 0, 1}));
}

TEST(EvenImitter, AnyStepsOfASecondGiveTheRate) {
  MRV_EvenImitter even;  // 20 a second
  int32_t total = 0;
  // With the carry, 2.5, 5.5, 0.5, 1.75, 10.75 and 2.0 are due, released as 2, 5, 0, 1, 10 and 2.
  const float steps[] = {0.125f, 0.25f, 0.0f, 0.0625f, 0.5f, 0.0625f};  // one second
  for (float dt : steps) total += even.Count(dt);
  EXPECT_EQ(total, 20);
}

TEST(EvenImitter, ARateOfZeroEmitsNothingAndKeepsTheAccumulator) {
  MRV_EvenImitter even;
  even.accumulator = 0.3f;
  even.rate.Set(0);
  EXPECT_EQ(even.Count(1), 0);
  EXPECT_FLOAT_EQ(even.accumulator, 0.3f);
}

TEST(EvenImitter, AHugeStoredRateSaturatesInsteadOfOverflowing) {
  MRV_EvenImitter even;
  even.rate.Set(UINT32_MAX);
  // About 8.6e10 particles are due, far beyond int32_t, where a plain conversion from float is
  // undefined.
  EXPECT_EQ(even.Count(100), INT32_MAX);
}

TEST(PointImitter, EveryParticleAtThePoint) {
  EngineParticleList list;
  MRV_PointImitter point;
  point.point.Set({3, 4, 5});
  point.Emit(3, list);
  EXPECT_EQ(Births(list), (std::vector<Vec3>(3, Vec3{3, 4, 5})));
  EXPECT_TRUE(list.BirthsBegin()->routines.empty());
}

TEST(PointImitter, ACountOfZeroOrLessCreatesNothing) {
  EngineParticleList list;
  MRV_PointImitter point;
  point.Emit(0, list);
  point.Emit(-4, list);
  EXPECT_EQ(list.BirthCount(), 0u);
}

TEST(RectImitter, YIsDrawnBeforeXAndAReversedRectangleStillGivesPointsBetween) {
  MRV_RectImitter rect;
  rect.area.corners[0].Assign({100, 80, 0});  // right of and below the last corner
  rect.area.corners[3].Assign({0, 0, 0});
  CrtSrand(21);
  CrtRandom mirror(21);
  EngineParticleList list;
  rect.Emit(200, list);
  const std::vector<Vec3> at = Births(list);
  // The first draw belongs to y: 0 gives the first corner's 80 and 32767 the last corner's 0, so a
  // negative span needs no swapping.
  const float y0 = static_cast<float>(mirror.Next()) / 32767.0f * (0 - 80) + 80;
  const float x0 = static_cast<float>(mirror.Next()) / 32767.0f * (0 - 100) + 100;
  EXPECT_FLOAT_EQ(at[0].y, y0);
  EXPECT_FLOAT_EQ(at[0].x, x0);
  for (const Vec3& p : at) {
    EXPECT_GE(p.x, 0);
    EXPECT_LE(p.x, 100);
    EXPECT_GE(p.y, 0);
    EXPECT_LE(p.y, 80);
    EXPECT_EQ(p.z, 0);
  }
}

TEST(CircleImitter, TheLengthIsDrawnFirstThenTheAngle) {
  MRV_CircleImitter circle;
  circle.centre.Set({10, 20, 0});
  circle.diameter = 50;
  CrtSrand(8);
  CrtRandom mirror(8);
  const float length = static_cast<float>(mirror.Next()) / 32767.0f * 50 / 2;
  EngineParticleList list;
  circle.Emit(1, list);
  // Replays the seed and throws away the length's draw, so RandomDirectionZ takes the same number
  // for the angle as the emitter did.
  CrtSrand(8);
  CrtRand();
  const Vec3 expected = Vec3{10, 20, 0} + RandomDirectionZ(length, 0, 360);
  EXPECT_NEAR(list.BirthsBegin()->position.x, expected.x, 1e-4f);
  EXPECT_NEAR(list.BirthsBegin()->position.y, expected.y, 1e-4f);
}

TEST(SectorImitter, PointsLieInsideTheSectorWithinTheRadius) {
  MRV_SectorImitter sector;
  sector.point.Set({0, 0, 0});
  sector.sector.Set(90);  // up the screen
  sector.sector.spread.Set(60);
  sector.radius.Set(40);
  EngineParticleList list;
  sector.Emit(300, list);
  for (const Vec3& p : Births(list)) {
    EXPECT_LE(Length(p), 40.0f + 1e-3f);
    // At the sector's own point the angle means nothing.
    if (Length(p) < 1e-3f) continue;
    // Angles grow counter-clockwise on the screen (y down): 60 to 120 degrees.
    const float degrees = std::atan2(-p.y, p.x) * 180 / kPi;
    EXPECT_GE(degrees, 60 - 1e-2f);
    EXPECT_LE(degrees, 120 + 1e-2f);
  }
}

TEST(BurstCounting, AFadeInReleasesTheCountInProportionAndAHiddenLineFiresAgain) {
  int32_t emitted = 0;
  int32_t total = 0;
  // A call returns what is still missing up to the progress's share of 10, so the parts sum to 10
  // and the second 1.0 adds nothing.
  for (float progress : {0.0f, 0.25f, 0.5f, 0.99f, 1.0f, 1.0f}) total += CountByProgress(10, emitted, progress, kFadingIn);
  EXPECT_EQ(total, 10);
  EXPECT_EQ(emitted, 10);
  EXPECT_EQ(CountByProgress(10, emitted, 0.0f, kHidden), 0);  // hidden: the burst starts over
  EXPECT_EQ(emitted, 0);
  EXPECT_EQ(CountByProgress(10, emitted, 1.0f, kShown), 10);
}

TEST(BurstCounting, AContinuousLineEmitsTheWholeCountInTheFirstStep) {
  int32_t emitted = 0;
  EXPECT_EQ(CountByProgress(100, emitted, 1.0f, kShown), 100);
  EXPECT_EQ(CountByProgress(100, emitted, 1.0f, kShown), 0);
}

TEST(Emitters, NoMoreBirthsThanTheListHasRoomFor) {
  EngineParticleList list;
  MRV_PointImitter point;
  // Cut to 32 bits this count would be 0 and create nothing, so it has to stay 64 bits wide until
  // the list's limit caps it.
  point.Emit(int64_t{1} << 40, list);
  EXPECT_EQ(list.BirthCount(), EngineParticleList::kMaxParticles);
}

}  // namespace
}  // namespace zv::test
