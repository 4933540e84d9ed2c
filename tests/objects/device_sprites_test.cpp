// The sprite objects on a device under Wine: made by their descriptions' factories, their
// images and effects taken from a resource manager read from an embedded record (and the
// module common_res.dll beside the test), drawn through the real picture renderer and
// read back: sprites light the pixels where they are and only there, frame-animated
// sprites step through their frames, a discharge joins its two points with a glow blurred
// around it, an explosion burns at its place; without their effect the glow and the
// explosion draw nothing and the picture stays; a device reset in the middle of the show.
#include <d3dx9.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "compiled_effects.h"
#include "document/crt_random.h"
#include "objects/sprites/core/discharge_fx.h"
#include "objects/sprites/core/drifting_sprites.h"
#include "objects/sprites/core/explosion.h"
#include "objects/sprites/core/placed_sprites.h"
#include "objects/sprites/fx_sprite_objs.h"
#include "objects/sprites/sprite_array_obj.h"
#include "objects/sprites/sprites_runtime.h"
#include "runtime/show_core/doc_res_record.h"
#include "support/d3d_test_device.h"
#include "support/object_device_test.h"
#include "support/test_images.h"
#include "sprite_test_support.h"

namespace zv {
namespace {

using test::PixelImage;

constexpr UINT kSize = 128;
constexpr int64_t kWhite = 51, kFrames = 52, kStrip = 53, kGlowEffect = 54, kExplosionEffect = 55;

// A 24-bit BMP of w x h whose pixel (x, y) (y from the top) has the colour `at` gives.
std::vector<uint8_t> Bmp(int w, int h, const std::function<uint32_t(int, int)>& at) { return test::MakeBmp(w, h, at); }
// With ZV_FRAME_OUT set, a frame is also written there as <ZV_FRAME_OUT>_<name>.raw (two
// uint32 for width and height, then the X8R8G8B8 pixels), to be looked at.
void Keep(const PixelImage& image, const std::string& name) {
  const char* out = std::getenv("ZV_FRAME_OUT");
  if (!out) return;
  FILE* file = std::fopen((std::string(out) + "_" + name + ".raw").c_str(), "wb");
  if (!file) return;
  const uint32_t size[2] = {image.width, image.height};
  std::fwrite(size, sizeof size, 1, file);
  std::fwrite(image.pixels.data(), sizeof(uint32_t), image.pixels.size(), file);
  std::fclose(file);
}

using test::SolidBmp;
using test::StoredEntry;
using test::StoredFile;

class SpriteDeviceTest : public test::ObjectDeviceTest {
 protected:
  void SetUp() override {
    DocResRecord record;
    record.images.push_back(StoredEntry(u"white.bmp", kWhite, {StoredFile(u"white.bmp", SolidBmp(0xFFFFFF))}));
    record.images.push_back(StoredEntry(u"frames.bmp", kFrames,
                                        {StoredFile(u"frames.bmp", SolidBmp(0xFF0000)), StoredFile(u"frames.bmp", SolidBmp(0x00FF00))}));
    record.delays.push_back({u"frames.bmp", kFrames, {0.25f, 0.25f}});
    record.images.push_back(StoredEntry(u"strip.bmp", kStrip, {StoredFile(u"strip.bmp", Bmp(16, 8, [](int x, int) {
                                                                 return x < 8 ? 0xFF0000u : 0x0000FFu;
                                                               }))}));
    const std::vector<uint8_t> glow = test::CompiledEffectBytes("sprite_glow");
    const std::vector<uint8_t> explosion = test::CompiledEffectBytes("explosion");
    ASSERT_FALSE(glow.empty());
    ASSERT_FALSE(explosion.empty());
    record.storedFiles.push_back(StoredEntry(u"glow.fxo", kGlowEffect, glow));
    record.storedFiles.push_back(StoredEntry(u"explosion.fxo", kExplosionEffect, explosion));
    // A black picture as large as the view.
    SetUpScene(kSize, &record, 0xFF000000u);
    if (HasFatalFailure()) return;
    InstallSpriteRuntime();
  }

  template <class T>
  T* Make(KL_ABObj_Constructor& description) {
    return MakeObject<T>(description);
  }

  // A sprite of `size` pixels standing at the view's centre.
  static void Place(KL_StatObjConstructor& stat, int64_t image, uint32_t size) {
    stat.SetCentre(64, 64);
    stat.size.Set(size);
    stat.sprite_image.Assign({image == kWhite ? u"white.bmp" : image == kFrames ? u"frames.bmp" : u"strip.bmp", image});
  }

};

// The lit pixels' bounding box {left, top, right, bottom}, or all -1 when none is lit.
std::vector<int> LitBox(const PixelImage& image, uint32_t threshold = 0x10) { return test::LitBox(image, threshold); }

TEST_F(SpriteDeviceTest, APlacedSpriteLightsItsSquareOnly) {
  KL_StatObjConstructor stat;
  Place(stat, kWhite, 32);
  auto* object = Make<KL_SpriteArrayObj>(stat);
  ASSERT_NE(object, nullptr);
  const PixelImage image = Frame(*object, 0.1f);
  EXPECT_EQ(LitBox(image), (std::vector<int>{48, 48, 79, 79}));
  EXPECT_EQ(image.Rgb(64, 64), 0xFFFFFFu);
}

TEST_F(SpriteDeviceTest, TextureFramesStepByTheirDelays) {
  KL_StatObjConstructor stat;
  Place(stat, kFrames, 32);
  auto* object = Make<KL_SpriteArrayObj>(stat);
  ASSERT_NE(object, nullptr);
  ASSERT_EQ(object->texture().textures.size(), 2u);
  std::vector<uint32_t> centre;
  for (int i = 1; i <= 12; ++i) centre.push_back(Frame(*object, 0.1f * float(i)).Rgb(64, 64));
  // A quarter second per frame on the sprite clock (real time): red, then green, then red.
  EXPECT_EQ(centre[0], 0xFF0000u);
  EXPECT_EQ(centre[3], 0x00FF00u);
  EXPECT_EQ(centre[6], 0xFF0000u);
  EXPECT_EQ(centre[9], 0x00FF00u);
}

TEST_F(SpriteDeviceTest, StripFramesStepAtTheFrameRate) {
  KL_StatObjConstructor stat;
  Place(stat, kStrip, 32);
  stat.animated_strip = true;
  stat.frame_count = 2;
  stat.frame_rate = 4;  // a frame once more than 0.25 s of the view clock have passed
  auto* object = Make<KL_SpriteArrayObj>(stat);
  ASSERT_NE(object, nullptr);
  std::vector<uint32_t> centre;
  for (int i = 1; i <= 9; ++i) centre.push_back(Frame(*object, 0.1f * float(i)).Rgb(64, 64));
  EXPECT_EQ(centre[0], 0xFF0000u);
  EXPECT_EQ(centre[3], 0x0000FFu);
  EXPECT_EQ(centre[6], 0xFF0000u);
  // One strip frame fills the whole quad (a 16 x 8 strip of two frames is square).
  EXPECT_EQ(LitBox(Frame(*object, 1.0f)), (std::vector<int>{48, 48, 79, 79}));
}

TEST_F(SpriteDeviceTest, FishSwimInsideTheViewOverTime) {
  CrtSrand(12);
  KL_FishConstructor fish;
  fish.count.Set(6);
  fish.size.Set(12);
  fish.sprite_image.Assign({u"white.bmp", kWhite});
  auto* object = Make<KL_SpriteArrayObj>(fish);
  ASSERT_NE(object, nullptr);
  PixelImage first = Frame(*object, 0.1f);
  PixelImage later = first;
  for (int i = 2; i <= 20; ++i) later = Frame(*object, 0.1f * float(i));
  Keep(later, "fish");
  EXPECT_NE(first.pixels, later.pixels);
  EXPECT_GT(std::count(later.pixels.begin(), later.pixels.end(), 0xFFFFFFFFu), 100);
}

TEST_F(SpriteDeviceTest, WithoutItsImageASpriteDrawsNothing) {
  KL_StatObjConstructor stat;
  Place(stat, kWhite, 32);
  stat.sprite_image.Assign({u"missing.bmp", 99});
  auto* object = Make<KL_SpriteArrayObj>(stat);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(LitBox(Frame(*object, 0.1f))[0], -1);
}

TEST_F(SpriteDeviceTest, SpritesDrawAgainAfterADeviceReset) {
  KL_StatObjConstructor stat;
  Place(stat, kFrames, 32);
  auto* object = Make<KL_SpriteArrayObj>(stat);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(Frame(*object, 0.1f).Rgb(64, 64), 0xFF0000u);
  ASSERT_NO_FATAL_FAILURE(ResetDevice());
  EXPECT_EQ(Frame(*object, 0.2f).Rgb(64, 64), 0xFF0000u);
  EXPECT_EQ(Frame(*object, 0.4f).Rgb(64, 64), 0x00FF00u);
}

// ---- the discharge with its glow

struct Bolt {
  explicit Bolt(KL_DischargeFXConstructor& d, bool withEffect) {
    d.count.Set(4);
    d.size.Set(12);
    d.jaggedness.Set(0);
    d.start_point.Set({20, 64, 0});
    d.end_point.Set({108, 64, 0});
    d.second_image.Assign({u"white.bmp", kWhite});  // the glow: the sprites' whole quads
    d.effect_link.Assign(withEffect ? FileLinkData{u"glow.fxo", kGlowEffect} : FileLinkData{u"missing.fxo", 98});
    d.glow_colour.Set(0x00FF0000);  // blue
    d.glow_strength.Set(50);
    d.colour.Set(0xFFFFFF);
  }
};

TEST_F(SpriteDeviceTest, ADischargeJoinsItsPointsWithAGlowAroundIt) {
  KL_DischargeFXConstructor discharge;
  Bolt bolt(discharge, true);
  auto* object = Make<KL_GlowingObj>(discharge);
  ASSERT_NE(object, nullptr);
  ASSERT_NE(object->resources().effect, nullptr);
  ASSERT_EQ(object->resources().images.size(), 2u);
  IDirect3DTexture9* boltImage = object->resources().images[KL_GlowEffectCtrl::kSpriteImage].Current();
  ASSERT_NE(boltImage, nullptr) << "image 95 of common_res.dll beside the test";
  ASSERT_NE(object->target(), nullptr);
  EXPECT_EQ(object->target()->width(), 512u);
  EXPECT_TRUE(object->NeedsBackground());
  PixelImage image;
  for (int i = 1; i <= 3; ++i) image = Frame(*object, 0.05f * float(i));
  Keep(image, "discharge");
  // The bolt joins the two points along the row...
  int bright = 0;
  for (UINT x = 22; x <= 106; ++x) bright += (image.Rgb(x, 64) & 0xFF) > 0x80;
  EXPECT_GT(bright, 70);
  EXPECT_EQ(image.Rgb(10, 64), 0u);
  EXPECT_EQ(image.Rgb(118, 64), 0u);
  // ... and a blue glow (blue, no red) lies around it, not beyond its band.
  const uint32_t glow = image.Rgb(64, 59);
  EXPECT_GT(glow & 0xFF, 0x30u);
  EXPECT_LT((glow >> 16) & 0xFF, (glow & 0xFF) / 2);
  EXPECT_EQ(image.Rgb(64, 40), 0u);
  EXPECT_EQ(image.Rgb(64, 90), 0u);
  // The effect holds the values the glow's formula gives: blue at half strength.
  float blend[4] = {};
  ASSERT_EQ(object->resources().effect->GetFloatArray("BlendColor", blend, 4), D3D_OK);
  EXPECT_EQ(blend[0], 0.0f);
  EXPECT_EQ(blend[2], 1.0f);
  EXPECT_FLOAT_EQ(blend[3], 0.5f);
  ComPtr<IDirect3DBaseTexture9> texture;
  object->resources().effect->GetTexture("Texture1", &texture);
  EXPECT_EQ(texture.Get(), boltImage);
}

TEST_F(SpriteDeviceTest, ADischargeWithoutItsEffectLeavesThePicture) {
  KL_DischargeFXConstructor discharge;
  Bolt bolt(discharge, false);
  auto* object = Make<KL_GlowingObj>(discharge);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->resources().effect, nullptr);
  EXPECT_FALSE(object->NeedsBackground());  // so the renderer keeps the scene as it is
  EXPECT_EQ(LitBox(Frame(*object, 0.1f))[0], -1);
}

TEST_F(SpriteDeviceTest, TheGlowComesBackAfterADeviceReset) {
  KL_DischargeFXConstructor discharge;
  Bolt bolt(discharge, true);
  auto* object = Make<KL_GlowingObj>(discharge);
  ASSERT_NE(object, nullptr);
  EXPECT_GT(Frame(*object, 0.05f).Rgb(64, 59) & 0xFF, 0x30u);
  ASSERT_NO_FATAL_FAILURE(ResetDevice());
  ASSERT_NE(object->target()->current(), nullptr);
  EXPECT_GT(Frame(*object, 0.1f).Rgb(64, 59) & 0xFF, 0x30u);
}

// ---- the explosion

TEST_F(SpriteDeviceTest, AnExplosionBurnsAtItsPlaceAndHidesBetween) {
  KL_ExplosionConstructor boom;
  boom.size.Set(64);
  boom.position.Set({40, 70, 0});
  boom.sprite_image.Assign({u"white.bmp", kWhite});   // gradient: every heat white
  boom.second_image.Assign({u"white.bmp", kWhite});   // noise
  boom.effect_link.Assign({u"explosion.fxo", kExplosionEffect});
  test::HeldTimeLine* line = test::HoldTimeLine(boom.timing, kShown, 1.0f);
  auto* object = Make<KL_FXObj>(boom);
  ASSERT_NE(object, nullptr);
  ASSERT_NE(object->resources().effect, nullptr);
  const PixelImage burning = Frame(*object, 0.1f);
  Keep(burning, "explosion");
  const std::vector<int> box = LitBox(burning);
  ASSERT_NE(box[0], -1);
  EXPECT_GE(box[0], 8);
  EXPECT_LE(box[2], 72);
  EXPECT_GE(box[1], 38);
  EXPECT_LE(box[3], 102);
  EXPECT_NE(burning.Rgb(40, 70), 0u);
  float params[3] = {};
  ASSERT_EQ(object->resources().effect->GetFloatArray("noise_params", params, 3), D3D_OK);
  EXPECT_FLOAT_EQ(params[0], 0.79f);
  EXPECT_FLOAT_EQ(params[2], 0.42f);
  // The hidden phase: no size, nothing drawn.
  line->Hold(kHidden, 0);
  EXPECT_EQ(LitBox(Frame(*object, 0.2f))[0], -1);
}

TEST_F(SpriteDeviceTest, AnExplosionWithoutItsEffectDrawsNothing) {
  KL_ExplosionConstructor boom;
  boom.sprite_image.Assign({u"white.bmp", kWhite});
  boom.effect_link.Assign({u"missing.fxo", 97});
  auto* object = Make<KL_FXObj>(boom);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->resources().effect, nullptr);
  EXPECT_EQ(LitBox(Frame(*object, 0.1f))[0], -1);
}

}  // namespace
}  // namespace zv
