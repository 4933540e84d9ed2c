// The list of a system's particles: births at either end, deaths during the walk, storage
// reused, held particles kept, the stable sort and the collision pass.
#include <gtest/gtest.h>

#include <vector>

#include "particles/systems/core/engine_particle_list.h"

namespace zv::test {
namespace {

std::vector<float> Xs(const EngineParticleList& list) {
  std::vector<float> xs;
  for (const EngineParticle& p : list) xs.push_back(p.position.x);
  return xs;
}

void Born(EngineParticleList& list, std::initializer_list<float> xs, bool front = false) {
  for (float x : xs) list.Birth({x, 0, 0});
  front ? list.PrependBirths() : list.AppendBirths();
}

TEST(ParticleList, BirthsJoinAtEitherEndInBirthOrder) {
  EngineParticleList list;
  Born(list, {1, 2});
  Born(list, {3, 4});
  Born(list, {-2, -1}, true);
  EXPECT_EQ(Xs(list), (std::vector<float>{-2, -1, 1, 2, 3, 4}));
  EXPECT_EQ(list.size(), 6u);
  EXPECT_EQ(list.BirthCount(), 0u);
}

TEST(ParticleList, BirthsAreNotInTheListUntilTheyJoin) {
  EngineParticleList list;
  Born(list, {1});
  list.Birth({2, 0, 0});
  EXPECT_EQ(list.size(), 1u);
  EXPECT_EQ(list.BirthCount(), 1u);
  list.Step(0.1f);  // a birth is not stepped with the list
  EXPECT_EQ(list.BirthCount(), 1u);
}

TEST(ParticleList, TheDeadLeaveDuringTheWalkAndTheOthersStayInOrder) {
  EngineParticleList list;
  Born(list, {1, 2, 3, 4, 5});
  float life[] = {1, 0.05f, 1, 0.05f, 0.05f};
  int i = 0;
  for (EngineParticle& p : list) p.AddRoutine(IPR_ConstantAge{life[i++]});
  list.Step(0.1f);
  EXPECT_EQ(Xs(list), (std::vector<float>{1, 3}));
  EXPECT_EQ(&list.back(), &*++list.begin());
}

TEST(ParticleList, DeadStorageIsReusedForTheNextBirths) {
  EngineParticleList list;
  for (int round = 0; round < 5; ++round) {
    for (int k = 0; k < 50; ++k) list.Birth({})->AddRoutine(IPR_ConstantAge{0.05f});
    list.AppendBirths();
    list.Step(0.1f);
    EXPECT_TRUE(list.empty());
  }
  EXPECT_EQ(list.StorageCount(), 50u);
}

TEST(ParticleList, AHeldParticleKeepsItsStorageUntilItsLastReferenceGoes) {
  EngineParticleList list;
  EngineParticle* held = list.Birth({7, 0, 0});
  EngineParticle* holder = list.Birth({1, 0, 0});
  list.AppendBirths();
  holder->AddRoutine(IPR_RainMerge{ParticleRef(held), 10});
  held->AddRoutine(IPR_ConstantAge{0});
  list.Step(0.05f);  // the held drop dies; its partner still slides towards it
  ASSERT_EQ(list.size(), 1u);
  EngineParticle* born = list.Birth({});
  EXPECT_NE(born, held);  // not reused while held
  list.AppendBirths();
  EXPECT_FLOAT_EQ(held->position.x, 7);
  list.Clear();  // the holder dies and lets go
  EXPECT_EQ(list.StorageCount(), 3u);
  for (int k = 0; k < 3; ++k) list.Birth({});
  EXPECT_EQ(list.StorageCount(), 3u);
}

TEST(ParticleList, HoldsNoMoreThanItsCap) {
  EngineParticleList list;
  EXPECT_EQ(list.Room(), EngineParticleList::kMaxParticles);
  for (size_t k = 0; k < EngineParticleList::kMaxParticles; ++k) ASSERT_NE(list.Birth({}), nullptr);
  EXPECT_EQ(list.Birth({}), nullptr);
  EXPECT_EQ(list.Room(), 0u);
  list.AppendBirths();
  list.RemoveBack();
  EXPECT_EQ(list.Room(), 1u);
}

TEST(ParticleList, SortIsStableAndKeepsBothDirectionsOfLinks) {
  EngineParticleList list;
  // y is the key, x tells equal keys apart.
  const float ys[] = {5, 1, 3, 1, 5, 2, 3, 0, 4};
  float x = 0;
  for (float y : ys) list.Birth({x++, y, 0});
  list.AppendBirths();
  list.SortBy([](const EngineParticle& p) { return p.position.y; });
  std::vector<std::pair<float, float>> got;
  for (const EngineParticle& p : list) got.push_back({p.position.y, p.position.x});
  const std::vector<std::pair<float, float>> want = {{0, 7}, {1, 1}, {1, 3}, {2, 5}, {3, 2},
                                                     {3, 6}, {4, 8}, {5, 0}, {5, 4}};
  EXPECT_EQ(got, want);
  EXPECT_FLOAT_EQ(list.back().position.x, 4);
  list.RemoveBack();  // the back link of the new last particle is right
  EXPECT_FLOAT_EQ(list.back().position.x, 0);
  Born(list, {99});
  EXPECT_FLOAT_EQ(list.back().position.x, 99);
  EXPECT_EQ(list.size(), 9u);
}

TEST(Collisions, EachOverlappingPairIsOfferedOnceTheUpperDropFirst) {
  EngineParticleList list;
  // Size factor 1, scale 10: squares of 10 pixels.
  for (Vec3 at : {Vec3{0, 20, 0}, Vec3{4, 14, 0}, Vec3{50, 0, 0}, Vec3{0, 0, 0}, Vec3{-3, 8, 0}}) list.Birth(at);
  list.AppendBirths();
  std::vector<std::pair<Vec3, Vec3>> pairs;
  CollideParticles(list, 10, [&](EngineParticle& a, EngineParticle& b) {
    pairs.push_back({a.position, b.position});
    return true;
  });
  const std::vector<std::pair<Vec3, Vec3>> want = {
      {{0, 0, 0}, {-3, 8, 0}}, {{-3, 8, 0}, {4, 14, 0}}, {{4, 14, 0}, {0, 20, 0}}};
  EXPECT_EQ(pairs, want);
  EXPECT_FLOAT_EQ(list.front().position.y, 0);  // the list stays sorted
}

TEST(Collisions, AFalseAnswerEndsTheTestsOfItsFirstParticle) {
  EngineParticleList list;
  for (Vec3 at : {Vec3{0, 0, 0}, Vec3{1, 1, 0}, Vec3{2, 2, 0}}) list.Birth(at);
  list.AppendBirths();
  int offers = 0;
  CollideParticles(list, 10, [&](EngineParticle& a, EngineParticle&) {
    ++offers;
    return a.position.y != 0;
  });
  EXPECT_EQ(offers, 2);  // (0, 1) ends the first; then (1, 2)
}

TEST(Collisions, APassTestsABoundedNumberOfPairsHoweverTheParticlesCrowd) {
  EngineParticleList list;
  for (size_t k = 0; k < EngineParticleList::kMaxParticles; ++k) list.Birth({static_cast<float>(k) * 100, 0, 0});
  list.AppendBirths();
  size_t offers = 0;
  // All on one row: every pair passes the test of the sorted key, none overlaps.
  CollideParticles(list, 1, [&](EngineParticle&, EngineParticle&) { return ++offers, true; });
  EXPECT_EQ(offers, 0u);
  for (EngineParticle& p : list) p.position = {};  // all on one point: every pair overlaps
  CollideParticles(list, 1, [&](EngineParticle&, EngineParticle&) { return ++offers, true; });
  EXPECT_LE(offers, kMaxCollisionTests);
  EXPECT_GT(offers, kMaxCollisionTests / 2);
}

}  // namespace
}  // namespace zv::test
