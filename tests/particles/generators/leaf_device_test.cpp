// The generator leaves on a device under Wine: each made by its description's factory, its
// images and effects taken from a resource manager read from an embedded record, drawn
// through the real picture renderer over a black picture and read back. Each changes
// pixels where it should, over time, and only there; without its effect or image the frame
// stays the bare picture; the values the compiled effects hold after a frame are the ones
// the leaf computed.
#include <d3dx9.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "compiled_effects.h"
#include "document/crt_random.h"
#include "particles/core/aurora.h"
#include "particles/core/falling_stars.h"
#include "particles/core/fireworks.h"
#include "particles/core/lightning.h"
#include "particles/core/radial_rays.h"
#include "particles/core/smoke.h"
#include "particles/core/sprite_animations.h"
#include "particles/particle_runtime.h"
#include "particles/particles_obj.h"
#include "runtime/show_core/doc_res_record.h"
#include "support/d3d_test_device.h"
#include "support/object_device_test.h"

namespace zv {
namespace {

using test::PixelImage;

constexpr UINT kSize = 128;
constexpr int64_t kGeneratorFx = 41, kPlantFx = 43, kAnimationFx = 44, kWhite = 42, kFrames = 45;

// An 8 x 8 24-bit BMP of one colour: every sprite is a square of its quad's size.
std::vector<uint8_t> SolidBmp(uint8_t r, uint8_t g, uint8_t b) {
  return test::SolidBmp(uint32_t(r) << 16 | uint32_t(g) << 8 | b);
}

using test::StoredFile;

KL_ImageFileLink* Link(int64_t stamp, const char16_t* name) {
  return new KL_ImageFileLink(KL_FileLink3(FileLinkData{name, stamp}));
}

class LeafDeviceTest : public test::ObjectDeviceTest {
 protected:
  void SetUp() override {
    DocResRecord record;
    record.images.push_back({u"white.bmp", kWhite, {StoredFile(u"white.bmp", SolidBmp(255, 255, 255))}});
    // Two frames, red then green, a tenth of a second each.
    record.images.push_back({u"frames.bmp", kFrames,
                             {StoredFile(u"frames.bmp", SolidBmp(255, 0, 0)), StoredFile(u"frames1.bmp", SolidBmp(0, 255, 0))}});
    record.delays.push_back({u"frames.bmp", kFrames, {0.1f, 0.1f}});
    for (auto [name, stamp, source] : {std::tuple{u"generator.fxo", kGeneratorFx, "generator"},
                                       std::tuple{u"plant.fxo", kPlantFx, "plant"},
                                       std::tuple{u"animation.fxo", kAnimationFx, "static_animation"}}) {
      const std::vector<uint8_t> bytes = test::CompiledEffectBytes(source);
      ASSERT_FALSE(bytes.empty()) << source;
      record.storedFiles.push_back({name, stamp, {StoredFile(name, bytes)}});
    }
    SetUpScene(kSize, &record, 0xFF000000u);
    if (HasFatalFailure()) return;
    InstallParticleRuntime();
  }

  KL_ParticlesObj* Make(KL_ParticleGenerator& description) { return MakeObject<KL_ParticlesObj>(description); }

  // Lit pixels, and whether every one lies inside the rectangle.
  struct Lit {
    int count = 0;
    int outside = 0;
    uint64_t sum = 0;  // of red + green + blue: how bright, to tell frames apart
  };
  static Lit LitIn(const PixelImage& image, int left, int top, int right, int bottom) {
    Lit lit;
    for (UINT y = 0; y < kSize; ++y)
      for (UINT x = 0; x < kSize; ++x) {
        const uint32_t p = image.Rgb(x, y);
        if (p == 0) continue;
        ++lit.count;
        lit.sum += (p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF);
        if (int(x) < left || int(x) >= right || int(y) < top || int(y) >= bottom) ++lit.outside;
      }
    return lit;
  }

  // Frames `step` apart: the object draws inside the rectangle only, and its pixels change.
  void ExpectAnimatesInside(KL_ParticlesObj& object, int left, int top, int right, int bottom, int frames = 12,
                            float step = 0.1f) {
    std::vector<PixelImage> images;
    float t = step;
    for (int f = 0; f < frames; ++f, t += step) {
      images.push_back(Frame(object, t));
      const Lit lit = LitIn(images.back(), left, top, right, bottom);
      EXPECT_EQ(lit.outside, 0) << "frame " << f;
    }
    int lit_frames = 0, changes = 0;
    for (size_t f = 0; f < images.size(); ++f) {
      lit_frames += LitIn(images[f], 0, 0, kSize, kSize).count > 0;
      if (f && images[f].pixels != images[f - 1].pixels) ++changes;
    }
    EXPECT_GT(lit_frames, frames / 2);
    EXPECT_GT(changes, frames / 3);
  }

  void ExpectBare(KL_ParticlesObj& object, int frames = 6) {
    float t = 0.1f;
    for (int f = 0; f < frames; ++f, t += 0.1f) EXPECT_EQ(LitIn(Frame(object, t), 0, 0, kSize, kSize).count, 0) << f;
  }

  template <class G>
  static void Textured(G& g, std::initializer_list<int64_t> images, int64_t effect) {
    for (int64_t stamp : images)
      g.images.emplace_back(Link(stamp, stamp == kFrames ? u"frames.bmp" : u"white.bmp"));
    const char16_t* name = effect == kPlantFx ? u"plant.fxo" : effect == kAnimationFx ? u"animation.fxo" : u"generator.fxo";
    g.effect_file.Assign(effect ? FileLinkData{name, effect} : FileLinkData{u"missing.fxo", 7});
  }

};

KL_FallingStars Sky() {
  KL_FallingStars stars;
  stars.region.SetCentered(64, 40, {64, 40, 0});  // 32..96 x 20..60
  stars.direction.Set(180);
  stars.star_speed.Set(5);  // 40 px/s
  stars.star_rate.Set(1500);
  stars.star_size.Set(6);
  stars.fade_in_time.Set(10);
  stars.visible_time.Set(30);
  stars.fade_out_time.Set(10);
  stars.emit.Set(1);
  stars.rate.Set(20);
  stars.lifetime.Set(30);
  stars.spread.Set(50);
  return stars;
}

TEST_F(LeafDeviceTest, FallingStarsCrossTheirRegionAndLeaveTrails) {
  CrtSrand(8);
  KL_FallingStars stars = Sky();
  Textured(stars, {kWhite, kWhite, kWhite, kWhite}, kGeneratorFx);
  KL_ParticlesObj* object = Make(stars);
  ASSERT_NE(object, nullptr);
  // A star lives 0.5 s at 40 px/s: it flies at most 20 pixels past the region, halos and
  // trails around it.
  ExpectAnimatesInside(*object, 0, 8, 110, 72);
  const LoadedResources& res = object->resources();
  ASSERT_NE(res.effect, nullptr);
  ASSERT_NE(res.target, nullptr);
  EXPECT_EQ(res.effect->GetCurrentTechnique(), res.effect->GetTechniqueByName("Main"));
  ComPtr<IDirect3DBaseTexture9> halos, cores;
  res.effect->GetTexture("Texture2", &halos);
  res.effect->GetTexture("Texture3", &cores);
  EXPECT_EQ(halos.Get(), res.target->current());
  EXPECT_EQ(cores.Get(), res.target->texture(res.target->index() + 1));
  EXPECT_NE(halos.Get(), cores.Get());
  EXPECT_TRUE(object->NeedsBackground());

  KL_FallingStars plain = Sky();
  Textured(plain, {kWhite}, 0);
  ExpectBare(*Make(plain));
}

TEST_F(LeafDeviceTest, FireworksBurstAroundTheirPosition) {
  KL_FireworkSimple fireworks;
  fireworks.position.Set({64, 64, 0});
  fireworks.rocket_count.Set(8);
  fireworks.particle_size.Set(4);
  fireworks.launch_speed.Set(15);  // 60 px/s for 0.5 s: 30 pixels out
  fireworks.origin_speed.Set(50);
  fireworks.emit.Set(1);
  fireworks.rate.Set(10);
  fireworks.lifetime.Set(40);
  fireworks.spread.Set(5);
  fireworks.speed.Set(5);
  fireworks.colour1.color.Set(0x0040C0FF);
  Textured(fireworks, {kWhite}, kGeneratorFx);
  KL_ParticlesObj* object = Make(fireworks);
  ASSERT_NE(object, nullptr);
  ExpectAnimatesInside(*object, 64 - 44, 64 - 44, 64 + 44, 64 + 44, 14);

  KL_FireworkSimple dark = fireworks;
  dark.images.clear();
  ExpectBare(*Make(dark));
}

TEST_F(LeafDeviceTest, LightningStrikesBetweenItsPointsAndComesBackAfterAReset) {
  KL_LightningGN bolt;
  bolt.start.Set({64, 4, 0});
  bolt.end.Set({64, 120, 0});
  bolt.detail.Set(5);
  bolt.jaggedness.Set(30);
  bolt.core_width.Set(3);
  bolt.glow_width.Set(8);
  bolt.flicker.Set(60);
  Textured(bolt, {kWhite}, kGeneratorFx);
  KL_ParticlesObj* object = Make(bolt);
  ASSERT_NE(object, nullptr);
  // Jagged by at most J x the segment across, glowing a few pixels either side; the
  // flicker changes its brightness from frame to frame.
  ExpectAnimatesInside(*object, 64 - 40, 0, 64 + 40, kSize);
  const Lit before = LitIn(Frame(*object, 2.0f), 0, 0, kSize, kSize);
  EXPECT_GT(before.count, 100);

  ASSERT_NO_FATAL_FAILURE(ResetDeviceBeforeResources());
  EXPECT_EQ(LitIn(Frame(*object, 2.1f), 0, 0, kSize, kSize).count, 0);  // the target is gone
  RestoreResources();
  EXPECT_GT(LitIn(Frame(*object, 2.2f), 0, 0, kSize, kSize).count, 100);

  KL_LightningGN unlit = bolt;
  unlit.effect_file.Assign(FileLinkData{u"missing.fxo", 7});
  ExpectBare(*Make(unlit));
}

TEST_F(LeafDeviceTest, ThePlantSwaysInsideItsRectangle) {
  KL_Plant plant;
  plant.rectangle.SetCentered(64, 96, {64, 72, 0});  // 32..96 x 24..120
  plant.speed.Set(50);
  plant.frequency.Set(30);
  plant.bend_magnitude.Set(100);
  Textured(plant, {kWhite}, kPlantFx);
  KL_ParticlesObj* object = Make(plant);
  ASSERT_NE(object, nullptr);
  const LoadedResources& res = object->resources();
  ASSERT_NE(res.effect, nullptr);
  EXPECT_EQ(res.target, nullptr);  // it draws straight onto the scene
  // A white picture fills the quad whatever the bend; the bend shows in the quad's
  // texture coordinates only. Its values are those the plant set.
  const Lit lit = LitIn(Frame(*object, 0.1f), 32, 24, 96, 120);
  EXPECT_EQ(lit.outside, 0);
  EXPECT_GT(lit.count, 64 * 96 * 9 / 10);
  Frame(*object, 0.3f);
  float value = -1;
  ASSERT_EQ(res.effect->GetFloat("Time", &value), D3D_OK);
  EXPECT_FLOAT_EQ(value, 0.3f);
  ASSERT_EQ(res.effect->GetFloat("Frequency", &value), D3D_OK);
  EXPECT_FLOAT_EQ(value, 3.0f);
  ASSERT_EQ(res.effect->GetFloat("BMagnitude", &value), D3D_OK);
  EXPECT_FLOAT_EQ(value, 0.2f);
  float colour[4] = {};
  ASSERT_EQ(res.effect->GetFloatArray("color", colour, 4), D3D_OK);
  EXPECT_EQ(std::vector<float>(colour, colour + 4), (std::vector<float>{1, 1, 1, 1}));

  KL_Plant bare = plant;
  bare.images.clear();
  ExpectBare(*Make(bare));
}

TEST_F(LeafDeviceTest, TheFrameAnimationPlaysItsFramesAndFadesWithItsTimeLine) {
  KL_StaticAnimation animation;
  animation.rectangle.SetCentered(40, 40, {64, 64, 0});
  animation.frame_speed.Set(100);
  Textured(animation, {kFrames}, kAnimationFx);
  KL_ParticlesObj* object = Make(animation);
  ASSERT_NE(object, nullptr);
  std::set<uint32_t> colours;
  for (float t = 0.1f; t < 0.8f; t += 0.1f) {
    const PixelImage image = Frame(*object, t);
    EXPECT_EQ(LitIn(image, 44, 44, 84, 84).outside, 0);
    colours.insert(image.Rgb(64, 64));
  }
  EXPECT_TRUE(colours.count(0xFF0000u));  // red and green frames in turn
  EXPECT_TRUE(colours.count(0x00FF00u));
  float colour[4] = {};
  ASSERT_EQ(object->resources().effect->GetFloatArray("Color", colour, 4), D3D_OK);
  EXPECT_EQ(std::vector<float>(colour, colour + 4), (std::vector<float>{1, 1, 1, 1}));
  animation.timing.TimeLine()->value = 0;  // the clone shares the description's time line
  EXPECT_EQ(LitIn(Frame(*object, 1.0f), 0, 0, kSize, kSize).count, 0);
}

TEST_F(LeafDeviceTest, SmokeRisesFromItsPositionWithoutAnEffect) {
  KL_Smoke smoke;
  smoke.position.Set({64, 120, 0});
  smoke.sector.Set(90);
  smoke.sector.spread.Set(10);
  smoke.element_life.Set(25);  // 1 s at 100 px/s: up to 100 pixels up
  smoke.element_rate.Set(10);
  smoke.element_size.Set(16);
  smoke.origin_speed.Set(50);
  smoke.drift.Set(50);  // no wind
  Textured(smoke, {kWhite}, 0);
  KL_ParticlesObj* object = Make(smoke);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->resources().effect, nullptr);
  ExpectAnimatesInside(*object, 64 - 40, 0, 64 + 40, kSize);
  KL_Smoke none = smoke;
  none.images.clear();
  ExpectBare(*Make(none));
}

TEST_F(LeafDeviceTest, SpritesWanderInsideTheirRegionAndWalkTheirPath) {
  KL_BrownAnimation moths;
  moths.region.SetCentered(64, 32, {64, 64, 0});  // 32..96 x 48..80
  moths.count.Set(5);
  moths.size.Set(50);  // 4 x 4 pixel squares of the 8 x 8 frames
  moths.motion.Set(25);
  moths.steer_time.Set(15);  // 0.32 s to turn
  Textured(moths, {kFrames}, 0);
  KL_ParticlesObj* wandering = Make(moths);
  ASSERT_NE(wandering, nullptr);
  // Sprites leave the region a little (at up to 141 px/s) before they are steered back in.
  ExpectAnimatesInside(*wandering, 8, 24, 120, 104, 40, 1.0f / 30);

  KL_PathAnimtion gull;
  gull.path.AddPoint({16, 100, 0}, nullptr);
  gull.path.AddPoint({112, 100, 0}, nullptr);
  gull.path_speed.Set(50);  // 150 px/s
  gull.size.Set(100);
  gull.orientation.Set(2);
  Textured(gull, {kFrames}, 0);
  KL_ParticlesObj* walking = Make(gull);
  ASSERT_NE(walking, nullptr);
  ExpectAnimatesInside(*walking, 10, 94, 118, 106);
}

TEST_F(LeafDeviceTest, RaysFanOutAndTurnAndAuroraRaysSway) {
  KL_RadialRays rays;
  rays.position.Set({64, 64, 0});
  rays.ray_length.Set(50);
  rays.ray_width.Set(6);
  rays.ray_count.Set(6);
  rays.turn_speed.Set(50);
  rays.timing.time_mode.Set(2);
  Textured(rays, {kWhite}, kGeneratorFx);
  KL_ParticlesObj* fan = Make(rays);
  ASSERT_NE(fan, nullptr);
  ExpectAnimatesInside(*fan, 64 - 54, 64 - 54, 64 + 54, 64 + 54);
  KL_RadialRays wrong = rays;
  wrong.texture_index.Set(3);
  ExpectBare(*Make(wrong));

  KL_Aurora aurora;
  aurora.brush_size.Set(8);
  aurora.height.Set(30);
  aurora.sway_speed.Set(100);
  aurora.sway_amount.Set(6);
  for (int i = 0; i < 10; ++i) {
    aurora.AddPoint({20.0f + 9.0f * float(i), 40, 0});
    aurora.points.back().channels[kChLife] = float(i) * 0.6f;
  }
  Textured(aurora, {kWhite}, kGeneratorFx);
  KL_ParticlesObj* curtain = Make(aurora);
  ASSERT_NE(curtain, nullptr);
  ExpectAnimatesInside(*curtain, 20 - 4 - 7, 40 - 16, 101 + 4 + 7, 40 + 16);
}

TEST_F(LeafDeviceTest, TheAnimatedFontPutsEachGlyphAtItsEmitter) {
  KL_AnimatedFont font;
  font.scale.Set(100);
  font.animation_speed.Set(100);
  for (int i = 0; i < 3; ++i) {
    font.glyph_images.emplace_back(Link(i == 1 ? kFrames : kWhite, i == 1 ? u"frames.bmp" : u"white.bmp"));
    font.emitters.Append({10.0f + 30.0f * float(i), 20, 0});
  }
  KL_ParticlesObj* object = Make(font);
  ASSERT_NE(object, nullptr);
  const PixelImage first = Frame(*object, 0.05f);
  for (int i = 0; i < 3; ++i) EXPECT_NE(first.Rgb(14 + 30 * i, 24), 0u) << i;  // 8 x 8 from each emitter
  EXPECT_EQ(LitIn(first, 10, 20, 78, 28).outside, 0);
  const PixelImage later = Frame(*object, 0.2f);
  EXPECT_NE(first.Rgb(44, 24), later.Rgb(44, 24));  // the middle glyph changed frame
  EXPECT_EQ(first.Rgb(14, 24), later.Rgb(14, 24));
}

}  // namespace
}  // namespace zv
