// The particle systems' run-time object on a device under Wine: systems made by their
// descriptions' factory, their sprite and effect taken from a resource manager read from an
// embedded record, their glow blurred by effect 202 of common_res.dll (copied beside this
// program), drawn through the real picture renderer and read back.
#include <d3dx9.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "compiled_effects.h"
#include "document/crt_random.h"
#include "particles/systems/core/burst_systems.h"
#include "particles/systems/core/single_sprite.h"
#include "particles/systems/particle_system_mech.h"
#include "particles/systems/systems_runtime.h"
#include "runtime/show_core/doc_res_record.h"
#include "support/d3d_test_device.h"
#include "support/object_device_test.h"

namespace zv {
namespace {

using test::PixelImage;

constexpr UINT kSize = 64;
// SetUp stores the entries under these stamps and Look repeats them in its links, together with
// the same file names. Each name and stamp pair has to stay in step in both places.
constexpr int64_t kEffectStamp = 51, kSpriteStamp = 52;
// Multiplying by 0x010101 copies the byte into all three channels, giving 0x808080. A mid grey
// leaves room to see a channel rise as well as fall.
constexpr uint32_t kGrey = 0x80;

// Pixels read back hold red in bits 16 to 23, while the descriptions' colours hold it in the low
// byte. A sprite given 0x0000FF is therefore read back as 0xFF0000.
uint32_t Red(uint32_t p) { return (p >> 16) & 0xFF; }
uint32_t Green(uint32_t p) { return (p >> 8) & 0xFF; }
uint32_t Blue(uint32_t p) { return p & 0xFF; }

class SystemsDeviceTest : public test::ObjectDeviceTest {
 protected:
  // The record must hold both files before SetUpScene receives it. The sprite is plain white, so a
  // description's colour reaches the picture unchanged.
  void SetUp() override {
    DocResRecord record;
    record.images.push_back(test::StoredEntry(u"sprite.bmp", kSpriteStamp, test::SolidBmp(0xFFFFFF)));
    const std::vector<uint8_t> effect = test::CompiledEffectBytes("particles");
    ASSERT_FALSE(effect.empty());
    record.storedFiles.push_back(test::StoredEntry(u"particles.fxo", kEffectStamp, effect));
    // A grey picture: a quad of the white sprite shows as a square of its colour.
    SetUpScene(kSize, &record, 0xFF000000u | kGrey * 0x010101u);
    // A fatal failure inside SetUpScene only leaves that function. Without this check the runtime
    // would be installed over a scene that was never finished.
    if (HasFatalFailure()) return;
    InstallParticleSystemRuntime();
  }

  // Gives a description its sprite and effect. With withImage false the image list stays as it
  // was; with withEffect false the link names a file that the record does not hold, so the lookup
  // itself has to fail.
  void Look(MRV_ParticleSystemCtrl& s, bool withEffect = true, bool withImage = true) {
    if (withImage)
      s.properties.images.push_back(
          std::make_unique<KL_ImageFileLink>(KL_FileLink3(FileLinkData{u"sprite.bmp", kSpriteStamp})));
    s.properties.effect.Assign(withEffect ? FileLinkData{u"particles.fxo", kEffectStamp}
                                          : FileLinkData{u"missing.fxo", 7});
  }

  // A sprite on the square 24..40 in both directions.
  void Square(MRV_StaticObject& s, uint32_t colour, uint32_t transparency = 0) {
    Look(s);
    s.corners.SetCentered(16, 16, {32, 32, 0});
    s.properties.colour.color.Set(colour);
    s.properties.colour.transparency.Set(transparency);
    // Without rotation the quad stays aligned with the pixel grid, which the exact pixel counts
    // depend on.
    s.turn_speed.Set(0);
  }

  MRV_ParticleSystemMech* Make(MRV_ParticleSystemCtrl& description) {
    return MakeObject<MRV_ParticleSystemMech>(description);
  }

  // Pixels that differ from the grey picture, inside and outside a square.
  struct Changed {
    int inside = 0, outside = 0;
  };
  // Counts the pixels that are not exactly the background grey; a difference of one step in one
  // channel is enough. Right and bottom are exclusive, so 24, 24, 40, 40 covers 16 x 16 = 256
  // pixels.
  static Changed ChangedAround(const PixelImage& image, UINT left, UINT top, UINT right, UINT bottom) {
    Changed c;
    for (UINT y = 0; y < kSize; ++y)
      for (UINT x = 0; x < kSize; ++x) {
        if (image.Rgb(x, y) == kGrey * 0x010101u) continue;
        (x >= left && x < right && y >= top && y < bottom ? c.inside : c.outside)++;
      }
    return c;
  }

};

TEST_F(SystemsDeviceTest, ASpriteDrawsOnItsQuadAndNowhereElse) {
  MRV_StaticObject s;
  Square(s, 0x0000FF);  // red
  MRV_ParticleSystemMech* object = Make(s);
  ASSERT_NE(object, nullptr);
  const PixelImage image = Frame(*object, 0.1f);
  const Changed c = ChangedAround(image, 24, 24, 40, 40);
  EXPECT_EQ(c.inside, 16 * 16);
  EXPECT_EQ(c.outside, 0);
  EXPECT_EQ(image.Rgb(32, 32), 0xFF0000u);
  // The effect moves the quad by the part's world, the picture view's view and projection.
  const LookResources* look = object->ResourcesOf(object->system().properties);
  ASSERT_NE(look, nullptr);
  ASSERT_NE(look->effect, nullptr);
  D3DXMATRIX stored;
  // The effect still holds the matrix set for the frame just drawn, so it can be read back and
  // compared with one computed independently. The factors go world, view, projection from left to
  // right, as Direct3D's row vectors need.
  ASSERT_EQ(look->effect->GetMatrix("wvpMatrix", &stored), D3D_OK);
  const Matrix want = view_.ComposeWorld(Matrix{}) * view_.math().view * view_.math().projection;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(stored.m[i][j], want.m[i][j], 1e-5f) << i << "," << j;
  // Square leaves the blend mode at its default, and that default selects BlendNormal.
  EXPECT_EQ(look->effect->GetCurrentTechnique(), look->effect->GetTechniqueByName("BlendNormal"));
}

TEST_F(SystemsDeviceTest, TheSpriteFadesWithItsTimeLine) {
  MRV_StaticObject s;
  Square(s, 0xFFFFFF);
  MRV_ParticleSystemMech* object = Make(s);
  ASSERT_NE(object, nullptr);
  // The sprite's alpha follows the time line's value. At 0.5 a white sprite covers half of the
  // distance from 0x80 to 0xFF: 128 + 63 = 191.
  object->system().timing.TimeLine()->value = 0.5f;
  const PixelImage image = Frame(*object, 0.1f);
  // Half of white over the grey picture.
  EXPECT_NEAR(static_cast<int>(Red(image.At(32, 32))), 0x80 + 0x7F / 2, 2);
}

// The same sprite is drawn once per mode, with the mode as the index into seen. Over the grey 128,
// a sprite of 64 at half alpha gives (128 + 64) / 2 = 96 when laid over and 128 + 32 = 160 when
// added. The first darkens the picture and the second brightens it, so swapped modes cannot pass.
TEST_F(SystemsDeviceTest, BlendSumAddsWhereBlendNormalLaysOver) {
  uint32_t seen[2] = {};
  for (int32_t mode : {0, 1}) {
    MRV_StaticObject s;
    Square(s, 0x404040, 50);  // a dark grey at half alpha
    s.properties.blend_mode.Set(mode);
    MRV_ParticleSystemMech* object = Make(s);
    ASSERT_NE(object, nullptr);
    seen[mode] = Red(Frame(*object, 0.1f).At(32, 32));
  }
  EXPECT_NEAR(static_cast<int>(seen[0]), (0x80 + 0x40) / 2, 2);  // over: halfway to the sprite
  EXPECT_NEAR(static_cast<int>(seen[1]), 0x80 + 0x40 / 2, 2);    // added: brighter than the picture
}

TEST_F(SystemsDeviceTest, ParticlesAppearWhereTheyAreEmitted) {
  // A fixed seed makes the random draws, and with them the picture, the same on every run.
  CrtSrand(5);
  MRV_BurstPtclSys burst;
  Look(burst);
  burst.emitter.point.Set({16, 44, 0});
  burst.count.Set(20);
  burst.burst_speed.Set(0);  // they stay where they are born
  burst.distance.Set(100);
  burst.properties.size.Set(6);
  burst.properties.colour.color.Set(0x00FF00);
  MRV_ParticleSystemMech* object = Make(burst);
  ASSERT_NE(object, nullptr);
  Frame(*object, 0.1f);
  // Two frames are drawn and only the second is examined, once the burst has had time to appear.
  const PixelImage image = Frame(*object, 0.2f);
  // A particle of size 6 centred on (16, 44) reaches 3 pixels each way, hence 13..19 by 41..47.
  // All 20 lie on top of each other, so at most 36 pixels can change.
  const Changed c = ChangedAround(image, 13, 41, 19, 47);
  EXPECT_GT(c.inside, 20);
  EXPECT_EQ(c.outside, 0);
  EXPECT_GT(Green(image.At(16, 44)), kGrey);
}

TEST_F(SystemsDeviceTest, TheGlowLightsAroundTheParticles) {
  MRV_StaticObject s;
  Square(s, 0xFFFFFF);
  s.corners.SetCentered(8, 8, {32, 32, 0});  // 28..36
  s.properties.glow_mode.Set(1);
  s.properties.glow_colour.Set(0xFF0000);  // blue
  // The stored 100 becomes 100 x 0.02 = 2.0, the value read back from GlowBrightness at the end.
  s.properties.glow_brightness.Set(100);   // x 0.02
  s.properties.glow_passes.Set(2);
  s.properties.blur_quality.Set(0);
  MRV_ParticleSystemMech* object = Make(s);
  ASSERT_NE(object, nullptr);
  // This glow mode is made from the particles alone. Mode 2, in the next test, is the one that
  // asks for the scene behind.
  EXPECT_FALSE(object->NeedsBackground());
  const LookResources* look = object->ResourcesOf(object->system().properties);
  ASSERT_NE(look, nullptr);
  ASSERT_NE(look->blurEffect, nullptr) << "effect 202 of common_res.dll beside the test";
  const PixelImage image = Frame(*object, 0.1f);
  // Blue light spills past the quad's edge, nothing reaches the far corners.
  EXPECT_GT(Blue(image.At(38, 32)), kGrey + 8);
  // The quad ends at x = 36 and starts at y = 28, so the two samples lie just outside it, to the
  // right and above. White would raise red too; red staying exactly grey shows that only the blue
  // glow got there.
  EXPECT_GT(Blue(image.At(32, 25)), kGrey + 8);
  EXPECT_EQ(Red(image.At(38, 32)), kGrey);
  EXPECT_EQ(image.Rgb(2, 2), kGrey * 0x010101u);
  EXPECT_EQ(image.Rgb(61, 61), kGrey * 0x010101u);
  float colour[3] = {};
  ASSERT_EQ(look->effect->GetFloatArray("GlowColor", colour, 3), D3D_OK);
  // The glow colour 0xFF0000 has blue in its high byte, so the effect's red, green, blue order
  // receives 0 first and 1 last.
  EXPECT_FLOAT_EQ(colour[0], 0);
  EXPECT_FLOAT_EQ(colour[2], 1);
  float brightness = 0;
  ASSERT_EQ(look->effect->GetFloat("GlowBrightness", &brightness), D3D_OK);
  EXPECT_FLOAT_EQ(brightness, 2.0f);
}

TEST_F(SystemsDeviceTest, AScreenGlowReadsTheSceneBehind) {
  MRV_StaticObject s;
  Square(s, 0xFFFFFF);
  s.properties.glow_mode.Set(2);
  MRV_ParticleSystemMech* object = Make(s);
  ASSERT_NE(object, nullptr);
  EXPECT_TRUE(object->NeedsBackground());
  // The need for a background depends on the object being active as well as on its glow mode. It
  // is switched on again before the frame, since that frame has to draw the glow.
  object->SetActive(false);
  EXPECT_FALSE(object->NeedsBackground());
  object->SetActive(true);
  const PixelImage image = Frame(*object, 0.1f);
  const LookResources* look = object->ResourcesOf(object->system().properties);
  ComPtr<IDirect3DBaseTexture9> background;
  look->effect->GetTexture("Background", &background);
  // Comparing the pointers shows that the effect samples the scene's own background texture and
  // not a copy. GetTexture adds a reference, which the ComPtr releases.
  EXPECT_EQ(background.Get(), light_.GetBackgroundTexture());
  EXPECT_GT(Red(image.At(32, 32)), kGrey);
}

TEST_F(SystemsDeviceTest, WithoutItsEffectOrItsImageTheFrameIsTheBarePicture) {
  for (int missing = 0; missing < 2; ++missing) {
    MRV_StaticObject s;
    // Pass 0 has the image but no effect, pass 1 the effect but no image. The glow is on in both,
    // so its drawing has to cope with the gap too.
    Look(s, missing == 1, missing == 0);
    s.corners.SetCentered(16, 16, {32, 32, 0});
    s.properties.glow_mode.Set(1);
    MRV_ParticleSystemMech* object = Make(s);
    ASSERT_NE(object, nullptr);
    for (float t = 0.1f; t < 0.5f; t += 0.1f) {
      // The rectangle is the whole target, so every changed pixel counts as inside.
      const Changed c = ChangedAround(Frame(*object, t), 0, 0, kSize, kSize);
      EXPECT_EQ(c.inside, 0) << (missing ? "no image" : "no effect");
    }
  }
}

TEST_F(SystemsDeviceTest, ADeviceResetMidShowKeepsTheParticlesAndTheFramesGoOn) {
  CrtSrand(9);
  MRV_BurstPtclSys burst;
  Look(burst);
  burst.emitter.point.Set({32, 32, 0});
  burst.count.Set(30);
  burst.distance.Set(1000);
  burst.burst_speed.Set(1);
  burst.sector.spread.Set(360);
  burst.properties.size.Set(4);
  burst.properties.glow_mode.Set(1);
  burst.properties.glow_colour.Set(0xFF0000);
  MRV_ParticleSystemMech* object = Make(burst);
  ASSERT_NE(object, nullptr);
  Frame(*object, 0.1f);
  const PixelImage before = Frame(*object, 0.2f);
  // This has to hold before the reset; otherwise the same check afterwards would prove nothing
  // about recovery.
  ASSERT_GT(ChangedAround(before, 0, 0, kSize, kSize).inside, 30);
  // The count is kept to show that the reset neither restarts the burst nor drops particles from
  // it.
  const size_t particles = object->system().particles.size();

  // Direct3D 9 refuses a reset while default-pool resources are alive, so the glow surface has to
  // be released first and created again afterwards. A failed reset ends the test here.
  ASSERT_NO_FATAL_FAILURE(ResetDevice());

  // The parts were in the managed pool and the glow surface came back with the manager.
  const PixelImage after = Frame(*object, 0.3f);
  EXPECT_EQ(object->system().particles.size(), particles);
  EXPECT_GT(ChangedAround(after, 0, 0, kSize, kSize).inside, 30);
  const LookResources* look = object->ResourcesOf(object->system().properties);
  // The resources are looked up again after the reset and must hold a glow texture once a frame
  // has been drawn.
  EXPECT_NE(look->glow.textureA(), nullptr);
  for (float t = 0.4f; t < 1.0f; t += 0.1f) Frame(*object, t);
}

}  // namespace
}  // namespace zv
