// A steady-state frame of the engine's per-frame operations allocates nothing on the heap:
// every operator new of this program is counted while a frame runs.
#include <gtest/gtest.h>

#include "support/allocation_counter.h"

#include "recording_effect.h"
#include "render/blur_surface.h"
#include "render/mesh_parts.h"
#include "render/picture_view.h"
#include "render/render_obj.h"
#include "render/texture_set.h"
#include "support/test_images.h"


namespace zv::test {
namespace {

// One lambda stands for a frame: it moves an object's clock, pans and zooms the view, draws the
// borders, asks for quad capacity, advances a texture set and blurs. It runs once uncounted, so
// that buffers made on first use exist, and then twenty times under the counter. The host below
// only counts draws, which shows afterwards that the blur really ran.
class QuietHost : public TargetViewHost {
 public:
  void PushTargetView(uint32_t, uint32_t, int) override {}
  void PopTargetView() override {}
  ScreenQuad GetPictureQuad() override { return {}; }
  void DrawPrimitives(const ScreenQuad&, ID3DXEffect*) override { ++draws; }
  int draws = 0;
};

class SteadyStateTest : public EngineDeviceTest {};

class ClockOnly : public KL_ABObj_Constructor {
 public:
  MRV_RenderObj* CreateRuntimeObject() override { return nullptr; }
};

class ClockObject : public KL_ABObj {
 public:
  ClockObject() : KL_ABObj(std::make_unique<ClockOnly>()) {}
  void Render(KL_ABRender&) override {}
  void FrameMove(float t) override { speed.Advance(t); }
  void Notify(int32_t, int32_t) override {}
  void Refresh() override {}
  MediaSpeedParam speed;
};

TEST_F(SteadyStateTest, FrameOperationsDoNotAllocate) {
  ComPtr<IDirect3DSurface9> screen;
  device_->MakeTarget(128, 128, D3DFMT_A8R8G8B8, &screen);
  PictureView view;
  view.ResetBorders();
  view.Setup({0, 0, 128, 128}, {0, 0, 64, 32}, kViewFit);
  MRV_BlurSurface blur;
  blur.SetBaseSize(128, 128);
  blur.SetQuality(50);
  RecordingEffect effect;
  // Recording is switched off because the recorder's own lists would otherwise grow inside the
  // counted frames.
  effect.record = false;
  blur.SetEffect(&effect);
  KL_IndexedMesh<DX_V::PCT> part;
  // Room for 100 quads is made up front; the frame asks for 90 to 100, which all fit.
  part.EnsureQuadCapacity(100);
  TextureSet set;
  const std::vector<uint8_t> bmp = FourColourBmp(8, 8);
  ComPtr<IDirect3DTexture9> t;
  ASSERT_EQ(D3DXCreateTextureFromFileInMemory(dev(), bmp.data(), UINT(bmp.size()), &t), D3D_OK);
  set.textures = {t, t};
  set.delays = {0.01f, 0.01f};
  QuietHost host;
  ClockObject object;
  object.clone()->timing.time_mode.Assign(2);

  auto frame = [&](float time) {
    object.Update(time);
    dev()->BeginScene();
    view.ApplyPanZoom(64, 32, {32, 16, 0}, 1.5f, true);
    view.SetTransforms(Matrix::Translation(1, 2, 0));
    view.DrawBorders();
    for (uint32_t n = 90; n <= 100; ++n) part.EnsureQuadCapacity(n);
    set.AdvanceFrame(time);
    if (blur.Begin(host)) blur.Blur(host, 1);
    dev()->EndScene();
  };
  frame(0);  // warm-up
  {
    AllocationCounter counting;
    for (int i = 1; i <= 20; ++i) frame(i * 0.02f);
    EXPECT_EQ(counting.Count(), 0);
  }
  // Blur with argument 1 draws four passes, and 21 frames include the warm-up, so 84 draws prove
  // that Begin succeeded each time.
  EXPECT_EQ(host.draws, 21 * 4);
  // The effect is declared after the blur and destroyed before it, so the blur must let go of it
  // here.
  blur.SetEffect(nullptr);
}

}  // namespace
}  // namespace zv::test
