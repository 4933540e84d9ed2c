// The sprite level: the look's formulas, the sprites a count makes, the quads they are
// written as, the strip and texture-frame animations, and the stored record at every version.
#include <gtest/gtest.h>

#include <ostream>

#include "document/crt_random.h"
#include "objects/sprites/core/drifting_sprites.h"
#include "objects/sprites/core/sprite_array_frame.h"
#include "objects/sprites/core/sprite_prop.h"
#include "sprite_test_support.h"
#include "view_size_scope.h"

namespace zv::test {
namespace {

// Sprites that stay where the level puts them; counts its placements.
class StillSprites final : public StoredLevel<StillSprites, KL_ParticleSystemCtrl, KL_BaseSpriteProp> {
 public:
  static constexpr char16_t kTag[] = u"ZV_TestStillSprites";
  static constexpr int32_t kVersion = 1;
  // This level adds no stored fields; placed_count is the test's own tally and stays out of the
  // record.
  static constexpr auto StoredFields() { return Fields(); }
  // Places the sprites at x = 10, 20, 30 and so on, so each one can be told from the next by its
  // position.
  void InitParticle(SpriteParticle& s) override {
    ++placed_count;
    s.position = {static_cast<float>(10 * placed_count), 20, 0};
  }
  // Goes up with each placement and never down, so dropping sprites leaves it unchanged.
  int placed_count = 0;
};

TEST(SpriteLook, TransparencyGivesTheAlphaByte) {
  StillSprites d;
  EXPECT_EQ(d.transparency.Result(), 255);
  d.transparency.Set(50);
  // 255 - 2.55 x 50 = 127.5, and the fraction is dropped.
  EXPECT_EQ(d.transparency.Result(), 127);
  d.transparency.Set(100);
  EXPECT_EQ(d.transparency.Result(), 0);
}

struct SizeCase {
  const char* name;
  float aspect;
  bool strip;
  uint32_t frames;
  float half_width, half_height;
};
// Lets a failing case print its name; without it the framework would show the bytes of the struct.
std::ostream& operator<<(std::ostream& os, const SizeCase& c) { return os << c.name; }

class SpriteSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SpriteSize, LongerSideIsTheSize) {
  const SizeCase& c = GetParam();
  StillSprites d;
  d.size.Set(64);
  d.animated_strip = c.strip;
  d.frame_count = c.frames;
  SpriteParticle s;
  d.InitialiseSprite(s, c.aspect);
  EXPECT_FLOAT_EQ(s.half_width, c.half_width);
  EXPECT_FLOAT_EQ(s.half_height, c.half_height);
}

// The aspect is height over width. Wide: a width of 64 gives a height of 16, so the halves are 32
// and 8. A strip of four has frames a quarter as wide, so 0.25 x 4 = 1 and both halves are 32.
// High: the height takes the 64 and the width is 32. A strip of no frames is measured as one
// frame.
INSTANTIATE_TEST_SUITE_P(Cases, SpriteSize,
                         ::testing::Values(SizeCase{"Wide", 0.25f, false, 1, 32, 8},
                                           SizeCase{"WideStripOfFour", 0.25f, true, 4, 32, 32},
                                           SizeCase{"High", 2.0f, false, 1, 16, 32},
                                           SizeCase{"StripOfNoFrames", 0.25f, true, 0, 32, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SpriteLook, SizeFactorDrawnBetweenItsBounds) {
  StillSprites d;
  d.size.Set(100);
  d.size_factor_min = 0.5f;
  d.size_factor_max = 1.5f;
  CrtSrand(3);
  // A second generator with the same seed foretells the first number drawn, so the size factor has
  // to be made from that very number.
  CrtRandom expected(3);
  SpriteParticle s;
  d.InitialiseSprite(s, 1.0f);
  // The draw runs from 0 to 32767 and is spread over max - min = 1, starting at the minimum of
  // 0.5.
  EXPECT_FLOAT_EQ(s.size_factor, expected.Next() / 32767.0f * 1.0f + 0.5f);
  EXPECT_FLOAT_EQ(s.half_height, 100 * s.size_factor * 0.5f);
}

// The stored colour has red in its low byte, the packed one has blue there, so 0x332211 becomes
// 0x112233. The alpha byte is multiplied by the factor: 200 x 0.5 = 100 = 0x64. A factor of 0
// clears the alpha but keeps the colour.
TEST(SpriteLook, PackedColourIsArgbOfTheTint) {
  EXPECT_EQ(PackSpriteColour(255, 1.0f, 0x00332211), 0xFF112233u);
  EXPECT_EQ(PackSpriteColour(200, 0.5f, 0x00FFFFFF), 0x64FFFFFFu);
  EXPECT_EQ(PackSpriteColour(255, 0.0f, 0x000000FF), 0x00FF0000u);
}

TEST(SpriteLook, TimeLineScalesTheAlpha) {
  StillSprites d;
  EXPECT_EQ(d.ApplyAlpha(0xC8102030u), 0xC8102030u);  // the default time line is at 1
  HoldTimeLine(d.timing, kFadingIn, 0.5f);
  // 0xC8 is 200, and half of it is 100 = 0x64; the three colour bytes pass through unchanged.
  EXPECT_EQ(d.ApplyAlpha(0xC8102030u), 0x64102030u);
}

TEST(SpriteSet, CountMakesAndDropsSprites) {
  StillSprites d;
  d.count.Set(3);
  Sprites<StillSprites> sprites(d);
  ASSERT_EQ(sprites.set.sprites().size(), 3u);
  EXPECT_EQ(sprites.quads.QuadCapacity(), 3u);
  // A mark on the first sprite, to see below that a change of count does not place it anew.
  sprites[0].position.x = 111;

  // Setting the count acts at once through its callback; no step or rebuild is needed before the
  // sprites are there.
  d.count.Set(5);
  ASSERT_EQ(sprites.set.sprites().size(), 5u);
  EXPECT_EQ(d.placed_count, 5);  // two new ones placed
  EXPECT_EQ(sprites[0].position.x, 111.0f);
  EXPECT_EQ(sprites.quads.QuadCapacity(), 5u);

  d.count.Set(2);
  ASSERT_EQ(sprites.set.sprites().size(), 2u);
  EXPECT_EQ(d.placed_count, 5);
  // Sprites are dropped from the end, so the first one keeps its place.
  EXPECT_EQ(sprites[0].position.x, 111.0f);
}

TEST(SpriteSet, CountOfZeroKeepsTheStorageAndWritesNothing) {
  StillSprites d;
  d.count.Set(4);
  Sprites<StillSprites> sprites(d);
  d.count.Set(0);
  // A count of 0 does not make the quads again: the storage for four stays as it was made at
  // construction.
  EXPECT_EQ(sprites.quads.make_calls, 1);
  EXPECT_EQ(sprites.quads.QuadCapacity(), 4u);
  // With no sprites there is nothing to write, and the false result says so.
  EXPECT_FALSE(sprites.set.BuildQuads());
  EXPECT_EQ(sprites.set.DrawCount(), 0u);
}

// A stored count sizes at most what one 16-bit indexed part holds.
TEST(SpriteSet, CountIsBoundedByWhatAPartHolds) {
  StillSprites d;
  d.count.Set(0xFFFFFFFFu);
  Sprites<StillSprites> sprites(d);
  EXPECT_EQ(sprites.set.sprites().size(), kMaxSprites);
  EXPECT_EQ(sprites.quads.QuadCapacity(), kMaxSprites);
  // The largest count must still be usable, not just accepted: all its quads are written and
  // drawn.
  EXPECT_TRUE(sprites.set.BuildQuads());
  EXPECT_EQ(sprites.set.DrawCount(), kMaxSprites);
}

TEST(SpriteSet, QuadCornersAndTextureCoordinates) {
  StillSprites d;
  d.colour.Set(0x00FF8040);
  Sprites<StillSprites> sprites(d);
  SpriteParticle& s = sprites[0];
  s.position = {10, 20, 0};
  s.half_width = 5;
  s.half_height = 3;
  s.u_range[0] = 0.25f;
  s.u_range[1] = 0.75f;
  s.alpha_factor = 0.5f;
  // Has to follow the change of alpha_factor, as it puts the factor into the sprite's packed
  // colour: 255 x 0.5 = 127 = 0x7F.
  d.Pack(s);
  ASSERT_TRUE(sprites.set.BuildQuads());
  const SpriteVertex* v = sprites.Quad(0);
  // The vertices run left bottom, left top, right bottom, right top. The centre (10, 20) with
  // halves 5 and 3 gives x from 5 to 15 and y from 17 to 23, and v is 0 at the top.
  const SpriteVertex expected[4] = {{5, 23, 0, 0x7F4080FFu, 0.25f, 1},
                                    {5, 17, 0, 0x7F4080FFu, 0.25f, 0},
                                    {15, 23, 0, 0x7F4080FFu, 0.75f, 1},
                                    {15, 17, 0, 0x7F4080FFu, 0.75f, 0}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(v[i], expected[i]) << i;

  // The flips exchange the texture coordinates only and leave the corners in place. They are read
  // while the quads are built, so no new Pack is needed.
  d.flip_v.Set(1);
  d.flip_u.Set(1);
  ASSERT_TRUE(sprites.set.BuildQuads());
  EXPECT_EQ(v[0].u, 0.75f);
  EXPECT_EQ(v[0].v, 0.0f);
  EXPECT_EQ(v[3].u, 0.25f);
  EXPECT_EQ(v[3].v, 1.0f);
}

TEST(SpriteStrip, FlipURunsTheStripBackwards) {
  StillSprites d;
  d.animated_strip = true;
  d.frame_count = 4;
  d.frame_rate = 10;  // a frame every 0.1 s of the view clock
  d.flip_u.Set(1);
  Sprites<StillSprites> sprites(d);
  sprites.Step(0.15f);
  ASSERT_EQ(sprites.set.strip_frame(), 1u);
  // Frame 1 of 4 covers u from 0.25 to 0.5. Flipped, the left edge takes 0.5 and the right edge
  // 0.25, so the picture is mirrored inside its own frame.
  EXPECT_FLOAT_EQ(sprites.Quad(0)[0].u, 0.5f);
  EXPECT_FLOAT_EQ(sprites.Quad(0)[2].u, 0.25f);
}

TEST(SpriteStrip, StepsThroughItsFramesAtTheFrameRate) {
  StillSprites d;
  d.animated_strip = true;
  d.frame_count = 3;
  d.frame_rate = 4;  // a frame once more than 0.25 s have passed
  Sprites<StillSprites> sprites(d);
  std::vector<uint32_t> frames;
  for (int i = 1; i <= 10; ++i) {
    sprites.Step(0.1f * static_cast<float>(i));
    frames.push_back(sprites.set.strip_frame());
  }
  // The wait starts again at the step that made the change, not at a multiple of 0.25 s. The
  // changes therefore come at 0.3, 0.6 and 0.9 s, and the third one wraps from frame 2 to 0.
  EXPECT_EQ(frames, (std::vector<uint32_t>{0, 0, 1, 1, 1, 2, 2, 2, 0, 0}));
}

TEST(SpriteStrip, FrameRateZeroStaysOnTheFirstFrame) {
  StillSprites d;
  d.animated_strip = true;
  d.frame_count = 4;
  Sprites<StillSprites> sprites(d);
  for (int i = 1; i < 50; ++i) sprites.Step(0.1f * static_cast<float>(i));
  // A rate of 0 means no change at all, and the quad goes on showing the first quarter of the
  // strip.
  EXPECT_EQ(sprites.set.strip_frame(), 0u);
  EXPECT_FLOAT_EQ(sprites.Quad(0)[2].u, 0.25f);
}

// A stored frame count of 0 is one frame: nothing divides or takes a remainder by it.
TEST(SpriteStrip, FrameCountZeroIsOneFrame) {
  StillSprites d;
  d.animated_strip = true;
  d.frame_count = 0;
  d.frame_rate = 10;
  EXPECT_EQ(d.NextFrame(0), 0u);
  Sprites<StillSprites> sprites(d);
  for (int i = 1; i < 10; ++i) sprites.Step(0.1f * static_cast<float>(i));
  EXPECT_EQ(sprites.set.strip_frame(), 0u);
  EXPECT_FLOAT_EQ(sprites.Quad(0)[0].u, 0.0f);
  EXPECT_FLOAT_EQ(sprites.Quad(0)[2].u, 1.0f);
  PreviewInfo preview;
  // The preview also works with the frame count, so the count of 0 has to be handled there as
  // well.
  d.GetPreview(&preview, 0);
  EXPECT_EQ(preview.scale, 1.0f);
}

TEST(SpriteClock, SpriteClockRunsAtItsOwnSpeed) {
  StillSprites d;
  d.speed.Set(100);         // the view clock at twice real time
  d.sprite_speed.Set(50);   // the sprite clock at half
  Sprites<StillSprites> sprites(d);
  sprites.Step(0.1f);
  sprites.Step(0.2f);
  // 0.2 s of real time have passed: twice that is 0.4 on the view clock, half of it 0.1 on the
  // sprite clock. The sprite clock follows real time; driven by the view clock it would have
  // reached 0.2.
  EXPECT_FLOAT_EQ(d.total_time, 0.4f);
  EXPECT_FLOAT_EQ(d.sprite_speed.time, 0.1f);
}

TEST(TextureFrames, DelaysOnTheSpriteClock) {
  TextureFrameClock clock;
  const std::vector<float> delays{0.1f, 0.2f};
  std::vector<uint32_t> frames;
  // Frame 0 lasts 0.1 s, so it has ended at 0.15. Frame 1 lasts 0.2 s: at 0.3 it still shows, and
  // at 0.45 the index wraps back to 0.
  for (float t : {0.0f, 0.05f, 0.15f, 0.3f, 0.45f}) {
    clock.Advance(t, delays);
    frames.push_back(clock.index);
  }
  EXPECT_EQ(frames, (std::vector<uint32_t>{0, 0, 1, 1, 0}));
  // With an empty list there is no delay to run out, so no change is reported however late the
  // time is.
  EXPECT_FALSE(clock.Advance(5.0f, {}));
}

TEST(StillSprites, WrittenOncePerTextureDelay) {
  StillSprites d;
  d.still.Set(1);
  MemorySpriteQuads quads;
  SpriteArrayFrame frame(d, quads, 1.0f);
  // A single delay has no second frame to go to, yet each time it runs out the sprites are written
  // again.
  const std::vector<float> delays{0.5f};
  SpriteTextureLayout layout;
  // The layout holds a pointer, so the delays have to live as long as it is used.
  layout.delays = &delays;
  int writes = 0;
  for (int i = 1; i <= 30; ++i) {
    // Each writing locks the quads, so the rise in lock calls over one Move counts the writes of
    // that frame.
    const int before = quads.lock_calls;
    frame.Move(0.05f * static_cast<float>(i), layout);
    writes += quads.lock_calls - before;
  }
  // The first frame, then at 0.5, 1.0 and 1.5 s of the sprite clock.
  EXPECT_EQ(writes, 4);
}

// Without texture delays the frame never changes; still sprites are written once so that
// they are seen at all.
TEST(StillSprites, WithoutDelaysWrittenOnce) {
  StillSprites d;
  d.still.Set(1);
  MemorySpriteQuads quads;
  SpriteArrayFrame frame(d, quads, 1.0f);
  for (int i = 1; i <= 10; ++i) frame.Move(0.05f * static_cast<float>(i), {});
  EXPECT_EQ(quads.lock_calls, 1);
  // A lock alone would not prove that anything was stored, so a corner is checked to have left its
  // initial 0.
  EXPECT_NE(quads.vertices[1].x, 0.0f);
}

TEST(SpriteArrayFrame, EngineFramesStretchTheTextureCoordinates) {
  StillSprites d;
  d.flip_v.Set(1);
  MemorySpriteQuads quads;
  SpriteArrayFrame frame(d, quads, 1.0f);
  SpriteTextureLayout layout;
  layout.scaled = true;
  // Both scales are exact in binary, so the coordinates can be compared without a tolerance.
  layout.u_scale = 0.5859375f;
  layout.v_scale = 0.78125f;
  frame.Move(0.1f, layout);
  EXPECT_EQ(quads.vertices[0].u, 0.0f);
  EXPECT_EQ(quads.vertices[0].v, 0.0f);  // flipped: v runs from the scale to 0
  EXPECT_EQ(quads.vertices[1].v, 0.78125f);
  // The image fills only part of its texture: u ends at the scale instead of 1, or the empty rest
  // would be drawn too.
  EXPECT_EQ(quads.vertices[2].u, 0.5859375f);
}

TEST(SpriteArrayFrame, ResetRestartsTheSpritesClockValues) {
  StillSprites d;
  MemorySpriteQuads quads;
  SpriteArrayFrame frame(d, quads, 1.0f);
  SpriteParticle& s = frame.set().sprites()[0];
  // Each value is made non-zero first, so that a 0 afterwards is the work of the reset.
  s.last_change = 3;
  s.wait = 2;
  s.edge = 1;
  s.pause_end = 4;
  s.pause_clock = 5;
  frame.ResetSprites();
  EXPECT_EQ(s.last_change, 0.0f);
  EXPECT_EQ(s.wait, 0.0f);
  EXPECT_EQ(s.edge, 1);  // the second value stays
  EXPECT_EQ(s.pause_end, 0.0f);
  EXPECT_EQ(s.pause_clock, 0.0f);
}

TEST(SpriteSet, BoundsOfEachSprite) {
  StillSprites d;
  d.count.Set(2);
  Sprites<StillSprites> sprites(d);
  sprites[1].position = {50, 60, 0};
  sprites[1].half_width = -4;  // mirrored
  sprites[1].half_height = 2;
  std::vector<CoveredRect> rects;
  sprites.set.AppendBounds(&rects);
  ASSERT_EQ(rects.size(), 2u);
  // A mirrored sprite has a negative half width, and its size without the sign is used: 50 - 4 =
  // 46 and a width of 8, where the signed value would give a left edge of 54 and a width of -8.
  EXPECT_EQ(rects[1], (CoveredRect{46, 58, 8, 4}));  // left, top, width, height
}

class FakeRegistrar final : public SpriteImageRegistrar {
 public:
  // Returns a fixed link that differs from the second image's, so the test can see which call
  // filled which field.
  FileLinkData AddAnimatedImage(const std::vector<FileData>& frames, const std::vector<float>& delays) override {
    frames_seen = frames.size();
    delays_seen = delays;
    return {u"anim", 7};
  }
  FileLinkData AddImage(const FileData&) override { return {u"second", 8}; }
  size_t frames_seen = 0;
  std::vector<float> delays_seen;
};

TEST(SpriteImages, OlderFramesBecomeLinks) {
  StillSprites d;
  d.legacy_frames.resize(2);
  d.legacy_delays = {0.1f, 0.2f};
  d.legacy_second_image.SetBytes("ab", 2);
  FakeRegistrar registrar;
  d.EnsureImages(registrar);
  EXPECT_EQ(registrar.frames_seen, 2u);
  EXPECT_EQ(registrar.delays_seen, (std::vector<float>{0.1f, 0.2f}));
  EXPECT_EQ(d.sprite_image.Data(), (FileLinkData{u"anim", 7}));
  EXPECT_EQ(d.second_image.Data(), (FileLinkData{u"second", 8}));
  // The older frames and delays are let go once they are registered, so they are not kept beside
  // the link.
  EXPECT_TRUE(d.legacy_frames.empty());
  EXPECT_TRUE(d.legacy_delays.empty());

  // A fresh registrar starts at 0 frames seen, so any renewed registration would show.
  FakeRegistrar again;
  d.EnsureImages(again);  // a linked image stays
  EXPECT_EQ(again.frames_seen, 0u);
}

// ---- records (through the fish, the plainest registered sprite class)

void WriteSpriteLevel(DocumentWriter& w, int32_t version) {
  // Writes the level by hand, field by field in stored order, independently of the class's own
  // writer. Each version adds or replaces fields, and the conditions below must match what the
  // reader expects, since the record holds no field names.
  w.WriteLevel(u"KL_BaseSpriteProp", version);
  // A stand-alone view object whose only use is to write the view level nested in the sprite
  // level.
  struct View : KL_ViewObjCtrl {
    MRV_RenderObj* CreateRuntimeObject() override { return nullptr; }
  } view;
  view.left_fraction = 0.25f;
  // Differs from the 70 written for versions 1 and 2, so the test can tell which of the two speeds
  // won.
  view.speed.Set(60);
  WriteContext ctx = w.Context();
  view.KL_ViewObjCtrl::WriteLevel(ctx);
  w.WriteUInt(6);                        // count
  if (version < 3) w.WriteUInt(70);      // the view speed of older documents
  w.WriteUInt(64);                       // size
  w.WriteUInt(50);                       // transparency
  w.WriteParamValue(1);                  // blend mode
  w.WriteInt(0x00102030);                // colour
  for (float f : {0.5f, 0.1f, 0.9f, 0.75f, 1.25f}) w.WriteFloat(f);
  if (version >= 2) {
    w.WriteWString(u"fish.png");
    w.WriteInt64(3);
    w.WriteWString(u"");
    w.WriteInt64(0);
  } else {
    // Version 1 holds the image files themselves: the number of frames, the frames, and then the
    // second image, which the number does not include.
    w.WriteInt(2);
    const uint8_t png[3] = {1, 2, 3};
    w.WriteFileRecord(0, u"", png, u"a.png");
    w.WriteFileRecord(0, u"", png, u"b.png");
    w.WriteFileRecord(0, u"", png, u"second.png");
  }
  w.WriteUInt(1);       // reserved count
  w.WriteFloat(0);      // reserved rate
  w.WriteUInt(4);       // frame count
  w.WriteFloat(8);      // frame rate
  w.WriteBool(true);    // animated strip
  if (version == 1) {
    // The number of delays comes first, then one delay per frame.
    w.WriteInt(2);
    w.WriteFloat(0.25f);
    w.WriteFloat(0.5f);
  }
  if (version >= 4) w.WriteParamValue(2);
  if (version >= 5) {
    // The vertical flip comes before the horizontal one, and only the first is set.
    w.WriteParamValue(1);
    w.WriteParamValue(0);
  }
  if (version >= 6) w.WriteParamValue(1);
  if (version >= 7) w.WriteUInt(150);
}

std::vector<uint8_t> FishRecord(int32_t spriteVersion) {
  DocumentWriter w;
  // The outermost class comes first with its own fields, and the sprite level it builds on
  // follows.
  w.WriteLevel(u"KL_FishConstructor", 1);
  w.WriteFloat(90);
  w.WriteFloat(30);
  WriteSpriteLevel(w, spriteVersion);
  return w.Take();
}

class SpriteRecord : public ::testing::TestWithParam<int32_t> {};

TEST_P(SpriteRecord, ReadsEveryVersion) {
  const int32_t v = GetParam();
  bool whole = false;
  auto fish = ReadObject<KL_FishConstructor>(FishRecord(v), &whole);
  ASSERT_TRUE(fish);
  EXPECT_TRUE(whole);
  EXPECT_EQ(fish->max_speed_x, 90.0f);
  EXPECT_EQ(fish->left_fraction, 0.25f);
  // Before version 3 the sprite level's own speed of 70 replaces the 60 that the view level has
  // already supplied.
  EXPECT_EQ(fish->speed.Get(), v < 3 ? 70u : 60u);
  EXPECT_EQ(fish->count.Get(), 6u);
  EXPECT_EQ(fish->size.Get(), 64u);
  EXPECT_EQ(fish->transparency.Result(), 127);
  EXPECT_EQ(fish->blend_mode.Get(), 1);
  EXPECT_EQ(fish->colour.Get(), 0x00102030u);
  EXPECT_EQ(fish->alpha_max, 0.9f);
  EXPECT_EQ(fish->size_factor_max, 1.25f);
  EXPECT_EQ(fish->frame_count, 4u);
  EXPECT_EQ(fish->frame_rate, 8.0f);
  EXPECT_TRUE(fish->animated_strip);
  if (v >= 2) {
    EXPECT_EQ(fish->sprite_image.Data(), (FileLinkData{u"fish.png", 3}));
    EXPECT_TRUE(fish->legacy_frames.empty());
  } else {
    EXPECT_EQ(fish->legacy_frames.size(), 2u);
    EXPECT_EQ(fish->legacy_second_image.Path(), u"second.png");
    EXPECT_EQ(fish->legacy_delays, (std::vector<float>{0.25f, 0.5f}));
  }
  // From here on, a version that lacks a field must give its default: 0 for the image kind, the
  // flip and the still flag, and 100 for the sprite speed.
  EXPECT_EQ(fish->image_kind.Get(), v >= 4 ? 2 : 0);
  EXPECT_EQ(fish->flip_v.Get(), v >= 5 ? 1 : 0);
  EXPECT_EQ(fish->still.Get(), v >= 6 ? 1 : 0);
  EXPECT_EQ(fish->sprite_speed.Get(), v >= 7 ? 150u : 100u);
  // The factor is the speed over 100, so 150 gives 1.5 and the default gives 1.
  EXPECT_FLOAT_EQ(fish->SpriteClockFactor(), v >= 7 ? 1.5f : 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Versions, SpriteRecord, ::testing::Values(1, 2, 3, 4, 5, 6, 7),
                         [](const auto& info) { return std::string("V").append(std::to_string(info.param)); });

TEST(SpriteRecord, CurrentRecordIsWrittenBackByteForByte) {
  const std::vector<uint8_t> bytes = FishRecord(7);
  auto fish = ReadObject<KL_FishConstructor>(bytes);
  ASSERT_TRUE(fish);
  // The bytes come from the hand-written record, so reader and writer are both held to it; a plain
  // round trip would miss a mistake that the two have in common.
  EXPECT_EQ(WrittenBytes(*fish), bytes);
}

}  // namespace
}  // namespace zv::test
