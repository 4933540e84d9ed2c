// The effects' run-time object on a real device under Wine: the values it sets on the
// compiled effect, the pixels the waterfall changes (only where its covered area and its
// mask let it, and differently as time goes on), an effect that did not load, and the scene
// around an effect drawn over the scene so far.
#include <d3dx9.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "effects/brush_obj.h"
#include "effects/effect_runtime.h"
#include "effects/core/move_waterfall.h"
#include "render/engine_context.h"
#include "render/picture_view.h"
#include "render/screen_quads.h"
#include "render/show/picture_renderer.h"
#include "compiled_effects.h"
#include "support/d3d_test_device.h"
#include "support/slide_frame.h"

namespace zv {
namespace {

using test::PixelImage;
using test::TestDevice;

constexpr UINT kW = 64, kH = 64;
// The covered area, in picture pixels (the picture is stretched 1:1 over the target).
constexpr float kLeft = 16, kTop = 16, kRight = 48, kBottom = 48;

bool Inside(UINT x, UINT y) { return x >= kLeft && x < kRight && y >= kTop && y < kBottom; }

// The scene read back from the off-screen pass is the picture resampled from a larger
// texture: equal up to a few steps of the gradient. Without a background the frame is
// the picture itself, exactly.
int Tolerance(int32_t backgroundMode) { return backgroundMode ? 8 : 0; }

bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
  return true;
}

class BrushObjTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    device_ = TestDevice::Create(kW, kH, &error);
    ASSERT_NE(device_, nullptr) << error;
    view_.SetScreenCamera(&camera_);
    target_ = nullptr;
    device_->MakeTarget(kW, kH, D3DFMT_X8R8G8B8, &surface_);
    ASSERT_NE(surface_, nullptr);
    SetEngineContext({&view_, nullptr, nullptr}, device_->device());
    Engine().backBufferWidth = kW;
    Engine().backBufferHeight = kH;
    IDirect3DDevice9* dev = device_->device();
    dev->SetRenderTarget(0, surface_.Get());

    // A smooth vertical gradient: any slide along y shows, and resampling it (the
    // off-screen pass) moves a colour by a step or two only.
    ASSERT_EQ(dev->CreateTexture(kW, kH, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &picture_, nullptr), D3D_OK);
    D3DLOCKED_RECT locked{};
    picture_->LockRect(0, &locked, nullptr, 0);
    for (UINT y = 0; y < kH; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
      const uint32_t colour = 0xFF000000u | ((20 + 3 * y) << 16) | ((220 - 3 * y) << 8) | (60 + y);
      for (UINT x = 0; x < kW; ++x) row[x] = colour;
    }
    picture_->UnlockRect(0);

    light_.RestoreDeviceObjects();
    light_.SetPicture(picture_.Get(), kW, kH);
    light_.FitPicture(ScreenQuad::FullViewport(kW, kH));
    light_.SetViewMode(0);
    light_.SetRenderStates();

    const std::vector<uint8_t> bytes = test::CompiledEffectBytes("waterfall");
    ASSERT_FALSE(bytes.empty());
    ASSERT_EQ(D3DXCreateEffect(dev, bytes.data(), UINT(bytes.size()), nullptr, nullptr, 0, nullptr, &effect_, nullptr),
              D3D_OK);
  }
  void TearDown() override { SetEngineContext({}, nullptr); }

  // A waterfall flowing down over the covered area: two layers sliding a tenth of the
  // picture per cycle, fully opaque at their peak, one cycle per second.
  std::unique_ptr<KL_WaterfallFX> Waterfall(int32_t backgroundMode) {
    auto fx = std::make_unique<KL_WaterfallFX>();
    fx->angle.Assign(270);
    fx->UpdateDirection();
    fx->speed.Assign(50);
    fx->speed.Recompute();
    fx->amount.Assign(25);
    fx->amount.Recompute();
    fx->layer_count.Assign(2);
    fx->background_mode.Assign(backgroundMode);
    fx->covered.corners[0].Assign({kLeft, kTop, 0});
    fx->covered.corners[1].Assign({kLeft, kBottom, 0});
    fx->covered.corners[2].Assign({kRight, kTop, 0});
    fx->covered.corners[3].Assign({kRight, kBottom, 0});
    return fx;
  }

  // The run-time object made by the installed factory; `withEffect` hands it the compiled
  // effect (no resource manager here, so its own load finds none).
  KL_BrushObj* Make(const KL_WaterfallFX& description, bool withEffect) {
    InstallEffectRuntime();
    auto* object = static_cast<KL_BrushObj*>(const_cast<KL_WaterfallFX&>(description).CreateRuntimeObject());
    if (withEffect) object->SetEffect(effect_.Get());
    objects_.emplace_back(object);
    return object;
  }

  PixelImage Frame() { return test::DrawSlideFrame(*device_, surface_.Get(), light_, objects_); }

  void Advance(float t) {
    for (auto& o : objects_) o->FrameMove(t);
  }

  std::unique_ptr<TestDevice> device_;
  PictureView view_;
  ScreenCamera camera_;
  IDirect3DTexture9* target_ = nullptr;
  ComPtr<IDirect3DSurface9> surface_;
  ComPtr<IDirect3DTexture9> picture_;
  ComPtr<ID3DXEffect> effect_;
  KL_2D_Light light_;
  std::vector<KL_SafePtr<MRV_RenderObj>> objects_;
};

std::vector<float> Floats(ID3DXEffect* effect, const char* name, int count) {
  std::vector<float> v(size_t(count), -999.0f);
  EXPECT_EQ(effect->GetFloatArray(name, v.data(), UINT(count)), D3D_OK) << name;
  return v;
}

// The values on the effect after Render are those of the waterfall's formulas: layer i at
// phase f = frac(T + i / n) slides (-dx f a, -dy f a) with translucency (1 - |2f - 1|) o,
// the noise scrolls (-dx 0.1 T / s, -dy 0.1 T / s), "bump_scale" is (W / H / s, 1 / s).
TEST_F(BrushObjTest, ValuesOnTheEffectFollowTheWaterfallFormulas) {
  struct Case {
    std::vector<float> times;  // local times handed to FrameMove
    float T;                   // the effect time they give (steps capped at 0.2 s)
    uint32_t scaleValue;       // s = value x 0.02
    uint32_t opacityValue;     // o = 1 - value x 0.01
  } cases[] = {
      {{0.0f, 0.15f}, 0.15f, 25, 20},
      {{0.0f, 0.2f, 0.4f, 1.4f}, 0.6f, 50, 0},  // the 1 s gap counts 0.2
  };
  for (const Case& c : cases) {
    objects_.clear();
    auto description = Waterfall(0);
    description->scale.Assign(c.scaleValue);
    description->scale.Recompute();
    description->opacity.Assign(c.opacityValue);
    description->opacity.Recompute();
    description->noise_amplitude.Assign(100);
    description->noise_amplitude.Recompute();
    description->threshold.Assign(250);
    description->threshold.Recompute();
    description->base_color.Assign(0x00336699);  // COLORREF: R 0x99, G 0x66, B 0x33
    Make(*description, true);
    for (float t : c.times) Advance(t);
    Frame();

    const float s = float(c.scaleValue) * 0.02f, o = 1.0f - float(c.opacityValue) * 0.01f, a = 0.1f;
    const float dx = std::cos(270.0f * 3.14159265f / 180.0f), dy = -std::sin(270.0f * 3.14159265f / 180.0f);
    const float last = c.T + 0.5f - std::trunc(c.T + 0.5f);  // the second layer's phase, set last
    const std::vector<float> shift = Floats(effect_.Get(), "shift", 2);
    EXPECT_NEAR(shift[0], -dx * last * a, 1e-5f);
    EXPECT_NEAR(shift[1], -dy * last * a, 1e-5f);
    float transluency = 0;
    ASSERT_EQ(effect_->GetFloat("transluency", &transluency), D3D_OK);
    EXPECT_NEAR(transluency, (1.0f - std::fabs(2.0f * last - 1.0f)) * o, 1e-5f);
    const std::vector<float> noise = Floats(effect_.Get(), "noise_shift", 2);
    EXPECT_NEAR(noise[0], -dx * 0.1f * c.T / s, 1e-5f);
    EXPECT_NEAR(noise[1], -dy * 0.1f * c.T / s, 1e-5f);
    const std::vector<float> bump = Floats(effect_.Get(), "bump_scale", 2);
    EXPECT_NEAR(bump[0], float(kW) / float(kH) / s, 1e-5f);
    EXPECT_NEAR(bump[1], 1.0f / s, 1e-5f);
    float amplitude = 0, threshold = 0;
    ASSERT_EQ(effect_->GetFloat("noise_amplitude", &amplitude), D3D_OK);
    EXPECT_NEAR(amplitude, 0.01f, 1e-6f);
    ASSERT_EQ(effect_->GetFloat("treshold", &threshold), D3D_OK);
    EXPECT_NEAR(threshold, 0.75f, 1e-6f);
    const std::vector<float> colour = Floats(effect_.Get(), "base_color", 3);
    EXPECT_NEAR(colour[0], 0x99 / 255.0f, 1e-6f);
    EXPECT_NEAR(colour[1], 0x66 / 255.0f, 1e-6f);
    EXPECT_NEAR(colour[2], 0x33 / 255.0f, 1e-6f);
  }
}

// Without its effect the object draws nothing, and reading the scene changes nothing: the
// frame is the bare picture (after the off-screen pass, up to its filtering; a frame that
// lost the scene shows the cleared colour).
TEST_F(BrushObjTest, AnEffectThatDidNotLoadDrawsNothing) {
  const PixelImage bare = Frame();
  for (int32_t mode : {0, 1}) {
    objects_.clear();
    auto description = Waterfall(mode);
    KL_BrushObj* object = Make(*description, false);
    EXPECT_EQ(object->effect(), nullptr);
    EXPECT_EQ(object->NeedsBackground(), mode != 0);
    Advance(0.0f);
    Advance(0.2f);
    const PixelImage frame = Frame();
    int differ = 0;
    for (UINT y = 0; y < kH; ++y)
      for (UINT x = 0; x < kW; ++x) differ += Near(frame.Rgb(x, y), bare.Rgb(x, y), Tolerance(mode)) ? 0 : 1;
    EXPECT_EQ(differ, 0) << "background mode " << mode;
  }
}

// The waterfall changes pixels inside its covered area only, where its mask lets it, and
// differently from one time to the next. With a background mode the scene is drawn
// off-screen and read back: the rest of the picture must stay as it was, not black.
TEST_F(BrushObjTest, WaterfallChangesOnlyItsCoveredAreaAndItsMaskAndMovesOverTime) {
  const PixelImage bare = Frame();
  // Opaque on the right half of the covered area, clear on the left half.
  ComPtr<IDirect3DTexture9> halfMask;
  ASSERT_EQ(device_->device()->CreateTexture(kW, kH, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &halfMask, nullptr), D3D_OK);
  D3DLOCKED_RECT locked{};
  halfMask->LockRect(0, &locked, nullptr, 0);
  for (UINT y = 0; y < kH; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
    for (UINT x = 0; x < kW; ++x) row[x] = x < kW / 2 ? 0x00FFFFFFu : 0xFFFFFFFFu;
  }
  halfMask->UnlockRect(0);

  struct Case {
    int32_t backgroundMode;
    bool masked;
  } cases[] = {{0, false}, {1, false}, {0, true}};
  for (const Case& c : cases) {
    objects_.clear();
    auto description = Waterfall(c.backgroundMode);
    KL_BrushObj* object = Make(*description, true);
    if (c.masked) object->SetImage("Mask", halfMask.Get());
    // May draw: inside the covered area, and for the masked case its right half only
    // (one column of filtering at the mask's edge aside).
    auto mayChange = [&](UINT x, UINT y) { return Inside(x, y) && (!c.masked || x >= kW / 2 - 1); };
    std::vector<PixelImage> frames;
    for (float t : {0.0f, 0.2f, 0.4f}) {
      Advance(t);
      frames.push_back(Frame());
    }
    const std::string what = "mode " + std::to_string(c.backgroundMode) + (c.masked ? " masked" : "");
    int changedOutside = 0, changedInside = 0, movedInside = 0;
    for (UINT y = 0; y < kH; ++y)
      for (UINT x = 0; x < kW; ++x) {
        for (const PixelImage& f : frames) {
          if (Near(f.Rgb(x, y), bare.Rgb(x, y), Tolerance(c.backgroundMode))) continue;
          (mayChange(x, y) ? changedInside : changedOutside)++;
        }
        if (mayChange(x, y) && frames[1].Rgb(x, y) != frames[2].Rgb(x, y)) ++movedInside;
      }
    EXPECT_EQ(changedOutside, 0) << what;
    EXPECT_GT(changedInside, 100) << what;
    EXPECT_GT(movedInside, 100) << what;
  }
}

// A class that gives its grid texture coordinates of its own (the fire's u extent of one
// half, say) is filled with them; the others take the picture fractions of the positions.
class StretchedGrid final : public StoredLevel<StretchedGrid, KL_FX_Constructor> {
 public:
  static constexpr char16_t kTag[] = u"ZV_StretchedGrid";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() { return Fields(); }
  void Render(DrawTarget&) override {}
  uint32_t GridCells() const override { return 2; }
  bool GridTextureCorners(float uv[4][2]) const override {
    if (!own) return false;
    const float corners[4][2] = {{0, 0}, {0, 1}, {0.5f, 0}, {0.5f, 1}};
    for (int i = 0; i < 4; ++i) uv[i][0] = corners[i][0], uv[i][1] = corners[i][1];
    return true;
  }
  bool own = true;
};

TEST_F(BrushObjTest, AGridTakesTheTextureCornersItsClassGives) {
  for (bool own : {true, false}) {
    auto description = std::make_unique<StretchedGrid>();
    description->own = own;
    description->covered.corners[0].Assign({kLeft, kTop, 0});
    description->covered.corners[1].Assign({kLeft, kBottom, 0});
    description->covered.corners[2].Assign({kRight, kTop, 0});
    description->covered.corners[3].Assign({kRight, kBottom, 0});
    KL_BrushObj object(description.release());
    object.LoadEffect();
    const CoveredGrid& grid = object.grid();
    ASSERT_NE(grid.vertexBuffer, nullptr);
    ASSERT_EQ(grid.vertexCount, 9u);
    void* data = nullptr;
    ASSERT_EQ(grid.vertexBuffer->Lock(0, 0, &data, D3DLOCK_READONLY), D3D_OK);
    std::vector<PictureVertex> v(static_cast<const PictureVertex*>(data), static_cast<const PictureVertex*>(data) + 9);
    grid.vertexBuffer->Unlock();
    // Rows from the top edge (left-top to right-top) to the bottom edge.
    const float rightU = own ? 0.5f : kRight / float(kW);
    EXPECT_FLOAT_EQ(v[2].x, kRight);
    EXPECT_FLOAT_EQ(v[2].u, rightU);
    EXPECT_FLOAT_EQ(v[8].u, rightU);
    EXPECT_FLOAT_EQ(v[8].v, own ? 1.0f : kBottom / float(kH));
    EXPECT_FLOAT_EQ(v[4].u, own ? 0.25f : (kLeft + kRight) / 2 / float(kW));
  }
}

}  // namespace
}  // namespace zv
