// Frame-animated, wandering and path-walking sprites: their frame clocks, the wandering
// sprites' count and settings, and the walk along a path with its mirroring.
#include <gtest/gtest.h>

#include <cmath>

#include "document/crt_random.h"
#include "leaf_test_support.h"
#include "particles/core/sprite_animations.h"

namespace zv::test {
namespace {

// Each frame lasts 0.1 s, so the steps of 0.15 s used below bring exactly one switch each.
const ImageFacts kFourFrames{.frames = 4, .delays = {0.1f, 0.1f, 0.1f, 0.1f}, .aspect = 0.5f, .width = 64, .height = 32};

TEST(StaticAnimation, FramesRunForwardOrBackwardOnTheirOwnClock) {
  struct Case { int32_t direction; uint32_t frames[3]; };
  // Running backward, the first switch wraps from frame 0 to the last one, 3, and then counts
  // down.
  for (const Case& c : {Case{0, {1, 2, 3}}, Case{1, {3, 2, 1}}}) {
    KL_StaticAnimation animation;
    animation.frame_speed.Set(100);  // 1.0
    animation.frame_direction.Set(c.direction);
    animation.TakeResourceFacts(ResourceFacts{{kFourFrames}, true});
    float t = 0;
    for (uint32_t expected : c.frames) {
      animation.Update(t += 0.15f, nullptr);
      EXPECT_EQ(animation.Frame(), expected) << c.direction;
    }
  }
}

TEST(StaticAnimation, WithoutFramesNothingChanges) {
  KL_StaticAnimation animation;
  animation.frame_speed.Set(100);
  // No resource facts were given, so there is no frame count to wrap at and no delay to wait for;
  // the index has to stay at 0 however far the clock runs.
  for (float t = 0.1f; t < 1; t += 0.1f) animation.Update(t, nullptr);
  EXPECT_EQ(animation.Frame(), 0u);
}

KL_BrownAnimation Wanderers(uint32_t count) {
  KL_BrownAnimation brown;
  // The region spans x from 100 to 500 and y from 100 to 300, the bounds the tests below check
  // against.
  brown.region.SetCentered(400, 200, {300, 200, 0});
  brown.count.Set(count);
  brown.size.Set(50);     // half the picture's size
  brown.motion.Set(25);   // M = 1
  brown.first_image = kFourFrames;
  return brown;
}

TEST(BrownAnimation, SpritesAreMadeInsideTheRegionAndDroppedFromTheEnd) {
  KL_BrownAnimation brown = Wanderers(5);
  MemoryQuadLayers layers;
  brown.PrepareRuntime(&layers);
  // The seed is set after the preparation because the sprites are made in the first update, which
  // draws their places.
  CrtSrand(11);
  brown.Update(0.0f, &layers);
  ASSERT_EQ(brown.emitters.size(), 5u);
  std::vector<Vec3> kept;
  for (const GeneratorParticle& s : brown.emitters) {
    EXPECT_GE(s.position.x, 100.0f);
    EXPECT_LE(s.position.x, 500.0f);
    EXPECT_GE(s.position.y, 100.0f);
    EXPECT_LE(s.position.y, 300.0f);
    ASSERT_EQ(s.processes.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<PBrownian>(s.processes[0]));
    kept.push_back(s.position);
  }
  ASSERT_EQ(layers.QuadCount(0), 5u);
  const Quad& q = layers.Quads(0)[0];
  // The size value is a percentage of the picture's own pixels, applied to both sides, so 64 x 32
  // becomes 32 x 16.
  EXPECT_FLOAT_EQ(q[2].x - q[0].x, 32.0f);  // 64 x 0.5
  EXPECT_FLOAT_EQ(q[0].y - q[1].y, 16.0f);
  EXPECT_EQ(Centre(q), kept[0]);

  // Lowering the count must keep the first sprites as they are. If the list were rebuilt instead,
  // the survivors would jump to new random places.
  brown.count.Set(3);
  brown.Update(0.0f, &layers);  // no time passes: nobody moves
  ASSERT_EQ(brown.emitters.size(), 3u);
  size_t i = 0;
  for (const GeneratorParticle& s : brown.emitters) EXPECT_EQ(s.position, kept[i++]);
  EXPECT_EQ(layers.QuadCount(0), 3u);
}

TEST(BrownAnimation, TheFirstSpriteIsDrawnYFirst) {
  KL_BrownAnimation brown = Wanderers(1);
  MemoryQuadLayers layers;
  brown.PrepareRuntime(&layers);
  CrtSrand(29);
  // The replay generator runs through the same sequence as the shared one. With a single sprite
  // the first two numbers are its y and its x; swapping them would change the scene that a given
  // seed produces.
  CrtRandom replay(29);
  brown.Update(0.0f, &layers);
  const float y = static_cast<float>(replay.Next()) / 32767.0f * 200 + 100;
  const float x = static_cast<float>(replay.Next()) / 32767.0f * 400 + 100;
  // The comparison is exact, so scaling to the region's extent and adding its minimum have to
  // round just as they do in the expressions above.
  EXPECT_EQ(brown.emitters.front().position, (Vec3{x, y, 0}));
}

TEST(BrownAnimation, ACopyWandersByItsOwnSettings) {
  auto original = std::make_unique<KL_BrownAnimation>(Wanderers(4));
  MemoryQuadLayers layers;
  original->PrepareRuntime(&layers);
  // The sprites must exist before the copy is made, since it is their processes that point to the
  // settings of the animation that owns them.
  original->Update(0.0f, &layers);
  // A process holds a plain pointer to its owner's settings. Copying the sprites has to redirect
  // these pointers to the copy's own settings, or they would dangle once the original is gone.
  std::unique_ptr<KL_BrownAnimation> copy = CloneOf(*original);
  original.reset();  // the description goes, as the slide deletes what it read
  for (const GeneratorParticle& s : copy->emitters)
    EXPECT_EQ(std::get<PBrownian>(s.processes[0]).settings, &copy->Settings());
  float t = 0;
  for (int frame = 0; frame < 50; ++frame) copy->Update(t += 0.05f, &layers);
  for (const GeneratorParticle& s : copy->emitters) EXPECT_TRUE(std::isfinite(s.position.x));
}

TEST(BrownAnimation, AStoredCountCannotFloodTheFrame) {
  KL_BrownAnimation brown = Wanderers(0xFFFFFFFFu);
  MemoryQuadLayers layers;
  brown.PrepareRuntime(&layers);
  brown.Update(0.0f, &layers);
  // The count is cut to the limit rather than refused, and the whole allowed number is made in one
  // update.
  EXPECT_EQ(brown.emitters.size(), KL_BrownAnimation::kMaxSprites);
}

KL_PathAnimtion Walker(std::vector<Vec3> points) {
  KL_PathAnimtion walker;
  for (Vec3 p : points) walker.path.AddPoint(p, nullptr);
  // A speed value counts 3 px/s a unit, and the size 100 draws the picture at its own 64 x 32
  // pixels.
  walker.path_speed.Set(100);  // 300 px/s
  walker.size.Set(100);
  walker.first_image = kFourFrames;
  return walker;
}

TEST(PathAnimation, WalksThreeHundredPixelsASecondAndTurnsBackAtTheEnds) {
  KL_PathAnimtion walker = Walker({{0, 0, 0}, {100, 0, 0}, {100, 50, 0}});  // 150 px long
  MemoryQuadLayers layers;
  walker.PrepareRuntime(&layers);
  struct Step { float t; Vec3 at; };
  // At 0.4 s the walker has gone 120 px: 100 along the first side and 20 down the second. At 0.6 s
  // it has gone 180, which is 30 past the end, so it is back at the same place but heading the
  // other way.
  const Step steps[] = {
      {0.0f, {0, 0, 0}},
      {0.2f, {60, 0, 0}},
      {0.4f, {100, 20, 0}},
      {0.6f, {100, 20, 0}},   // 180: turned at the end, 30 back
      {0.8f, {60, 0, 0}},     // 240
      {1.0f, {0, 0, 0}},      // 300: the round trip's end
      {1.2f, {60, 0, 0}},     // 360: out again
  };
  for (const Step& s : steps) {
    walker.Update(s.t, &layers);
    EXPECT_NEAR(walker.Walk().current.x, s.at.x, 1e-3f) << s.t;
    EXPECT_NEAR(walker.Walk().current.y, s.at.y, 1e-3f) << s.t;
  }
  // The sprite is centred on the walker's place, not hung from a corner.
  EXPECT_EQ(Centre(layers.Quads(0)[0]).x, walker.Walk().current.x);
}

TEST(PathAnimation, MirroredWithTheDirectionOfTravel) {
  struct Case { int32_t orientation, hflip, vflip; Vec3 from, to; bool u_mirrored, v_mirrored; };
  // Orientation 2 looks at the horizontal travel and 3 at the vertical: moving left inverts the
  // horizontal flip, moving down the vertical one. Orientation 0 ignores the travel and uses both
  // flips as set.
  const Case table[] = {
      {2, 1, 0, {0, 0, 0}, {100, 0, 0}, true, false},   // flipped, moving right: mirrored
      {2, 1, 0, {100, 0, 0}, {0, 0, 0}, false, false},  // moving left: unmirrored
      {2, 0, 0, {100, 0, 0}, {0, 0, 0}, true, false},
      {3, 0, 0, {0, 0, 0}, {0, 100, 0}, false, true},   // moving down
      {3, 0, 1, {0, 0, 0}, {0, 100, 0}, false, false},
      {0, 1, 1, {0, 0, 0}, {100, 0, 0}, true, true},
  };
  for (const Case& c : table) {
    KL_PathAnimtion walker = Walker({c.from, c.to});
    walker.orientation.Set(c.orientation);
    walker.horizontal_flip.Set(c.hflip);
    walker.vertical_flip.Set(c.vflip);
    MemoryQuadLayers layers;
    walker.PrepareRuntime(&layers);
    walker.Update(0.0f, &layers);
    // A direction exists only once the walker has moved. This step takes it 30 px along a path of
    // 100, short of the end where it would turn and change the mirroring.
    walker.Update(0.1f, &layers);
    const Quad& q = layers.Quads(0)[0];
    // Unmirrored, corner 0 has u = 0 and v = 1, so the opposite value on an axis means the picture
    // is mirrored there.
    EXPECT_EQ(q[0].u == 1.0f, c.u_mirrored) << c.orientation << c.hflip << c.vflip;
    EXPECT_EQ(q[0].v == 0.0f, c.v_mirrored) << c.orientation << c.hflip << c.vflip;
  }
}

TEST(PathAnimation, TurnedAlongThePath) {
  KL_PathAnimtion walker = Walker({{0, 0, 0}, {0, 300, 0}});
  walker.orientation.Set(1);
  MemoryQuadLayers layers;
  walker.PrepareRuntime(&layers);
  walker.Update(0.0f, &layers);
  walker.Update(0.1f, &layers);
  const Quad& q = layers.Quads(0)[0];
  // Going down: the sprite's width (64) lies along y, its height (32) across.
  EXPECT_NEAR(std::abs(q[2].y - q[0].y), 64.0f, 1e-3f);
  EXPECT_NEAR(std::abs(q[0].x - q[1].x), 32.0f, 1e-3f);
  // A frame without movement yields no new direction, so the last one has to be kept; otherwise
  // the sprite would snap back to level whenever it stopped.
  walker.path_speed.Set(0);
  walker.Update(0.2f, &layers);  // standing still: still turned the way it went
  EXPECT_NEAR(std::abs(layers.Quads(0)[0][2].y - layers.Quads(0)[0][0].y), 64.0f, 1e-3f);
}

TEST(PathAnimation, ShortAndDegeneratePathsNeverLoop) {
  struct Case { std::vector<Vec3> points; uint32_t quads; Vec3 at; };
  // An empty path draws nothing, and a single point draws a sprite that stands there. With all
  // points in one place no segment uses up any distance, so a walk that went on until its distance
  // was spent would never end.
  const Case table[] = {
      {{}, 0, {}},
      {{{5, 6, 0}}, 1, {5, 6, 0}},
      {{{5, 6, 0}, {5, 6, 0}, {5, 6, 0}}, 1, {5, 6, 0}},  // all points in one place
  };
  for (const Case& c : table) {
    KL_PathAnimtion walker = Walker(c.points);
    MemoryQuadLayers layers;
    walker.PrepareRuntime(&layers);
    for (float t = 0; t < 1; t += 0.1f) walker.Update(t, &layers);
    EXPECT_EQ(layers.QuadCount(0), c.quads);
    EXPECT_EQ(walker.Walk().current, c.at);
  }
}

TEST(PathAnimation, AHugeStepWalksEachWayOnceAtMost) {
  // The repeated point puts a segment of zero length in the middle, which the walk must step over
  // without dividing by its length.
  KL_PathAnimtion walker = Walker({{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {20, 0, 0}});
  walker.path_speed.Set(0xFFFFFFFFu);
  MemoryQuadLayers layers;
  walker.PrepareRuntime(&layers);
  walker.Update(0.0f, &layers);
  // The step is about 2.6 billion pixels on a path 20 long, over 60 million round trips if walked
  // in full. Only the range is checked, since the exact stopping place carries no meaning.
  walker.Update(0.2f, &layers);  // billions of pixels in one step
  EXPECT_GE(walker.Walk().current.x, 0.0f);
  EXPECT_LE(walker.Walk().current.x, 20.0f);
}

TEST(PathAnimation, FramesOnTheirOwnClock) {
  KL_PathAnimtion walker = Walker({{0, 0, 0}, {100, 0, 0}});
  walker.frame_speed.Set(100);
  MemoryQuadLayers layers;
  walker.PrepareRuntime(&layers);
  // The frame clock counts from 0 without an earlier update at time 0, so two steps of 0.15 s give
  // two switches while the walk runs at its own speed.
  walker.Update(0.15f, &layers);
  walker.Update(0.30f, &layers);
  EXPECT_EQ(walker.Frame(), 2u);
}

}  // namespace
}  // namespace zv::test
