// The show on a device: the embedded demo document loads from the program's resources,
// damaged documents are refused without a crash, objects draw last-to-first with the
// off-screen switch, and a device reset restores the show without reading it again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "probe_object.h"
#include "render/engine_context.h"
#include "render/picture_view.h"
#include "render/render_obj.h"
#include "render/show/picture_render_states.h"
#include "runtime/show/document_load.h"
#include "support/d3d_test_device.h"
#include "support/picture_view_test.h"

namespace zv {
namespace {

using test::PixelImage;

std::vector<uint8_t> ProgramDocument() {
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(kDocumentResourceId), L"KLR");
  if (!found) return {};
  const DWORD size = SizeofResource(module, found);
  const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(module, found)));
  return std::vector<uint8_t>(data, data + size);
}

class ShowOnDevice : public test::PictureViewTest {
 protected:
  void TearDown() override {
    MakeResourceManagerCurrent(nullptr, nullptr);
    PictureViewTest::TearDown();
  }
  PixelImage Frame(KL_SlideShow_Light& show, float t, IDirect3DSurface9* surface) {
    show.FrameMove(t);
    EXPECT_EQ(device_->device()->BeginScene(), D3D_OK);
    show.Render(nullptr);
    device_->device()->EndScene();
    return device_->Read(surface);
  }
};

size_t LitPixels(const PixelImage& image) {
  size_t lit = 0;
  for (uint32_t p : image.pixels) lit += (p & 0xFFFFFF) != 0;
  return lit;
}

TEST_F(ShowOnDevice, TheEmbeddedDemoLoadsAndItsCameraMoves) {
  auto surface = Target(160, 90);
  HRESULT hr = E_FAIL;
  LoadedDocument doc = LoadProjectFromResource(GetModuleHandleW(nullptr), &hr);
  ASSERT_EQ(hr, S_OK);
  ASSERT_TRUE(doc.show && doc.resources);
  EXPECT_EQ(Engine().resourceManager, doc.resources.get());
  ASSERT_EQ(doc.show->slides().size(), 1u);
  KL_SlideContainer& slide = *doc.show->slides()[0];
  EXPECT_EQ(slide.name.Get(), u"Slide 0");
  EXPECT_TRUE(doc.show->playlist().empty());
  slide.BuildRuntime();
  ASSERT_NE(slide.renderer(), nullptr);
  EXPECT_EQ(slide.renderer()->GetPictureWidth(), 1920u);
  EXPECT_EQ(slide.renderer()->GetPictureHeight(), 1080u);
  slide.SetPicturePosition(1);
  const PixelImage first = Frame(*doc.show, 0.0f, surface.Get());
  EXPECT_GT(LitPixels(first), first.pixels.size() * 9 / 10);  // the picture fills a 16:9 view
  PixelImage later;
  for (int i = 1; i <= 10; ++i) later = Frame(*doc.show, 0.1f * float(i), surface.Get());
  size_t changed = 0;
  for (size_t i = 0; i < first.pixels.size(); ++i) changed += first.pixels[i] != later.pixels[i];
  EXPECT_GT(changed, first.pixels.size() / 20) << "one second of camera motion changed nothing";
}

TEST_F(ShowOnDevice, DamagedDocumentsAreRefusedNeverRead) {
  auto surface = Target(16, 16);
  const std::vector<uint8_t> whole = ProgramDocument();
  ASSERT_GT(whole.size(), 1000u);
  HRESULT hr = S_OK;
  // Every cut in the head (header, root, slide, camera, manager's maps) and a stride through
  // the embedded picture.
  for (size_t n = 0; n < whole.size(); n += n < 1024 ? 1 : 997) {
    LoadedDocument doc = LoadProjectFromMemory(whole.data(), n, &hr);
    ASSERT_FALSE(doc.show) << "a document cut at " << n << " loaded";
    ASSERT_EQ(hr, HRESULT(kDocumentLoadFailure));
  }
  // Bytes overwritten in the head: loads or is refused, never a crash or a read outside.
  for (size_t at = 0; at < 600; at += 10) {
    std::vector<uint8_t> bad = whole;
    bad[at] ^= 0xA5;
    LoadedDocument doc = LoadProjectFromMemory(bad.data(), bad.size(), &hr);
    EXPECT_EQ(doc.show != nullptr, hr == S_OK);
  }
  EXPECT_FALSE(LoadProjectFromMemory(nullptr, 0, &hr).show);
}

// A run-time object that fills a rectangle and notes its turn.
class RectObject final : public MRV_RenderObj {
 public:
  RectObject(test::ProbeObject* d, char name, float left, D3DCOLOR color, bool background,
             std::string* order, std::vector<IDirect3DTexture9*>* backgrounds)
      : MRV_RenderObj(d), name_(name), left_(left), color_(color), background_(background), order_(order),
        backgrounds_(backgrounds) {}
  void Render(KL_ABRender& renderer) override {
    *order_ += name_;
    backgrounds_->push_back(renderer.GetBackgroundTexture());
    test::DrawColorRect(Engine().device, left_, 0, left_ + 32, 16, color_);
  }
  bool NeedsBackground() const override { return background_; }
  void FrameMove(float) override {}

 private:
  char name_;
  float left_;
  D3DCOLOR color_;
  bool background_;
  std::string* order_;
  std::vector<IDirect3DTexture9*>* backgrounds_;
};

TEST_F(ShowOnDevice, ObjectsDrawLastToFirstAndTheReaderGetsTheSceneSoFar) {
  test::RegisterTestClasses();
  auto surface = Target(64, 16);
  std::string order;
  std::vector<IDirect3DTexture9*> backgrounds;
  test::ProbeObject da, db, dc;
  KL_SlideContainer slide;
  slide.SetRenderer(new KL_2D_Light());
  slide.renderer()->RestoreDeviceObjects();
  slide.renderer()->SetRenderStates();
  slide.renderer()->FitPicture(ScreenQuad::FullViewport(64, 16));
  // A at x 16..48 (red), B at 8..40 (green, reads the background), C at 0..32 (blue).
  slide.AddObject(new RectObject(&da, 'A', 16, D3DCOLOR_XRGB(255, 0, 0), false, &order, &backgrounds));
  slide.AddObject(new RectObject(&db, 'B', 8, D3DCOLOR_XRGB(0, 255, 0), true, &order, &backgrounds));
  slide.AddObject(new RectObject(&dc, 'C', 0, D3DCOLOR_XRGB(0, 0, 255), false, &order, &backgrounds));
  ASSERT_EQ(device_->device()->BeginScene(), D3D_OK);
  slide.Draw(false);
  device_->device()->EndScene();
  EXPECT_EQ(order, "CBA");
  ASSERT_EQ(backgrounds.size(), 3u);
  // C drew into the off-screen target; B read it (not the picture) and drew on the target.
  EXPECT_NE(backgrounds[1], nullptr);
  EXPECT_EQ(backgrounds[1], slide.renderer()->offscreenPair().current());
  EXPECT_FALSE(slide.renderer()->inOffscreenPass());
  const PixelImage image = device_->Read(surface.Get());
  EXPECT_EQ(image.Rgb(4, 8), 0u) << "C drew off screen only; its scene was not copied back";
  EXPECT_EQ(image.Rgb(12, 8), 0x00FF00u);  // B
  EXPECT_EQ(image.Rgb(30, 8), 0xFF0000u);  // A, on top
  EXPECT_EQ(image.Rgb(44, 8), 0xFF0000u);
  EXPECT_EQ(image.Rgb(60, 8), 0u);
}

// An object that draws nothing, at a depth of its own.
class StillObject final : public MRV_RenderObj {
 public:
  StillObject(test::ProbeObject* d, bool background) : MRV_RenderObj(d), background_(background) {}
  void Render(KL_ABRender&) override {}
  bool NeedsBackground() const override { return background_; }
  void FrameMove(float) override {}

 private:
  bool background_;
};

// The copy of the scene laid under an object that reads the background lies at that
// object's depth, whatever the depth of the object drawn before it: with the camera panned,
// an object at 50 % drawn first once shifted the whole copied scene.
TEST_F(ShowOnDevice, TheSceneCopiedForAReaderLiesAtTheReadersDepth) {
  test::RegisterTestClasses();
  auto surface = Target(64, 16);
  ComPtr<IDirect3DTexture9> picture;
  ASSERT_EQ(device_->device()->CreateTexture(64, 16, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &picture, nullptr),
            D3D_OK);
  D3DLOCKED_RECT locked{};
  picture->LockRect(0, &locked, nullptr, 0);
  for (UINT y = 0; y < 16; ++y)
    for (UINT x = 0; x < 64; ++x)
      reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch)[x] = 0xFF000000u | (x * 4) << 16;
  picture->UnlockRect(0);
  auto frame = [&](uint32_t firstDepth) {
    test::ProbeObject reader, first;
    first.depth.Set(firstDepth);
    KL_SlideContainer slide;
    slide.SetRenderer(new KL_2D_Light());
    KL_2D_Light& r = *slide.renderer();
    r.RestoreDeviceObjects();
    r.SetRenderStates();
    r.SetPicture(picture.Get(), 64, 16);
    r.FitPicture(ScreenQuad::FullViewport(64, 16));
    r.SetViewMode(0);
    view_.ApplyPanZoom(64, 16, {24, 8, 0}, 1.0f, true);  // panned 8 pixels: depth runs along x
    slide.AddObject(new StillObject(&reader, true));
    slide.AddObject(new StillObject(&first, false));
    EXPECT_EQ(device_->device()->BeginScene(), D3D_OK);
    slide.Draw(false);
    device_->device()->EndScene();
    return device_->Read(surface.Get());
  };
  const PixelImage atPlane = frame(100), nearer = frame(50);
  ASSERT_GT(LitPixels(atPlane), atPlane.pixels.size() / 2);
  int differ = 0;
  for (size_t i = 0; i < atPlane.pixels.size(); ++i) differ += (atPlane.pixels[i] & 0xFFFFFF) != (nearer.pixels[i] & 0xFFFFFF);
  EXPECT_EQ(differ, 0);
}

TEST_F(ShowOnDevice, DeviceResetRestoresWithoutReadingAgain) {
  auto surface = Target(160, 90);
  HRESULT hr = E_FAIL;
  LoadedDocument doc = LoadProjectFromResource(GetModuleHandleW(nullptr), &hr);
  ASSERT_TRUE(doc.show);
  doc.show->slides()[0]->BuildRuntime();
  Frame(*doc.show, 0.0f, surface.Get());
  doc.show->InvalidateDeviceObjects();
  doc.resources->InvalidateDeviceObjects();
  surface.Reset();
  ASSERT_EQ(device_->Reset(), D3D_OK);
  surface = Target(160, 90);
  doc.show->RestoreDeviceObjects();
  const PixelImage after = Frame(*doc.show, 0.2f, surface.Get());
  EXPECT_GT(LitPixels(after), after.pixels.size() * 9 / 10);
  EXPECT_NE(doc.show->slides()[0]->renderer()->offscreenPair().current(), nullptr);
}

}  // namespace
}  // namespace zv
