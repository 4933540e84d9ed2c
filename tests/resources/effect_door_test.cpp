// The door between a document's compiled effects and D3DX, on a device under Wine: a
// waterfall whose effect the document embeds, read through the resource manager as the
// slide reads it. An intact effect draws; a truncated, damaged or uncompiled one is refused
// before D3DX sees it, the object has no effect and draws nothing, and the slide's picture
// still draws as it was.
#include <d3dx9.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "compiled_effects.h"
#include "document/document_writer.h"
#include "document/resource_buffer.h"
#include "effects/brush_obj.h"
#include "effects/effect_runtime.h"
#include "effects/core/move_waterfall.h"
#include "render/engine_context.h"
#include "render/picture_view.h"
#include "render/screen_quads.h"
#include "render/show/picture_render_states.h"
#include "render/show/picture_renderer.h"
#include "resources/doc_res_manager.h"
#include "runtime/show_core/doc_res_record.h"
#include "support/d3d_test_device.h"

namespace zv {
namespace {

using test::PixelImage;
using test::TestDevice;

constexpr UINT kSize = 64;
constexpr float kLeft = 16, kTop = 16, kRight = 48, kBottom = 48;
constexpr int64_t kEffectStamp = 41;

struct Case {
  const char* what;
  std::vector<uint8_t> (*damage)(std::vector<uint8_t>);
  bool draws;
};

const Case kCases[] = {
    {"intact", [](std::vector<uint8_t> b) { return b; }, true},
    {"truncated", [](std::vector<uint8_t> b) { b.resize(b.size() / 2); return b; }, false},
    {"a count past the file", [](std::vector<uint8_t> b) {
       // The parameter count, first of the record stream after the data region.
       uint32_t data;
       std::memcpy(&data, &b[4], 4);
       const uint32_t huge = 0x00FFFFFFu;
       std::memcpy(&b[8 + data], &huge, 4);
       return b;
     }, false},
    {"a name past the data region", [](std::vector<uint8_t> b) {
       const uint32_t huge = 0x7FFFFFF0u;
       std::memcpy(&b[12], &huge, 4);  // the first name's length
       return b;
     }, false},
    {"source text", [](std::vector<uint8_t>) {
       const std::string text = "technique Main { pass P0 { } }";
       return std::vector<uint8_t>(text.begin(), text.end());
     }, false},
};

class EffectDoor : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    device_ = TestDevice::Create(kSize, kSize, &error);
    ASSERT_NE(device_, nullptr) << error;
    view_.SetScreenCamera(&camera_);
    device_->MakeTarget(kSize, kSize, D3DFMT_X8R8G8B8, &surface_);
    SetEngineContext({&view_, nullptr, nullptr}, device_->device());
    Engine().backBufferWidth = kSize;
    Engine().backBufferHeight = kSize;
    // A vertical gradient: the waterfall's sliding layers show on it.
    std::vector<uint32_t> texels;
    for (UINT y = 0; y < kSize; ++y)
      for (UINT x = 0; x < kSize; ++x) texels.push_back(0xFF000000u | ((20 + 3 * y) << 16) | ((220 - 3 * y) << 8));
    picture_ = device_->MakeTexture(kSize, kSize, D3DFMT_X8R8G8B8, texels);
    ASSERT_NE(picture_, nullptr);
    light_.RestoreDeviceObjects();
    light_.SetPicture(picture_.Get(), kSize, kSize);
    light_.FitPicture(ScreenQuad::FullViewport(kSize, kSize));
    light_.SetViewMode(0);
    light_.SetRenderStates();
    InstallEffectRuntime();
  }
  void TearDown() override {
    objects_.clear();
    manager_.reset();
    SetEngineContext({}, nullptr);
  }

  // A resource manager read from a record that stores `effect` as "waterfall.fxo".
  void ReadManager(const std::vector<uint8_t>& effect) {
    DocResRecord record;
    FileData file{std::u16string(u"waterfall.fxo")};
    file.SetBytes(effect.data(), int32_t(effect.size()));
    DocResRecord::Files entry{u"waterfall.fxo", kEffectStamp, {}};
    entry.records.push_back(std::move(file));
    record.storedFiles.push_back(std::move(entry));
    DocumentWriter writer;
    WriteContext out = writer.Context();
    record.Write(out);
    ResourceBuffer buffer(writer.Bytes().data(), writer.Size());
    KL_IOF_R<ResourceBuffer> archive(&buffer);
    ReadContext in{&archive};
    manager_ = KL_DocResManager::ReadTagged(in);
    ASSERT_NE(manager_, nullptr);
    manager_->MakeCurrent();
  }

  // The waterfall over the covered area, its effect linked to the stored file; its
  // run-time object loads the effect through the current manager.
  KL_BrushObj* MakeWaterfall() {
    KL_WaterfallFX fx;
    fx.angle.Assign(270);
    fx.UpdateDirection();
    fx.speed.Assign(50);
    fx.speed.Recompute();
    fx.amount.Assign(25);
    fx.amount.Recompute();
    fx.layer_count.Assign(2);
    fx.covered.corners[0].Assign({kLeft, kTop, 0});
    fx.covered.corners[1].Assign({kLeft, kBottom, 0});
    fx.covered.corners[2].Assign({kRight, kTop, 0});
    fx.covered.corners[3].Assign({kRight, kBottom, 0});
    fx.effect_link.Assign(FileLinkData{u"waterfall.fxo", kEffectStamp});
    auto* object = static_cast<KL_BrushObj*>(fx.CreateRuntimeObject());
    objects_.emplace_back(object);
    return object;
  }

  PixelImage Frame() {
    IDirect3DDevice9* dev = device_->device();
    dev->SetRenderTarget(0, surface_.Get());
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(255, 0, 255), 1.0f, 0);
    EXPECT_EQ(dev->BeginScene(), D3D_OK);
    ApplyPictureRenderStates(dev);
    light_.RenderPicture(false);
    light_.DrawObjects(objects_, 0);
    dev->EndScene();
    return device_->Read(surface_.Get());
  }

  std::unique_ptr<TestDevice> device_;
  PictureView view_;
  ScreenCamera camera_;
  ComPtr<IDirect3DSurface9> surface_;
  ComPtr<IDirect3DTexture9> picture_;
  KL_2D_Light light_;
  std::unique_ptr<KL_DocResManager> manager_;
  std::vector<KL_SafePtr<MRV_RenderObj>> objects_;
};

TEST_F(EffectDoor, OnlyEffectsTheBoundedReaderTakesReachD3DX) {
  const std::vector<uint8_t> effect = test::CompiledEffectBytes("waterfall");
  ASSERT_FALSE(effect.empty());
  const PixelImage bare = Frame();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    objects_.clear();
    ReadManager(c.damage(effect));
    KL_BrushObj* waterfall = MakeWaterfall();
    EXPECT_EQ(waterfall->effect() != nullptr, c.draws);
    for (float t : {0.0f, 0.1f, 0.2f}) waterfall->FrameMove(t);
    const PixelImage frame = Frame();
    int changed = 0;
    for (UINT y = 0; y < kSize; ++y)
      for (UINT x = 0; x < kSize; ++x) changed += frame.Rgb(x, y) != bare.Rgb(x, y);
    if (c.draws) {
      EXPECT_GT(changed, 100);
    } else {
      EXPECT_EQ(changed, 0) << "the picture draws as it was";
    }
  }
}

}  // namespace
}  // namespace zv
