// Render-target pairs and the blur surface across release, restore and a real device Reset.
#include <gtest/gtest.h>

#include <d3dx9.h>

#include "render/blur_surface.h"
#include "render/losable.h"
#include "render/render_target_pair.h"
#include "recording_effect.h"
#include "support/test_images.h"

namespace zv::test {
namespace {

// Textures in the default pool do not survive a device Reset, so these tests follow pairs and blur
// targets through being dropped, made again and refilled. A registry, reached through the engine
// context, passes release and restore on to the objects that registered with it. The blur tests
// watch the passes from the other side: a recording host notes which target is bound and which
// texture is read at each draw. Pixels are read back where contents matter, and pointers are
// compared where only identity does.
class TargetsTest : public EngineDeviceTest {
 protected:
  // A managed 512 x 512 texture of one colour: the stored contents of a GUID target.
  ComPtr<IDirect3DTexture9> Filled(D3DCOLOR colour) {
    // The managed pool can be locked directly and keeps its contents across a Reset, which lets
    // this texture serve as the source for refilling.
    ComPtr<IDirect3DTexture9> t;
    EXPECT_EQ(D3DXCreateTexture(dev(), 512, 512, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t),
              D3D_OK);
    D3DLOCKED_RECT rect;
    EXPECT_EQ(t->LockRect(0, &rect, nullptr, 0), D3D_OK);
    for (int y = 0; y < 512; ++y) {
      // Rows are stepped by Pitch in bytes, because the driver may pad a row beyond 512 * 4 bytes.
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(rect.pBits) + y * rect.Pitch);
      for (int x = 0; x < 512; ++x) row[x] = colour;
    }
    t->UnlockRect(0);
    return t;
  }
  uint32_t PixelOf(IDirect3DTexture9* t, UINT x, UINT y) {
    const PixelImage image = device_->Read(SurfaceOf(t).Get());
    // An unreadable texture yields a marker value that matches no expected colour, so the
    // comparison fails instead of indexing an empty image.
    return image.pixels.empty() ? 0xDEADBEEF : image.At(x, y);
  }
};

TEST_F(TargetsTest, CreateAndFlipOrder) {
  RenderTargetPair pair;
  EXPECT_FALSE(pair.Create(0, 16));
  ASSERT_TRUE(pair.Create(512, 512));
  EXPECT_EQ(pair.width(), 512u);
  EXPECT_EQ(pair.current(), pair.texture(0));
  // Flip hands back the texture just drawn, ready to be read, and makes the other one current.
  IDirect3DTexture9* drawn = pair.Flip();
  EXPECT_EQ(pair.index(), 1);
  EXPECT_EQ(pair.current(), pair.texture(1));
  EXPECT_EQ(drawn, pair.texture(0));
}

TEST_F(TargetsTest, FlipClearsTargetWithoutDepthSurface) {
  RenderTargetPair pair;
  ASSERT_TRUE(pair.Create(64, 64));
  pair.Begin();  // no depth surface bound from here on
  ComPtr<IDirect3DSurface9> depth;
  dev()->GetDepthStencilSurface(&depth);
  ASSERT_EQ(depth, nullptr);
  // Half-transparent red is painted into texture 1 behind the pair's back. Direct3D 9 fails a
  // whole Clear that names a depth buffer when none is bound, and then this red would still be
  // there after the flip.
  dev()->SetRenderTarget(0, SurfaceOf(pair.texture(1)).Get());
  dev()->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_ARGB(0x80, 255, 0, 0), 1.0f, 0);
  pair.Flip();  // to texture 1: must clear to opaque black although no depth buffer exists
  EXPECT_EQ(PixelOf(pair.texture(1), 10, 10), 0xFF000000u);
  pair.End();
  dev()->GetDepthStencilSurface(&depth);
  EXPECT_NE(depth, nullptr) << "End restores the depth surface";
}

// What the resource manager's GUID targets do: refill from the stored texture on restore.
class StoredTarget : public MRV_LosableObj {
 public:
  // Construction takes the same path as a restore. The stored texture is already in place when the
  // body runs, and the virtual call resolves to this class's own method.
  explicit StoredTarget(ComPtr<IDirect3DTexture9> stored) : stored_(std::move(stored)) {
    OnResetDevice();
  }
  void OnLostDevice() override { pair.ReleaseTextures(); }
  void OnResetDevice() override { pair.CreateFrom(stored_.Get(), 512, 512); }
  RenderTargetPair pair;

 private:
  ComPtr<IDirect3DTexture9> stored_;
};

TEST_F(TargetsTest, GuidTargetRefilledAfterReleaseRestoreAndReset) {
  MRV_DocResManager registry;
  // The registry has to be in place before the target is constructed, or the release and restore
  // passes below would not reach it.
  Engine().losableRegistry = &registry;
  StoredTarget target(Filled(0xFF2080C0));
  ASSERT_NE(target.pair.current(), nullptr);
  EXPECT_EQ(PixelOf(target.pair.current(), 300, 300), 0xFF2080C0u);

  // Draw over it, then a release + restore pass brings the stored contents back.
  dev()->SetRenderTarget(0, SurfaceOf(target.pair.current()).Get());
  dev()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0);
  EXPECT_EQ(PixelOf(target.pair.current(), 300, 300), 0xFF00FF00u);
  registry.ReleaseLosables();
  EXPECT_EQ(target.pair.current(), nullptr);
  registry.RestoreLosables();
  EXPECT_EQ(PixelOf(target.pair.current(), 511, 0), 0xFF2080C0u);

  // A real Reset needs every default-pool object released first.
  ComPtr<IDirect3DSurface9> back;
  dev()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
  // The device holds a reference to the bound render target, so the pair's surface is swapped for
  // the back buffer. The local reference to the back buffer is then dropped too, since an
  // outstanding one makes Reset fail.
  dev()->SetRenderTarget(0, back.Get());
  back.Reset();
  registry.ReleaseLosables();
  ASSERT_EQ(device_->Reset(), D3D_OK);
  registry.RestoreLosables();
  EXPECT_EQ(PixelOf(target.pair.current(), 0, 511), 0xFF2080C0u);
  EXPECT_EQ(target.pair.width(), 512u);
  // The registry is a local, so the engine's pointer to it is cleared before it goes out of scope.
  Engine().losableRegistry = nullptr;
}

// A drawing interface that records what the blur asks of it.
class RecordingHost : public TargetViewHost {
 public:
  void PushTargetView(uint32_t w, uint32_t h, int mode) override {
    ++pushes;
    pushedWidth = w;
    pushedMode = mode;
  }
  void PopTargetView() override { ++pops; }
  ScreenQuad GetPictureQuad() override { return {}; }
  void DrawPrimitives(const ScreenQuad&, ID3DXEffect* effect) override {
    ++draws;
    if (!effect) ++nullEffectDraws;
    // Which target each pass draws into, and what it reads.
    ComPtr<IDirect3DSurface9> bound;
    Engine().device->GetRenderTarget(0, &bound);
    // The raw pointer outlives the reference held in bound; it serves for comparing identity and
    // is not dereferenced.
    passTargets.push_back(bound.Get());
    // This reads the texture set on the effect at the moment of the draw, so the blur must set its
    // source before it calls DrawPrimitives.
    if (recording) passSources.push_back(recording->textures["Texture"]);
  }
  int pushes = 0, pops = 0, draws = 0, nullEffectDraws = 0;
  std::vector<IDirect3DSurface9*> passTargets;
  std::vector<IDirect3DBaseTexture9*> passSources;
  RecordingEffect* recording = nullptr;
  uint32_t pushedWidth = 0;
  int pushedMode = -1;
};

TEST_F(TargetsTest, BlurSurfaceSizesFollowQualityAndSurviveReset) {
  MRV_DocResManager registry;
  Engine().losableRegistry = &registry;
  MRV_BlurSurface blur;
  EXPECT_TRUE(registry.Contains(blur.key()));
  blur.SetQuality(25);  // no base size yet: nothing made
  EXPECT_EQ(blur.textureA(), nullptr);
  blur.SetBaseSize(1024, 768);
  blur.Recreate();
  // A higher quality number means smaller targets: 25 leaves 75 per cent, so 1024 x 768 becomes
  // 768 x 576.
  EXPECT_EQ(blur.blurWidth(), 768u);
  EXPECT_EQ(blur.blurHeight(), 576u);
  ASSERT_NE(blur.textureA(), nullptr);
  D3DSURFACE_DESC desc{};
  blur.textureB()->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Width, 768u);
  EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
  blur.SetQuality(95);
  // 95 would leave 5 per cent, but the scale stops at a fifth: 1024 * 0.2 = 204.8 and 768 * 0.2 =
  // 153.6, both cut to whole pixels.
  EXPECT_EQ(blur.blurWidth(), 204u);
  EXPECT_EQ(blur.blurHeight(), 153u);

  registry.ReleaseLosables();
  EXPECT_EQ(blur.textureA(), nullptr);
  ASSERT_EQ(device_->Reset(), D3D_OK);
  registry.RestoreLosables();
  ASSERT_NE(blur.textureA(), nullptr);
  blur.textureA()->GetLevelDesc(0, &desc);
  // The restore uses the last quality set, so the targets return at the size for 95.
  EXPECT_EQ(desc.Width, 204u);
  Engine().losableRegistry = nullptr;
}

TEST_F(TargetsTest, BlurWithoutEffectNeverCallsIt) {
  MRV_BlurSurface blur;
  blur.SetBaseSize(64, 64);
  blur.SetQuality(50);
  ComPtr<IDirect3DSurface9> screen;
  device_->MakeTarget(64, 64, D3DFMT_A8R8G8B8, &screen);
  RecordingHost host;
  ASSERT_TRUE(blur.Begin(host));
  EXPECT_EQ(host.pushedWidth, 32u);
  EXPECT_EQ(host.pushedMode, 3);
  ComPtr<IDirect3DSurface9> bound;
  dev()->GetRenderTarget(0, &bound);
  EXPECT_EQ(bound.Get(), SurfaceOf(blur.textureA()).Get());
  // Begin cleared A to transparent black with no depth surface bound.
  EXPECT_EQ(device_->Read(bound.Get()).At(5, 5), 0x00000000u);
  dev()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF112233, 1.0f, 0);  // "the scene"
  IDirect3DTexture9* result = blur.Blur(host, 2);
  // With no effect there are no passes, so the scene stays in texture A, where Begin had it drawn,
  // and that texture is the result.
  EXPECT_EQ(result, blur.textureA());
  EXPECT_EQ(host.draws, 0);
  EXPECT_EQ(blur.lastPassCount(), 0u);
  EXPECT_EQ(host.pops, host.pushes);
  EXPECT_EQ(device_->Read(SurfaceOf(result).Get()).At(5, 5), 0xFF112233u) << "scene kept";
  dev()->GetRenderTarget(0, &bound);
  EXPECT_EQ(bound.Get(), screen.Get()) << "caller's target restored";

  // Without targets nothing is begun, and Blur stays balanced.
  MRV_BlurSurface empty;
  RecordingHost other;
  EXPECT_FALSE(empty.Begin(other));
  EXPECT_EQ(empty.Blur(other, 1), nullptr);
  EXPECT_EQ(other.pushes + other.pops + other.draws, 0);
}

// Blur with argument n runs 2 + 2n passes, here six. Vertical passes read A and write B,
// horizontal ones read B and write A, so the even count always ends in A. Reading and writing the
// same texture in one pass is undefined in Direct3D 9, hence the alternation.
TEST_F(TargetsTest, BlurPassesPingPongBetweenTheTwoTargets) {
  MRV_BlurSurface blur;
  blur.SetBaseSize(200, 100);
  blur.SetQuality(50);
  RecordingEffect effect;
  blur.SetEffect(&effect);
  ComPtr<IDirect3DSurface9> screen;
  device_->MakeTarget(64, 64, D3DFMT_A8R8G8B8, &screen);
  RecordingHost host;
  host.recording = &effect;
  ASSERT_TRUE(blur.Begin(host));
  IDirect3DTexture9* result = blur.Blur(host, 2);
  EXPECT_EQ(result, blur.textureA());
  // The shader gets the size of the blur targets, half of 200 x 100, not that of the 64 x 64
  // screen target.
  EXPECT_EQ(effect.floats["TexW"], 100.0f);
  EXPECT_EQ(effect.floats["TexH"], 50.0f);
  const std::vector<std::string> want = {"GaussianBlurVFirst", "GaussianBlurH", "GaussianBlurV",
                                         "GaussianBlurH",      "GaussianBlurV", "GaussianBlurH"};
  EXPECT_EQ(effect.techniques, want);
  ASSERT_EQ(host.draws, 6);
  EXPECT_EQ(host.nullEffectDraws, 0);
  IDirect3DSurface9* a = SurfaceOf(blur.textureA()).Get();
  IDirect3DSurface9* b = SurfaceOf(blur.textureB()).Get();
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(host.passTargets[i], i % 2 == 0 ? b : a) << i;
    EXPECT_EQ(host.passSources[i], i % 2 == 0 ? blur.textureA() : blur.textureB()) << i;
  }
  EXPECT_EQ(blur.lastPassCount(), 6u);
  EXPECT_EQ(host.pops, 1);
  ComPtr<IDirect3DSurface9> bound;
  dev()->GetRenderTarget(0, &bound);
  EXPECT_EQ(bound.Get(), screen.Get());

  RecordingHost twoPasses;
  ASSERT_TRUE(blur.Begin(twoPasses));
  blur.Blur(twoPasses, 0);
  // Even argument 0 leaves one vertical and one horizontal pass.
  EXPECT_EQ(twoPasses.draws, 2);
  // The effect is destroyed before the blur, which was declared first, so it is detached while
  // both still exist.
  blur.SetEffect(nullptr);
}

}  // namespace
}  // namespace zv::test
