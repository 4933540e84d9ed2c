// The effects' run-time object places its centre and lines against the view it draws in:
// when it is set up, when the view comes to hold another picture, and after a device reset.
#include <d3dx9.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "effects/brush_obj.h"
#include "effects/core/cloud.h"
#include "effects/effect_runtime.h"
#include "effects/core/fx_bases.h"
#include "render/engine_context.h"
#include "render/picture_view.h"
#include "render/screen_quads.h"
#include "render/show/picture_render_states.h"
#include "render/show/picture_renderer.h"
#include "compiled_effects.h"
#include "support/d3d_test_device.h"

namespace zv {
namespace {

using test::TestDevice;

// Used for the target, the back buffer size and the square picture, so a centre in pixels divided
// by 64 is its fraction of that picture: 16 becomes 0.25.
constexpr UINT kW = 64, kH = 64;

// A line effect that draws its line parameters through the move effect (any compiled
// effect lets the object draw).
class LineProbe final : public KL_LineBased {
 public:
  KL_FX_Constructor* Clone() const override { return new LineProbe(*this); }
  void Render(DrawTarget& target) override { SetLineParams(target); }
  void Write(WriteContext&) const override {}
};

// SetUp shows the square picture and loads the effect before a test makes an object, since placing
// reads the view and Make hands over effect_. A test then changes the description, the picture or
// the device, and reads the lines back from the object's own copy.
class FxPlacementDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    device_ = TestDevice::Create(kW, kH, &error);
    ASSERT_NE(device_, nullptr) << error;
    view_.SetScreenCamera(&camera_);
    device_->MakeTarget(kW, kH, D3DFMT_X8R8G8B8, &surface_);
    ASSERT_NE(surface_, nullptr);
    SetEngineContext({&view_, nullptr, nullptr}, device_->device());
    Engine().backBufferWidth = kW;
    Engine().backBufferHeight = kH;
    square_ = device_->MakeTexture(kW, kH, D3DFMT_X8R8G8B8, std::vector<uint32_t>(kW * kH, 0xFF336699u));
    wide_ = device_->MakeTexture(2 * kW, kH, D3DFMT_X8R8G8B8, std::vector<uint32_t>(2 * kW * kH, 0xFF996633u));
    ASSERT_TRUE(square_ && wide_);
    light_.RestoreDeviceObjects();
    ShowPicture(square_.Get(), kW);
    light_.SetViewMode(0);
    light_.SetRenderStates();
    const std::vector<uint8_t> bytes = test::CompiledEffectBytes("move");
    ASSERT_FALSE(bytes.empty());
    ASSERT_EQ(D3DXCreateEffect(device_->device(), bytes.data(), UINT(bytes.size()), nullptr, nullptr, 0, nullptr,
                               &effect_, nullptr),
              D3D_OK);
  }
  void TearDown() override {
    // The objects go first, while the engine context they were made under still has its view and
    // device.
    objects_.clear();
    SetEngineContext({}, nullptr);
  }

  // Only the width varies and the height stays kH, so showing another picture changes the u part
  // of a placement and leaves the v part alone.
  void ShowPicture(IDirect3DTexture9* texture, UINT width) {
    light_.SetPicture(texture, width, kH);
    light_.FitPicture(ScreenQuad::FullViewport(kW, kH));
  }

  // Returns the effect object held by the run-time object, not `description`: placement results
  // are read from there. The run-time object is kept in objects_, which Frame draws.
  LineProbe* Make(LineProbe& description) {
    InstallEffectRuntime();
    auto* object = static_cast<KL_BrushObj*>(description.CreateRuntimeObject());
    object->SetEffect(effect_.Get());
    objects_.emplace_back(object);
    return static_cast<LineProbe*>(object->effectObject());
  }

  void Frame() {
    IDirect3DDevice9* dev = device_->device();
    // Set on each call because surface_ is a new surface after a device reset.
    dev->SetRenderTarget(0, surface_.Get());
    ASSERT_EQ(dev->BeginScene(), D3D_OK);
    ApplyPictureRenderStates(dev);
    light_.RenderPicture(false);
    light_.DrawObjects(objects_, 0);
    dev->EndScene();
  }

  // Declared first and so destroyed last, after the surface, textures and effect created on it.
  std::unique_ptr<TestDevice> device_;
  PictureView view_;
  ScreenCamera camera_;
  ComPtr<IDirect3DSurface9> surface_;
  ComPtr<IDirect3DTexture9> square_, wide_;
  ComPtr<ID3DXEffect> effect_;
  KL_2D_Light light_;
  std::vector<KL_SafePtr<MRV_RenderObj>> objects_;
};

void ExpectLine(const float* got, std::initializer_list<float> want, const char* what) {
  // `i` has already moved on when the message is built, hence `i - 1` for the component just
  // compared.
  int i = 0;
  for (float w : want) EXPECT_NEAR(got[i++], w, 1e-5f) << what << " component " << i - 1;
}

TEST_F(FxPlacementDeviceTest, AnUnplacedCentreAndItsLinesArePlacedWhenTheObjectIsMade) {
  LineProbe description;
  description.placed = 0;  // as an editor leaves a new effect
  LineProbe* clone = Make(description);
  EXPECT_EQ(clone->centre.Get(), (Vec3{32, 32, 0}));
  // A line is A u + B v + C = 0. The centre 32 of 64 lies at 0.5 both ways, so Ln is v = 0.5 and
  // Lt is u = 0.5.
  ExpectLine(clone->Ln(), {0, 1, -0.5f}, "Ln");
  ExpectLine(clone->Lt(), {1, 0, -0.5f}, "Lt");
}

TEST_F(FxPlacementDeviceTest, AnotherPictureInTheViewPlacesTheLinesAgain) {
  LineProbe description;
  description.centre.Assign({32, 16, 0});
  LineProbe* clone = Make(description);
  ExpectLine(clone->Lt(), {1, 0, -0.5f}, "square Lt");
  ExpectLine(clone->Ln(), {0, 1, -0.25f}, "square Ln");
  ShowPicture(wide_.Get(), 2 * kW);  // the view now holds a picture twice as wide
  Frame();
  // The centre stays at pixel 32, now of 128, so u falls from 0.5 to 0.25, while v remains 16 / 64
  // = 0.25.
  ExpectLine(clone->Lt(), {1, 0, -0.25f}, "wide Lt");
  ExpectLine(clone->Ln(), {0, 1, -0.25f}, "wide Ln");
}

TEST_F(FxPlacementDeviceTest, AResetInTheMiddleKeepsThePlacementOfTheCurrentView) {
  LineProbe description;
  description.centre.Assign({16, 48, 0});
  LineProbe* clone = Make(description);
  Frame();
  // Direct3D 9 refuses a Reset while default-pool resources such as render targets are alive, so
  // the renderer, the target surface and the effect let go of theirs first.
  light_.InvalidateDeviceObjects();
  surface_.Reset();
  effect_->OnLostDevice();
  ASSERT_EQ(device_->Reset(), D3D_OK);
  // The effect may take its device resources back only once the Reset has succeeded.
  effect_->OnResetDevice();
  device_->MakeTarget(kW, kH, D3DFMT_X8R8G8B8, &surface_);
  light_.RestoreDeviceObjects();
  ShowPicture(wide_.Get(), 2 * kW);
  light_.SetRenderStates();
  Frame();
  // 16 of the wide picture's 128 pixels is 0.125; with the square one it would still be 0.25. Down
  // the picture, 48 / 64 = 0.75.
  ExpectLine(clone->Lt(), {1, 0, -0.125f}, "Lt after the reset");
  ExpectLine(clone->Ln(), {0, 1, -0.75f}, "Ln after the reset");
}

// The cloud's grid spans its image once over the covered area, whatever the picture; the
// mask is found through the covered area's place in the published picture.
TEST_F(FxPlacementDeviceTest, TheCloudsGridSpansItsCoveredArea) {
  KL_CloudFX description;
  description.covered.SetCentered(32, 16, {24, 40, 0});  // (8, 32) to (40, 48)
  InstallEffectRuntime();
  auto* object = static_cast<KL_BrushObj*>(description.CreateRuntimeObject());
  objects_.emplace_back(object);
  const CoveredGrid& grid = object->grid();
  ASSERT_EQ(grid.cells(), 2u);
  ASSERT_TRUE(grid.vertexBuffer);
  void* data = nullptr;
  ASSERT_EQ(grid.vertexBuffer->Lock(0, 0, &data, D3DLOCK_READONLY), D3D_OK);
  const auto* v = static_cast<const PictureVertex*>(data);
  // Two cells a side give 3 x 3 vertices, so index 4 is the middle and 8 the far corner. They are
  // copied out because the pointer is no longer valid after Unlock.
  const PictureVertex first = v[0], middle = v[4], last = v[8];
  grid.vertexBuffer->Unlock();
  EXPECT_EQ(first.x, 8.0f);
  EXPECT_EQ(first.y, 32.0f);
  EXPECT_EQ(first.u, 0.0f);
  EXPECT_EQ(first.v, 0.0f);
  EXPECT_EQ(middle.u, 0.5f);
  EXPECT_EQ(middle.v, 0.5f);
  EXPECT_EQ(last.x, 40.0f);
  EXPECT_EQ(last.u, 1.0f);
  EXPECT_EQ(last.v, 1.0f);
  const auto* clone = static_cast<const KL_CloudFX*>(object->effectObject());
  // Scale and offset take the grid's u to the picture's: the right edge, u = 1, gives 0.5 + 0.125
  // = 0.625, which is 40 of 64.
  EXPECT_FLOAT_EQ(clone->MaskTextureShift()[0], 0.5f);   // 32 of 64 pixels wide
  EXPECT_FLOAT_EQ(clone->MaskTextureShift()[1], 0.125f);  // from 8
  EXPECT_FLOAT_EQ(clone->MaskTextureShift()[3], 0.5f);    // from 32 of 64 down
}

}  // namespace
}  // namespace zv
