// The expand, radial wave, rotation, bend, perspective, stretch, day-to-night, warp and
// cloud effects on a real device under Wine, each through its run-time object and its
// compiled effect: the values on the effect after Render are those of the formulas, the
// pixels change where the object draws (its covered area, or where its mask lets a
// whole-picture effect show) and only there, and differently as time goes on; without its
// effect the frame is the bare picture; with a background mode the rest of the scene stays.
// With ZV_FRAME_OUT set, each family's frames are written there (raw X8R8G8B8 rows).
#include <d3dx9.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "compiled_effects.h"
#include "effect_test_helpers.h"
#include "effects/brush_obj.h"
#include "effects/effect_runtime.h"
#include "effects/core/cloud.h"
#include "effects/core/day_to_night.h"
#include "effects/core/expand_radial_wave.h"
#include "effects/core/perspective_stretch.h"
#include "effects/core/rotation_bend.h"
#include "effects/core/tarnvale_warps.h"
#include "render/engine_context.h"
#include "render/picture_view.h"
#include "render/screen_quads.h"
#include "render/show/picture_render_states.h"
#include "render/show/picture_renderer.h"
#include "support/d3d_test_device.h"

namespace zv {
namespace {

using test::PixelImage;
using test::TestDevice;

constexpr UINT kW = 128, kH = 64;
// The covered area, in picture pixels (the picture is stretched 1:1 over the target).
constexpr float kLeft = 32, kTop = 16, kRight = 96, kBottom = 48;

bool Inside(UINT x, UINT y) { return x >= kLeft && x < kRight && y >= kTop && y < kBottom; }

bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
  return true;
}

// One value the object sets, and what its formula gives at the test's times.
struct Expected {
  const char* name;
  std::vector<float> values;
};

struct Family {
  const char* name;
  const char* effect;  // the source in the contract table
  // Over the whole picture (where its mask lets it) rather than on its covered area.
  bool whole_picture;
  std::function<std::unique_ptr<KL_FX_Constructor>()> make;
  std::vector<Expected> expected;  // after FrameMove at 0 and 0.2 s
};

void PrintTo(const Family& f, std::ostream* os) { *os << f.name; }

void Cover(KL_FX_Constructor& fx) {
  fx.covered.corners[0].Assign({kLeft, kTop, 0});
  fx.covered.corners[1].Assign({kLeft, kBottom, 0});
  fx.covered.corners[2].Assign({kRight, kTop, 0});
  fx.covered.corners[3].Assign({kRight, kBottom, 0});
}

template <class T>
std::unique_ptr<KL_FX_Constructor> Made(const std::function<void(T&)>& set) {
  auto fx = std::make_unique<T>();
  Cover(*fx);
  if constexpr (std::is_base_of_v<KL_CentralBased, T>) fx->centre.Assign({64, 32, 0});
  set(*fx);
  return fx;
}

const float kSin02 = std::sin(0.2f), kCos01 = std::cos(0.1f), kSin01 = std::sin(0.1f);
const float kPhi = std::sin(0.2f);  // the perspective's swing at effect time 0.2

const std::vector<Family>& Families() {
  static const std::vector<Family> families = {
      {"expand", "expand", true,
       [] {
         return Made<KL_ExpandFX>([](KL_ExpandFX& f) {
           f.outward.Set(60);  // A = 0.3
           f.inward.Set(20);   // B = 0.1
           f.motion_mode.Set(kWaveSine);
         });
       },
       {{"Center", {0.5f, 0.5f}}, {"amplitude", {kSin02 * 0.2f + 0.1f, 0}}, {"Scale", {2, 1, 0.5f, 1}}}},
      {"radial wave", "radial_wave", true, [] { return Made<KL_RadialWaveFX>([](KL_RadialWaveFX&) {}); },
       {{"bg_scale_factor", {1, 0.5f}},
        {"center", {0.5f, 0.5f}},
        {"frequency", {1.0f / 0.006f}},
        {"amplitude", {0.0125f}},
        {"time", {-0.8f}}}},  // speed 50: effect time 10
      {"rotation", "rotation", true,
       [] {
         return Made<KL_RotationFX>([](KL_RotationFX& f) {
           f.ellipse.Set(500);  // squeezed to a half
           f.speed.Set(100);    // x 0.005: half a radian a second
         });
       },
       {{"coord_transf", {kCos01, 0.5f * kSin01, -2.0f * kSin01, kCos01}},
        {"offset", {-0.5f, -0.5f}},
        {"mix_color", {1, 1, 1, 1}}}},
      {"bend", "bend", false,
       [] {
         return Made<KL_BendFX>([](KL_BendFX& f) {
           f.forward.Set(100);  // 0.2 each way
           f.backward.Set(100);
           f.bend.Set(50);
           f.motion_mode.Set(kWaveSine);
           f.speed.Set(50);
         });
       },
       {{"Center", {0.5f, 0.5f}}, {"Angle", {kSin02 * 0.2f}}, {"Bend", {1}}}},
      {"perspective", "perspective", false,
       [] {
         return Made<KL_PerspectiveFX>([](KL_PerspectiveFX& f) {
           f.forward_tilt.Set(200);  // 0.4 each way
           f.backward_tilt.Set(200);
           f.depth.Set(1);
           f.motion_mode.Set(kWaveSine);
           f.speed.Set(50);
         });
       },
       {{"Center", {0.5f, 0.5f}},
        {"Ln", {0, 1, -0.5f}},
        {"Lt", {1, 0, -0.5f}},
        {"t", {0, -1}},
        {"n", {1, 0}},
        {"amplitude", {(std::cos(kPhi) - 1.0f) * 0.4f}},
        {"p_amplitude", {std::sin(kPhi) * 10.0f * 0.4f * 10.0f}}}},
      {"stretch", "stretch", false,
       [] {
         return Made<KL_StretchFX>([](KL_StretchFX& f) {
           f.outward.Set(50);
           f.inward.Set(50);
           f.motion_mode.Set(kWaveSine);
           f.speed.Set(20);  // x 0.05: real time
         });
       },
       {{"Ln", {0, 1, -0.5f}}, {"amplitude", {kSin02 * 0.5f}}}},
      {"day to night", "day_to_night", false,
       [] {
         return Made<KL_DayToNight>([](KL_DayToNight& f) {
           f.multiply_color.Set(0x00C08040);  // COLORREF: R 0x40, G 0x80, B 0xC0
           f.soft_light_color.SetHSB(220, 60, 40);
           f.desaturation.Set(50);
         });
       },
       {{"mul_color", {0x40 / 255.0f, 0x80 / 255.0f, 0xC0 / 255.0f, 1}}, {"Fade", {1}}, {"Disaturate", {0.5f}}}},
      {"linear warp", "tarnvale_linear", false,
       [] {
         return Made<KL_TarnvaleLinear>([](KL_TarnvaleLinear& f) {
           f.amount.Set(20);  // 0.04
           f.speed.Set(50);   // x 0.1: five times real time
         });
       },
       {{"Direction", {0.04f, 0}}, {"Shift", {1.0f / 6.2831855f}}}},
      {"radial warp", "tarnvale_radial", false,
       [] {
         return Made<KL_TarnvaleRadial>([](KL_TarnvaleRadial& f) {
           f.amplitude.Set(20);  // 0.1
           f.speed.Set(50);
         });
       },
       {{"Center", {0.5f, 0.5f}}, {"Amplitude", {0, 0.1f}}, {"Shift", {1.0f / 6.2831855f}}}},
      {"vortical warp", "tarnvale_vortical", false,
       [] {
         return Made<KL_TarnvaleVortical>([](KL_TarnvaleVortical& f) {
           f.ellipse.Set(300);
           f.tilt.Set(90);
           f.amplitude.Set(200);  // a radian at the centre
           f.speed.Set(50);
         });
       },
       {{"Center", {0.5f, 0.5f}},
        {"r_matrix2", {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"r_matrix3", {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"ElipsDeform", {0.3f}},
        {"Amplitude", {1.0f}},
        {"Shift", {1.0f / 6.2831855f}}}},
      {"cloud", "cloud", false,
       [] {
         return Made<KL_CloudFX>([](KL_CloudFX& f) {
           f.first_color.Set(0x00F8F4F0);
           f.second_color.Set(0x00A09080);
           f.density.Set(50);  // opaque where thick
           f.speed.Set(1000);  // x 0.001: real time
         });
       },
       {{"Velocity", {-0.2f, 0}},
        {"mask_tex_shift", {0.5f, 0.25f, 0.5f, 0.25f}},
        {"Scale", {5, 2.5f}},
        {"Density", {1}},
        {"ColorK1", {0xF0 / 255.0f, 0xF4 / 255.0f, 0xF8 / 255.0f}}}},
  };
  return families;
}

class DistortionDeviceTest : public ::testing::TestWithParam<Family> {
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
    // Diagonal stripes over a gradient: any bend, zoom or turn moves an edge.
    std::vector<uint32_t> texels;
    for (UINT y = 0; y < kH; ++y)
      for (UINT x = 0; x < kW; ++x) {
        const bool stripe = ((x + y) / 8) % 2 == 0;
        const uint32_t r = 40 + x, g = stripe ? 200 : 60, b = 60 + 2 * y;
        texels.push_back(0xFF000000u | (r << 16) | (g << 8) | b);
      }
    picture_ = device_->MakeTexture(kW, kH, D3DFMT_X8R8G8B8, texels);
    // The cloud image: soft blobs, thick in the middle of each.
    std::vector<uint32_t> blobs;
    for (UINT y = 0; y < 64; ++y)
      for (UINT x = 0; x < 64; ++x) {
        const float s = 0.5f + 0.5f * std::sin(float(x) * 0.2f) * std::cos(float(y) * 0.3f);
        const uint32_t g = uint32_t(s * 255.0f);
        blobs.push_back(0xFF000000u | (g << 16) | (g << 8) | g);
      }
    clouds_ = device_->MakeTexture(64, 64, D3DFMT_X8R8G8B8, blobs);
    // Opaque on the right half of the picture, clear on the left.
    std::vector<uint32_t> half;
    for (UINT y = 0; y < kH; ++y)
      for (UINT x = 0; x < kW; ++x) half.push_back(x < kW / 2 ? 0x00FFFFFFu : 0xFFFFFFFFu);
    halfMask_ = device_->MakeTexture(kW, kH, D3DFMT_A8R8G8B8, half);
    ASSERT_TRUE(picture_ && clouds_ && halfMask_);

    light_.RestoreDeviceObjects();
    light_.SetPicture(picture_.Get(), kW, kH);
    light_.FitPicture(ScreenQuad::FullViewport(kW, kH));
    light_.SetViewMode(0);
    light_.SetRenderStates();

    const std::vector<uint8_t> bytes = test::CompiledEffectBytes(GetParam().effect);
    ASSERT_FALSE(bytes.empty()) << GetParam().effect;
    ASSERT_EQ(D3DXCreateEffect(device_->device(), bytes.data(), UINT(bytes.size()), nullptr, nullptr, 0, nullptr,
                               &effect_, nullptr),
              D3D_OK);
  }
  void TearDown() override {
    objects_.clear();
    SetEngineContext({}, nullptr);
  }

  KL_BrushObj* Make(int32_t backgroundMode, bool withEffect, bool halfMask) {
    auto description = GetParam().make();
    description->background_mode.Assign(backgroundMode);
    InstallEffectRuntime();
    auto* object = static_cast<KL_BrushObj*>(description->CreateRuntimeObject());
    if (withEffect) object->SetEffect(effect_.Get());
    if (halfMask) object->SetImage("Mask", halfMask_.Get());
    object->SetImage("Background", clouds_.Get());
    objects_.emplace_back(object);
    return object;
  }

  PixelImage Frame() {
    IDirect3DDevice9* dev = device_->device();
    int n = 0;
    for (const auto& o : objects_) n += o->NeedsBackground() ? 1 : 0;
    // A colour the picture never has stands for what the frame leaves undrawn.
    dev->SetRenderTarget(0, surface_.Get());
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(255, 0, 255), 1.0f, 0);
    EXPECT_EQ(dev->BeginScene(), D3D_OK);
    if (n > 0) light_.BeginOffscreenPass();
    ApplyPictureRenderStates(dev);
    light_.RenderPicture(false);
    light_.DrawObjects(objects_, n);
    dev->EndScene();
    return device_->Read(surface_.Get());
  }

  void Advance(float t) {
    for (auto& o : objects_) o->FrameMove(t);
  }

  // Frames at 0.2, 0.4 and 0.6 s; the night falls with a time line rising from 0.4 to 0.8.
  std::vector<PixelImage> Frames(const char* what) {
    std::vector<PixelImage> frames;
    Advance(0.0f);
    for (float t : {0.2f, 0.4f, 0.6f}) {
      for (auto& o : objects_)
        if (auto* night = dynamic_cast<KL_DayToNight*>(static_cast<KL_BrushObj*>(o.Get())->effectObject()))
          test::HoldTimeLineAt(*night, t + 0.2f);
      Advance(t);
      frames.push_back(Frame());
    }
    if (const char* out = std::getenv("ZV_FRAME_OUT")) {
      for (size_t i = 0; i < frames.size(); ++i) {
        std::string name = std::string(out) + "_" + GetParam().effect + "_" + what + "_" + std::to_string(i) + ".raw";
        if (FILE* f = std::fopen(name.c_str(), "wb")) {
          std::fwrite(frames[i].pixels.data(), 4, frames[i].pixels.size(), f);
          std::fclose(f);
        }
      }
    }
    return frames;
  }

  std::unique_ptr<TestDevice> device_;
  PictureView view_;
  ScreenCamera camera_;
  ComPtr<IDirect3DSurface9> surface_;
  ComPtr<IDirect3DTexture9> picture_, clouds_, halfMask_;
  ComPtr<ID3DXEffect> effect_;
  KL_2D_Light light_;
  std::vector<KL_SafePtr<MRV_RenderObj>> objects_;
};

TEST_P(DistortionDeviceTest, ValuesOnTheEffectAreTheFormulas) {
  Make(0, true, false);
  Advance(0.0f);
  Advance(0.2f);
  Frame();
  for (const Expected& e : GetParam().expected) {
    std::vector<float> got(e.values.size(), -999.0f);
    ASSERT_EQ(effect_->GetFloatArray(e.name, got.data(), UINT(got.size())), D3D_OK) << e.name;
    for (size_t i = 0; i < got.size(); ++i)
      EXPECT_NEAR(got[i], e.values[i], 1e-4f * std::max(1.0f, std::fabs(e.values[i]))) << e.name << "[" << i << "]";
  }
}

// A whole-picture effect changes the masked half only; a covered-area one its area only.
TEST_P(DistortionDeviceTest, ChangesWhereItDrawsAndOnlyThereAndMovesOverTime) {
  const PixelImage bare = Frame();
  const bool whole = GetParam().whole_picture;
  Make(0, true, whole);
  auto mayChange = [&](UINT x, UINT y) { return whole ? x >= kW / 2 - 1 : Inside(x, y); };
  const std::vector<PixelImage> frames = Frames("drawn");
  int changedOutside = 0, changedInside = 0, movedInside = 0;
  for (UINT y = 0; y < kH; ++y)
    for (UINT x = 0; x < kW; ++x) {
      for (const PixelImage& f : frames) {
        if (f.Rgb(x, y) == bare.Rgb(x, y)) continue;
        (mayChange(x, y) ? changedInside : changedOutside)++;
      }
      if (mayChange(x, y) && frames[0].Rgb(x, y) != frames[2].Rgb(x, y)) ++movedInside;
    }
  EXPECT_EQ(changedOutside, 0);
  EXPECT_GT(changedInside, 200);
  EXPECT_GT(movedInside, 100);
}

// Where the picture is flat around a pixel (no stripe edge within a pixel), so that the
// resampling of the off-screen pass moves its colour by a step or two at most.
bool Flat(const PixelImage& image, UINT x, UINT y) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int nx = int(x) + dx, ny = int(y) + dy;
      if (nx < 0 || ny < 0 || nx >= int(image.width) || ny >= int(image.height)) return false;
      if (!Near(image.Rgb(UINT(nx), UINT(ny)), image.Rgb(x, y), 8)) return false;
    }
  return true;
}

TEST_P(DistortionDeviceTest, WithoutItsEffectTheFrameIsTheBarePicture) {
  const PixelImage bare = Frame();
  for (int32_t mode : {0, 1}) {
    objects_.clear();
    KL_BrushObj* object = Make(mode, false, false);
    EXPECT_EQ(object->effect(), nullptr);
    Advance(0.0f);
    Advance(0.2f);
    const PixelImage frame = Frame();
    int differ = 0;
    for (UINT y = 0; y < kH; ++y)
      for (UINT x = 0; x < kW; ++x) {
        if (mode && !Flat(bare, x, y)) continue;
        differ += Near(frame.Rgb(x, y), bare.Rgb(x, y), mode ? 8 : 0) ? 0 : 1;
      }
    EXPECT_EQ(differ, 0) << "background mode " << mode;
  }
}

// Drawn over the scene drawn so far, off-screen: nothing of the frame is left undrawn (the
// cleared colour) or blackened, inside the covered area or out of it.
TEST_P(DistortionDeviceTest, WithTheBackgroundModeTheRestOfTheSceneStays) {
  const PixelImage bare = Frame();
  Make(1, true, false);
  const std::vector<PixelImage> frames = Frames("background");
  int lost = 0, changed = 0;
  for (const PixelImage& f : frames)
    for (UINT y = 0; y < kH; ++y)
      for (UINT x = 0; x < kW; ++x) {
        const uint32_t c = f.Rgb(x, y);
        const bool black = ((c >> 16) & 0xFF) < 16 && ((c >> 8) & 0xFF) < 16 && (c & 0xFF) < 16;
        if (c == 0xFF00FFu || black) ++lost;
        if (!Near(c, bare.Rgb(x, y), 8)) ++changed;
      }
  EXPECT_EQ(lost, 0);
  EXPECT_GT(changed, 200);  // and it still draws
}

INSTANTIATE_TEST_SUITE_P(Families, DistortionDeviceTest, ::testing::ValuesIn(Families()),
                         [](const ::testing::TestParamInfo<Family>& info) {
                           std::string name = info.param.effect;
                           for (char& c : name)
                             if (c == ' ') c = '_';
                           return name;
                         });

}  // namespace
}  // namespace zv
