// The effect-drawn sprites: the glow's drawing sequence and blend colour, the static effect
// level's placement, the discharge's bolt and its morph between shapes, the explosion's
// phases, offsets and effect values, and their stored records.
#include <gtest/gtest.h>

#include <cmath>

#include "document/crt_random.h"
#include "objects/sprites/core/discharge_fx.h"
#include "objects/sprites/core/explosion.h"
#include "support/recording_draw_target.h"
#include "sprite_test_support.h"
#include "view_size_scope.h"

namespace zv::test {
namespace {

using Calls = std::vector<std::string>;

// The last line that set `name`.
std::string Last(const RecordingDrawTarget& target, const std::string& name) {
  // The search runs from the newest call back, since a recorder used for several frames holds
  // older values too. rfind with position 0 matches at the start of the line only, and the " ="
  // keeps a name from matching a longer one. A name that was never set gives an empty string.
  for (auto it = target.calls.rbegin(); it != target.calls.rend(); ++it)
    if (it->rfind(name + " =", 0) == 0) return *it;
  return {};
}

TEST(Glow, BlendColourIsTheGlowColourAtTheTimeLinesStrength) {
  KL_DischargeFXConstructor glow;
  // Colours keep red in the lowest byte, so 255 is pure red. The alpha is the strength times the
  // time line's value: 0.5 x 1.0.
  glow.glow_colour.Set(255);
  glow.glow_strength.Set(50);
  HoldTimeLine(glow.timing, kShown, 1.0f);
  float blend[4];
  glow.BlendColor(blend);
  EXPECT_FLOAT_EQ(blend[0], 1.0f);
  EXPECT_FLOAT_EQ(blend[1], 0.0f);
  EXPECT_FLOAT_EQ(blend[2], 0.0f);
  EXPECT_FLOAT_EQ(blend[3], 0.5f);
}

TEST(Glow, DeclaresItsEffectThenTheGlowImageThenTheSpriteImage) {
  KL_DischargeFXConstructor glow;
  glow.second_image.Assign({u"glow.png", 4});
  glow.sprite_image.Assign({u"bolt.png", 5});
  ResourceList list;
  glow.DeclareResources(list);
  ASSERT_NE(list.effect(), nullptr);
  EXPECT_EQ(list.effect()->Data(), (FileLinkData{u"common_res.dll", 97}));
  ASSERT_EQ(list.images().size(), 2u);
  // The order of the images is fixed by these indices and not by the members' names: second_image
  // is the glow's and comes first, as image 0 in the drawing calls.
  EXPECT_EQ(list.images()[KL_GlowEffectCtrl::kGlowImage].link->Data(), (FileLinkData{u"glow.png", 4}));
  EXPECT_EQ(list.images()[KL_GlowEffectCtrl::kSpriteImage].link->Data(), (FileLinkData{u"bolt.png", 5}));
  EXPECT_FALSE(list.hasTarget());  // its 512 x 512 target is its own
}

TEST(Glow, DrawsTheGlowThenTheBackgroundThenTheSprites) {
  KL_DischargeFXConstructor glow;
  glow.count.Set(4);
  glow.glow_colour.Set(0x00FF0000);
  glow.blend_mode.Set(1);
  RecordingDrawTarget target(glow);
  glow.RenderGlow(target);
  // The sprites are drawn twice: first with the glow image into a cleared target, which is then
  // blended with the background as one picture, and last with their own image on top, so that the
  // glow does not cover them. Blue lies in the high colour byte, hence 0 0 1.
  EXPECT_EQ(target.calls, (Calls{"Texture1 = image 0", "technique Blend_Max", "begin target 00000000",
                                 "draw layer 0 effect 0+4", "end target", "technique Blend_Screen",
                                 "BlendColor = 0 0 1 1", "Texture1 = background", "Texture2 = target", "draw picture",
                                 "technique Common", "Texture1 = image 1", "draw layer 0 effect 0+4"}));
  glow.blend_mode.Set(0);
  target.calls.clear();
  glow.RenderGlow(target);
  // Five calls of the glow pass come first, so index 5 is the blend technique. Modes 0 and 2 both
  // give Blend_Normal.
  EXPECT_EQ(target.calls[5], "technique Blend_Normal");
  glow.blend_mode.Set(2);
  target.calls.clear();
  glow.RenderGlow(target);
  EXPECT_EQ(target.calls[5], "technique Blend_Normal");
}

// A glow image that did not load would darken the scene round the sprites, and a missing
// sprite image would draw their quads in the plain colour: their passes are left out, and
// the background is still redrawn (the object reads it).
TEST(Glow, MissingImagesLeaveTheirPassesOut) {
  KL_DischargeFXConstructor glow;
  RecordingDrawTarget target(glow);
  target.textures = 0;
  glow.RenderGlow(target);
  // Without a glow pass no target was filled, so the background also stands in as Texture2 and the
  // blend's alpha is 0, where the full sequence has 1. The default glow colour 0x00FF9900 reads as
  // 0, 0x99 / 255 = 0.6, 1.
  EXPECT_EQ(target.calls, (Calls{"Texture1 = image 0", "technique Blend_Max", "technique Blend_Screen",
                                 "BlendColor = 0 0.6 1 0", "Texture1 = background", "Texture2 = background",
                                 "draw picture"}));
  target.textures = 1;  // the glow image only
  target.calls.clear();
  glow.RenderGlow(target);
  EXPECT_EQ(target.calls.back(), "draw picture");
  EXPECT_EQ(target.calls[2], "begin target 00000000");
}

TEST(Glow, WithoutAnEffectNothingIsAsked) {
  KL_DischargeFXConstructor glow;
  RecordingDrawTarget target(glow);
  target.has_effect = false;
  glow.RenderGlow(target);
  EXPECT_TRUE(target.calls.empty());
}

TEST(StaticEffect, ReadKeepsItsPositionAndOlderRecordsHaveNoSize) {
  ScopedViewSize view(800, 600);
  KL_ExplosionConstructor made;
  EXPECT_EQ(made.position.Get(), (Vec3{400, 300, 0}));
  made.position.Set({10, 20, 0});
  made.width.Set(30);
  auto back = RoundTripObject(made);
  ASSERT_TRUE(back);
  // `placed` decides whether loading may move the object. Reading leaves it set, so the stored
  // position stays; cleared by hand below, it makes LoadResources centre the object again and set
  // it once more.
  back->LoadResources();  // placed: stays
  EXPECT_EQ(back->position.Get(), (Vec3{10, 20, 0}));
  EXPECT_EQ(back->width.Get(), 30u);

  made.placed = 0;
  made.LoadResources();
  EXPECT_EQ(made.position.Get(), (Vec3{400, 300, 0}));
  EXPECT_EQ(made.placed, 1);

  // The static effect level at version 1: no height and width.
  KL_ExplosionConstructor source;
  DocumentWriter w;
  w.WriteLevel(u"KL_ExplosionConstructor", 3);
  for (uint32_t v : {21u, 15u, 42u, 0u, 50u, 0u}) w.WriteUInt(v);
  w.WriteParamValue(0);
  w.WriteInt(0);
  w.WriteLevel(u"KL_StatBaseFXCtrl", 1);
  for (float f : {7.0f, 8.0f, 0.0f}) w.WriteFloat(f);
  WriteContext ctx = w.Context();
  // The qualified name starts at the base level, because the two levels above it have been written
  // by hand.
  source.KL_BaseFXCtrl::WriteLevel(ctx);
  bool whole = false;
  auto old = ReadObject<KL_ExplosionConstructor>(w.Take(), &whole);
  ASSERT_TRUE(old);
  EXPECT_TRUE(whole);
  EXPECT_EQ(old->position.Get(), (Vec3{7, 8, 0}));
  EXPECT_EQ(old->width.Get(), 0u);
  EXPECT_EQ(old->height.Get(), 0u);
}

// ---- discharge

TEST(Bolt, OneSegmentIsTheStraightLine) {
  std::vector<BoltSegment> chain(1);
  // The step is (300, 400): length 500, direction (0.6, 0.8), and cross is the direction turned to
  // (y, -x). Jaggedness moves the joints between segments, and a single segment has none, so 0.5
  // changes nothing here.
  BuildBolt({100, 100, 0}, {400, 500, 0}, 0.5f, &chain);
  EXPECT_FLOAT_EQ(chain[0].length, 500.0f);
  EXPECT_FLOAT_EQ(chain[0].midpoint.x, 250.0f);
  EXPECT_FLOAT_EQ(chain[0].midpoint.y, 300.0f);
  EXPECT_FLOAT_EQ(chain[0].direction.x, 0.6f);
  EXPECT_FLOAT_EQ(chain[0].direction.y, 0.8f);
  EXPECT_FLOAT_EQ(chain[0].cross.x, 0.8f);
  EXPECT_FLOAT_EQ(chain[0].cross.y, -0.6f);
}

TEST(Bolt, WithoutJaggednessEverySegmentLiesOnTheLine) {
  std::vector<BoltSegment> chain(5);
  BuildBolt({0, 0, 0}, {300, 400, 0}, 0.0f, &chain);
  // The 500 pixels split into five parts of 100, each a step of (60, 80), with the first midpoint
  // at (30, 40).
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(chain[i].length, 100.0f, 1e-3f) << i;
    EXPECT_NEAR(chain[i].midpoint.x, 60.0f * (static_cast<float>(i) + 0.5f), 1e-3f) << i;
    EXPECT_NEAR(chain[i].midpoint.y, 80.0f * (static_cast<float>(i) + 0.5f), 1e-3f) << i;
  }
}

TEST(Bolt, AJaggedChainStillEndsAtTheEnd) {
  CrtSrand(4);
  std::vector<BoltSegment> chain(12);
  BuildBolt({50, 60, 0}, {700, 200, 0}, 0.8f, &chain);
  const BoltSegment& last = chain.back();
  const Vec3 end = last.midpoint + last.direction * (last.length * 0.5f);
  EXPECT_NEAR(end.x, 700, 1e-2f);
  EXPECT_NEAR(end.y, 200, 1e-2f);
  bool bent = false;
  // This is the cross product of the segment's unit direction with the whole line, (650, 140). It
  // is 0 for a parallel segment and about 665 times the sine of the angle otherwise, so 1 stands
  // for less than a tenth of a degree.
  for (const BoltSegment& s : chain) bent = bent || std::fabs(s.direction.y * 650 - s.direction.x * 140) > 1;
  EXPECT_TRUE(bent);
  std::vector<BoltSegment> none(1);
  BuildBolt({5, 5, 0}, {5, 5, 0}, 0.5f, &none);  // no length: no NaN
  EXPECT_EQ(none[0].length, 0.0f);
  EXPECT_TRUE(std::isfinite(none[0].direction.x));
}

TEST(Discharge, Defaults) {
  KL_DischargeFXConstructor d;
  EXPECT_EQ(d.effect_link.Data(), (FileLinkData{u"common_res.dll", 97}));
  EXPECT_EQ(d.size.Get(), 50u);
  EXPECT_EQ(d.blend_mode.Get(), 1);
  EXPECT_EQ(d.colour.Get(), 0x00FFFFCCu);
  EXPECT_EQ(d.glow_colour.Get(), 0x00FF9900u);
  EXPECT_FLOAT_EQ(d.jaggedness.Result(), 0.5f);
  EXPECT_FLOAT_EQ(d.texture_period.Result(), 0.0f);
  EXPECT_FLOAT_EQ(d.morph_rate.Result(), 5.0f);
  // The value runs against the period: 0 gives the longest one tested, 0.1 s, while the default
  // gives 0, a change in every frame.
  d.texture_period.Set(0);
  EXPECT_FLOAT_EQ(d.texture_period.Result(), 0.1f);
}

TEST(Discharge, LoadChoosesTheImageAndPlacesTheUnplacedPoints) {
  ScopedViewSize view(800, 600);
  KL_DischargeFXConstructor d;
  d.placed = 0;
  // Unplaced points go 100 pixels in from opposite corners, so the end is (800 - 100, 600 - 100).
  // This call also marks them as placed: the second load keeps the end point but chooses the image
  // again.
  d.LoadResources();
  EXPECT_EQ(d.sprite_image.Data(), (FileLinkData{u"common_res.dll", 95}));
  EXPECT_EQ(d.start_point.Get(), (Vec3{100, 100, 0}));
  EXPECT_EQ(d.end_point.Get(), (Vec3{700, 500, 0}));
  d.image_choice.Set(0);
  d.end_point.Set({1, 2, 0});
  d.LoadResources();
  EXPECT_EQ(d.sprite_image.Data(), (FileLinkData{u"common_res.dll", 98}));
  EXPECT_EQ(d.end_point.Get(), (Vec3{1, 2, 0}));  // placed already
}

// The discharge's frame as its run-time object runs it: the hook, then the sprites.
struct DischargeRun {
  explicit DischargeRun(uint32_t segments) {
    bolt.count.Set(segments);
    bolt.start_point.Set({100, 100, 0});
    bolt.end_point.Set({500, 100, 0});
    sprites = std::make_unique<Sprites<KL_DischargeFXConstructor>>(bolt);
  }
  void Frame(float t) {
    // The hook has to come first, as it builds and renews the chains from which the sprites then
    // take their places.
    bolt.FrameHook();
    sprites->Step(t);
  }
  // The sprites work on `bolt` itself, so settings changed after construction still count. Being
  // declared last, they are destroyed before it, and the view size outlasts both.
  ScopedViewSize view{800, 600};
  KL_DischargeFXConstructor bolt;
  std::unique_ptr<Sprites<KL_DischargeFXConstructor>> sprites;
};

// Both chains are built once before the first frame, not once per sprite placed (which
// would make a stored count of n cost n x n at load).
TEST(Discharge, ChainsAreBuiltOnceBeforeTheFirstFrame) {
  ScopedViewSize view(800, 600);
  KL_DischargeFXConstructor bolt;
  bolt.count.Set(400);
  Sprites<KL_DischargeFXConstructor> sprites(bolt);
  EXPECT_TRUE(bolt.previous_chain().empty());
  // The two generators start alike, so comparing their next values counts the draws made in
  // between. 400 segments have 399 inner joints, which gives 2 x 399 x 2 = 1596 draws. One draw
  // more or less would put the two series out of step.
  CrtSrand(1);
  CrtRandom expected(1);
  bolt.FrameHook();
  ASSERT_EQ(bolt.previous_chain().size(), 400u);
  ASSERT_EQ(bolt.next_chain().size(), 400u);
  // Two chains of 399 jagged steps (two draws each) and nothing more.
  for (int i = 0; i < 2 * 2 * 399; ++i) expected.Next();
  EXPECT_EQ(CrtRand(), expected.Next());
}

TEST(Discharge, SingleSpriteJoinsTheTwoPoints) {
  DischargeRun run(1);
  run.Frame(0.02f);
  const SpriteParticle& s = (*run.sprites)[0];
  // The sprite sits at the midpoint of the 400-pixel line. Its half width is half the segment's
  // length, and its half height is half the default size of 50.
  EXPECT_FLOAT_EQ(s.position.x, 300.0f);
  EXPECT_FLOAT_EQ(s.position.y, 100.0f);
  EXPECT_FLOAT_EQ(s.half_width, 200.0f);
  EXPECT_FLOAT_EQ(s.half_height, 25.0f);
  EXPECT_EQ(s.u_range[0], 0.0f);  // the image's ends cap the chain
  EXPECT_EQ(s.u_range[1], 1.0f);
  const SpriteVertex* v = run.sprites->Quad(0);
  EXPECT_FLOAT_EQ(v[1].x, 100.0f);
  EXPECT_FLOAT_EQ(v[3].x, 500.0f);
}

TEST(Discharge, InnerSegmentsShowTheImagesMiddle) {
  DischargeRun run(3);
  run.Frame(0.02f);
  // The image's ends are cut off at 0.195 and 1 - 0.195 = 0.805 wherever two segments meet. Only
  // the first sprite keeps the left end and only the last the right one, so the caps do not repeat
  // along the bolt.
  EXPECT_EQ((*run.sprites)[0].u_range[0], 0.0f);
  EXPECT_EQ((*run.sprites)[0].u_range[1], 0.805f);
  EXPECT_EQ((*run.sprites)[1].u_range[0], 0.195f);
  EXPECT_EQ((*run.sprites)[1].u_range[1], 0.805f);
  EXPECT_EQ((*run.sprites)[2].u_range[0], 0.195f);
  EXPECT_EQ((*run.sprites)[2].u_range[1], 1.0f);
}

TEST(Discharge, RenewedTenTimesASecondAndMorphsHalfWayAtTheDefaultRate) {
  DischargeRun run(4);
  // High jaggedness makes successive chains clearly different, so that the blend between them can
  // be measured.
  run.bolt.jaggedness.Set(90);
  std::vector<float> renewals;
  for (int i = 1; i <= 24; ++i) {
    run.Frame(0.025f * static_cast<float>(i));
    // reshaped() holds for the frame of a renewal only. If it stayed set, the same time would be
    // listed twice and the gap check below would fail.
    if (run.bolt.reshaped()) renewals.push_back(run.bolt.last_reshape());
  }
  ASSERT_GE(renewals.size(), 4u);
  for (size_t i = 1; i < renewals.size(); ++i) EXPECT_GT(renewals[i] - renewals[i - 1], 0.1f - 1e-6f);

  // 0.1 s after a renewal (at the view clock of this frame) f is 0.5.
  const float f = (run.bolt.total_time - run.bolt.last_reshape()) * run.bolt.morph_rate.Result();
  // Position and length are blended in a straight line from the previous chain to the next one by
  // f. The rate is 5 a second, so after 0.1 s a shape has gone half of the way.
  const SpriteParticle& s = (*run.sprites)[1];
  const BoltSegment& a = run.bolt.previous_chain()[1];
  const BoltSegment& b = run.bolt.next_chain()[1];
  EXPECT_NEAR(s.position.x, a.midpoint.x + (b.midpoint.x - a.midpoint.x) * f, 1e-3f);
  EXPECT_NEAR(s.half_width, (a.length + (b.length - a.length) * f) * 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(0.1f * run.bolt.morph_rate.Result(), 0.5f);
}

struct PeriodCase {
  uint32_t value;
  int changes;  // in 20 frames of 0.02 s
};
std::ostream& operator<<(std::ostream& os, const PeriodCase& c) { return os << c.value; }
class DischargeTexture : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(DischargeTexture, HalvesChangeByThePeriod) {
  DischargeRun run(2);
  run.bolt.texture_period.Set(GetParam().value);
  int changes = 0;
  float last = 0;
  for (int i = 1; i <= 20; ++i) {
    run.Frame(0.02f * static_cast<float>(i));
    // last_change is a time, so a change counts even if the same half of the image comes up again.
    // Period 0 changes in each of the 20 frames; a period of 0.1 s allows 3 changes in these 0.4
    // s.
    if ((*run.sprites)[0].last_change != last) ++changes;
    last = (*run.sprites)[0].last_change;
  }
  EXPECT_EQ(changes, GetParam().changes);
  const SpriteParticle& s = (*run.sprites)[0];
  // The range may run in either direction, so its size is compared without the sign.
  EXPECT_FLOAT_EQ(std::fabs(s.v_range[1] - s.v_range[0]), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Periods, DischargeTexture,
                         ::testing::Values(PeriodCase{100, 20}, PeriodCase{0, 3}),
                         [](const auto& info) { return std::string("Value").append(std::to_string(info.param.value)); });

TEST(Discharge, RecordRoundTrips) {
  KL_DischargeFXConstructor d;
  d.start_point.Set({1, 2, 3});
  d.end_point.Set({4, 5, 6});
  d.jaggedness.Set(70);
  d.image_choice.Set(0);
  d.morph_rate.Set(20);
  d.glow_strength.Set(60);
  d.effect_link.Assign({u"bolt.fxo", 9});
  auto back = RoundTripObject(d);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->end_point.Get(), (Vec3{4, 5, 6}));
  EXPECT_FLOAT_EQ(back->jaggedness.Result(), 0.7f);
  EXPECT_EQ(back->image_choice.Get(), 0);
  EXPECT_FLOAT_EQ(back->morph_rate.Result(), 2.0f);
  EXPECT_FLOAT_EQ(back->glow_strength.Result(), 0.6f);
  EXPECT_EQ(back->effect_link.Data(), (FileLinkData{u"bolt.fxo", 9}));
  EXPECT_EQ(back->glow_colour.Get(), 0x00FF9900u);
}

// ---- explosion

struct ExplosionRun {
  ExplosionRun() {
    // The time line is replaced by one that returns what Hold gave it, so a test picks the state
    // and value of each frame. `line` is a plain pointer and owns nothing.
    line = HoldTimeLine(boom.timing, kHidden, 0.0f);
    sprites = std::make_unique<Sprites<KL_ExplosionConstructor>>(boom);
  }
  void Frame(float t, int32_t state, float value) {
    // The state has to be set before the step, or the sprites would still see that of the previous
    // frame.
    line->Hold(state, value);
    sprites->Step(t);
  }
  ScopedViewSize view{800, 600};
  KL_ExplosionConstructor boom;
  HeldTimeLine* line = nullptr;
  std::unique_ptr<Sprites<KL_ExplosionConstructor>> sprites;
};

TEST(Explosion, HiddenHasNoSizeAndItsClockStaysAtZero) {
  ExplosionRun run;
  for (int i = 1; i <= 5; ++i) run.Frame(0.1f * static_cast<float>(i), kHidden, 0);
  const SpriteParticle& s = (*run.sprites)[0];
  EXPECT_EQ(s.half_width, 0.0f);
  EXPECT_EQ(s.half_height, 0.0f);
  // The explosion's own clock does not run while hidden, so every burst begins at its start
  // however long the wait was.
  EXPECT_EQ(run.boom.explosion_speed.time, 0.0f);
  EXPECT_EQ(s.position, (Vec3{400, 300, 0}));
}

// The expected size factor is 0.25 + 0.75 x value: 0.25, 0.4 and 1. The brightness rises much
// faster and is already full at 0.2.
struct GrowCase {
  float value;
  float alpha, grow;
};
std::ostream& operator<<(std::ostream& os, const GrowCase& c) { return os << c.value; }
class ExplosionGrowth : public ::testing::TestWithParam<GrowCase> {};

TEST_P(ExplosionGrowth, FadingInItGrowsAndBrightens) {
  ExplosionRun run;
  run.Frame(0.1f, kHidden, 0);
  run.Frame(0.2f, kFadingIn, GetParam().value);
  const SpriteParticle& s = (*run.sprites)[0];
  EXPECT_FLOAT_EQ(s.alpha_factor, GetParam().alpha);
  // 125 is half of the default size of 250.
  EXPECT_FLOAT_EQ(s.half_width, 125 * GetParam().grow);
  EXPECT_EQ(s.colour >> 24, static_cast<uint32_t>(TruncateToInt32(255 * GetParam().alpha)));
}

INSTANTIATE_TEST_SUITE_P(Values, ExplosionGrowth,
                         ::testing::Values(GrowCase{0, 0, 0.25f}, GrowCase{0.2f, 1, 0.4f}, GrowCase{1, 1, 1}),
                         [](const auto& info) {
                           // Test names may not contain a dot, so 0.2 is written as 2 tenths.
                           return std::string("Tenths").append(std::to_string(static_cast<int>(info.param.value * 10)));
                         });

// A fade-in that no frame saw past its start (no fade-in time, or one long frame) still
// shows the fireball burning at full strength once it is shown, and while it fades out.
TEST(Explosion, ShownAfterAFadeInCutShortBurnsAtFullStrength) {
  for (const int32_t after : {kShown, kFadingOut}) {
    ExplosionRun run;
    run.Frame(0.1f, kHidden, 0);
    // A single fade-in frame at value 0 leaves the alpha at 0. The next frame jumps straight to 3
    // s, so the full strength has to come from the state itself. In the fade-out the held 0.8 does
    // not dim the alpha either.
    run.Frame(0.2f, kFadingIn, 0);
    const SpriteParticle& s = (*run.sprites)[0];
    ASSERT_EQ(s.colour >> 24, 0u);
    run.Frame(3.0f, after, after == kShown ? 1.0f : 0.8f);
    EXPECT_FLOAT_EQ(s.alpha_factor, 1.0f) << after;
    EXPECT_EQ(s.colour >> 24, 255u) << after;
    EXPECT_GT(s.half_width, 0.0f) << after;
  }
}

TEST(Explosion, SameSeedSameOffsetSeries) {
  KL_ExplosionConstructor a, b;
  a.seed.Set(1234);
  b.seed.Set(1234);
  std::vector<KL_ExplosionConstructor::Offset> first, second;
  for (int i = 0; i < 6; ++i) {
    CrtSrand(static_cast<uint32_t>(i));  // the show's own randomness does not matter
    a.NewOffset();
    first.push_back(a.offset_b());
  }
  for (int i = 0; i < 6; ++i) {
    b.NewOffset();
    second.push_back(b.offset_b());
  }
  EXPECT_EQ(first, second);
  // The k-th offset is the k-th pair of the C runtime's series from the seed.
  CrtRandom series(1234);
  float x = 0, y = 0;
  for (int k = 0; k < 6; ++k) {
    // The C runtime's rand gives 0 to 32767, so the division maps it to 0 to 1. Each offset takes
    // two numbers, x before y, and the last turn of the loop leaves the sixth pair.
    x = series.Next() / 32767.0f;
    y = series.Next() / 32767.0f;
  }
  EXPECT_EQ(first[5], (KL_ExplosionConstructor::Offset{x, y}));
  // The counter starts at 1 and goes up by one per offset, so six offsets leave 7.
  EXPECT_EQ(a.sequence_counter(), 7);
  a.Reset();
  a.NewOffset();
  EXPECT_EQ(a.offset_b(), first[0]);  // the series starts again
}

// Drawing seeded offsets leaves the show's generator where it was.
TEST(Explosion, SeededOffsetsLeaveTheShowsRandomnessAlone) {
  KL_ExplosionConstructor boom;
  boom.seed.Set(77);
  CrtSrand(5);
  CrtRandom expected(5);
  // Both generators are moved on by one number. They still agree after two seeded offsets only if
  // these took nothing from the shared one.
  expected.Next();
  CrtRand();
  boom.NewOffset();
  boom.NewOffset();
  EXPECT_EQ(CrtRand(), expected.Next());
}

TEST(Explosion, RandomOffsetsComeFromTheShowsGenerator) {
  KL_ExplosionConstructor boom;
  boom.random_offsets.Set(1);
  CrtSrand(8);
  CrtRandom expected(8);
  boom.NewOffset();
  // The declarators are evaluated from left to right, so x takes the first number and y the
  // second, as NewOffset does.
  const float x = expected.Next() / 32767.0f, y = expected.Next() / 32767.0f;
  EXPECT_EQ(boom.offset_b(), (KL_ExplosionConstructor::Offset{x, y}));
}

TEST(Explosion, EffectValuesOfAFrame) {
  ExplosionRun run;
  run.boom.drift.Set(90);
  run.boom.colour.Set(0x000080FF);
  run.boom.colour2.Set(0x00FF0000);
  run.boom.LoadResources();
  run.Frame(0.1f, kHidden, 0);
  run.Frame(0.2f, kShown, 1);
  run.Frame(0.3f, kFadingOut, 0.25f);
  RecordingDrawTarget target(run.boom);
  ASSERT_TRUE(run.boom.SetEffectParams(target));
  // View clock 0.6 s (speed 100); the explosion clock ran two frames: 0.2 x 0.25 x 2 ... at
  // factor 0.25 (speed 50 x 0.005).
  EXPECT_EQ(target.calls.front(), "technique Main");
  EXPECT_EQ(target.calls[1], "GradientTex = image 0");
  EXPECT_EQ(target.calls[2], "NoiseTex = image 1");
  // With red in the lowest byte, 0x000080FF reads as FF, 80, 00, that is 1, 128 / 255 = 0.502 and
  // 0.
  EXPECT_EQ(Last(target, "color1"), "color1 = 1 0.502 0");
  EXPECT_EQ(Last(target, "color2"), "color2 = 0 0 1");
  EXPECT_EQ(Last(target, "noise_params"), "noise_params = 0.79 0.15 0.42");
  EXPECT_EQ(Last(target, "time"), "time = 0.6 0.4");
  // In the fade-out this pair is 1 - value and value, here for 0.25.
  EXPECT_EQ(Last(target, "phase_3rd"), "phase_3rd = 0.75 0.25");
  EXPECT_EQ(Last(target, "phase_1st"), "phase_1st = 0");
  const float t = run.boom.explosion_speed.time;
  // The hidden frame does not count. Each of the two others adds 0.1 s x 2 for the view speed x
  // 0.25 = 0.05.
  EXPECT_NEAR(t, 0.1f, 1e-6f);
  // The random offsets are read back rather than predicted, and Number formats the expected text
  // just as the recorder does, so rounding cannot make them differ.
  const KL_ExplosionConstructor::Offset a = run.boom.offset_a(), b = run.boom.offset_b();
  // Drift at 90 degrees scrolls along y.
  EXPECT_EQ(Last(target, "noise_shift"), "noise_shift = " + RecordingDrawTarget::Number(a.x) + " " +
                                              RecordingDrawTarget::Number(a.y - t) + " " +
                                              RecordingDrawTarget::Number(b.x) + " " +
                                              RecordingDrawTarget::Number(b.y - t));
}

TEST(Explosion, WithoutItsGradientOrNoiseNothingIsDrawn) {
  ExplosionRun run;
  // With 0 neither image is loaded, with 1 the gradient alone; both are required.
  for (size_t loaded : {0u, 1u}) {
    RecordingDrawTarget target(run.boom);
    target.textures = loaded;
    EXPECT_FALSE(run.boom.SetEffectParams(target));
  }
}

TEST(Explosion, EachWholeSecondBlendsToTheNextOffset) {
  ExplosionRun run;
  run.boom.seed.Set(3);
  run.boom.LoadResources();
  RecordingDrawTarget target(run.boom);
  float t = 0;
  // Each frame adds 0.04 s to the view clock, so the loop stops just short of 1.0 s and three more
  // frames are sure to pass it. In the first second the blend starts from the zero offset; after
  // that the old target becomes the start and a new target is drawn.
  while (run.boom.total_time < 0.92f) {
    run.Frame(t += 0.02f, kShown, 1);
    run.boom.SetEffectParams(target);
  }
  const KL_ExplosionConstructor::Offset first = run.boom.offset_b();
  EXPECT_EQ(run.boom.offset_a(), (KL_ExplosionConstructor::Offset{}));
  for (int i = 0; i < 3; ++i) {  // the view clock passes 1.0 s
    run.Frame(t += 0.02f, kShown, 1);
    run.boom.SetEffectParams(target);
  }
  EXPECT_EQ(run.boom.offset_a(), first);
  EXPECT_NE(run.boom.offset_b(), first);
  EXPECT_EQ(Last(target, "phase_1st"), "phase_1st = 0");
}

// After a restart the offsets move on from the first second again.
TEST(Explosion, ResetRestartsTheWholeSeconds) {
  ExplosionRun run;
  run.boom.seed.Set(3);
  RecordingDrawTarget target(run.boom);
  // 30 frames take the view clock to 6 s. If Reset kept the count of whole seconds, the 2.4 s
  // played afterwards would not get beyond it, and offset_a would still be zero at the end.
  for (int i = 1; i <= 30; ++i) {
    run.Frame(0.1f * static_cast<float>(i), kShown, 1);
    run.boom.SetEffectParams(target);
  }
  run.boom.Reset();
  run.sprites->Step(0.0f);
  for (int i = 1; i <= 12; ++i) {  // 2.4 s of the view clock
    run.Frame(0.1f * static_cast<float>(i), kShown, 1);
    run.boom.SetEffectParams(target);
  }
  EXPECT_NE(run.boom.offset_a(), (KL_ExplosionConstructor::Offset{}));
}

TEST(Explosion, DefaultsAndRecords) {
  KL_ExplosionConstructor boom;
  ResourceList list;
  boom.DeclareResources(list);
  ASSERT_EQ(list.images().size(), 2u);
  EXPECT_EQ(list.images()[0].parameter, "GradientTex");
  // The list is compared by address: it refers to the object's own links and holds no copies.
  EXPECT_EQ(list.images()[0].link, &boom.sprite_image);
  EXPECT_EQ(list.images()[1].parameter, "NoiseTex");
  EXPECT_EQ(list.images()[1].link, &boom.second_image);
  EXPECT_EQ(boom.size.Get(), 250u);
  EXPECT_EQ(boom.speed.Get(), 100u);
  EXPECT_FLOAT_EQ(boom.noise_contrast.Result(), 0.79f);
  EXPECT_FLOAT_EQ(boom.explosion_speed.Factor(), 0.25f);
  boom.seed.Set(99);
  boom.random_offsets.Set(1);
  boom.colour2.Set(0x123456);
  boom.noise_amount.Set(10);
  auto back = RoundTripObject(boom);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->seed.Get(), 99u);
  EXPECT_EQ(back->random_offsets.Get(), 1);
  EXPECT_EQ(back->colour2.Get(), 0x123456u);
  EXPECT_FLOAT_EQ(back->noise_amount.Result(), 0.1f);
}

TEST(Explosion, VersionOneGetsARandomTimeLineFromItsDurations) {
  KL_ExplosionConstructor source;
  DocumentWriter w;
  w.WriteLevel(u"KL_ExplosionConstructor", 1);
  for (uint32_t v : {21u, 15u, 42u, 0u, 50u}) w.WriteUInt(v);
  // The old milliseconds become hundredths of a second: 500 gives a fade-in of 50, 2000 a shown
  // time of 200 and 300 a fade-out of 30. The last two are added for the hidden time, (1000 +
  // 2500) / 10 = 350, which serves as both minimum and maximum.
  for (uint32_t v : {500u, 2000u, 300u, 1000u, 2500u}) w.WriteUInt(v);  // a .. e
  w.WriteUInt(5);
  w.WriteParamValue(0);
  w.WriteInt(0);
  WriteContext ctx = w.Context();
  // This call writes the static effect level and those below it, in their current form; only the
  // explosion's own level is old.
  source.KL_StatBaseFXCtrl::WriteLevel(ctx);
  bool whole = false;
  auto old = ReadObject<KL_ExplosionConstructor>(w.Take(), &whole);
  ASSERT_TRUE(old);
  EXPECT_TRUE(whole);
  EXPECT_EQ(old->seed.Get(), 5u);
  EXPECT_EQ(old->timing.Kind(), kRandom);
  auto* line = dynamic_cast<MRV_RandomTimeLine*>(old->timing.TimeLine());
  // The cast gives null for another kind of time line, so the test has to stop here before using
  // it.
  ASSERT_TRUE(line);
  EXPECT_EQ(line->fade_in.Get(), 50u);
  EXPECT_EQ(line->fade_out.Get(), 30u);
  EXPECT_EQ(line->hidden.min.Get(), 350u);
  EXPECT_EQ(line->hidden.max.Get(), 350u);
  EXPECT_EQ(line->shown.min.Get(), 200u);
}

}  // namespace
}  // namespace zv::test
