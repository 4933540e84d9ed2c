// The shader brushes as the slide runs them, on a real device under Wine: each class's
// run-time object loads what its description declares (from a document's resources that
// this test supplies), sets the values of its formulas on the real compiled effect, changes
// the picture only inside its area and mask (and, for the animated ones, differently from
// one time to the next), draws nothing without its effect or its images, keeps the scene
// around it when it reads the background, and survives a device reset.
#include <d3dx9.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "compiled_effects.h"
#include "effects/brush_obj.h"
#include "effects/core/background_copy.h"
#include "effects/core/fire_fx.h"
#include "effects/core/light_fx.h"
#include "effects/core/light_fx_ii.h"
#include "effects/core/pattern_brush.h"
#include "effects/core/underwater_fx.h"
#include "effects/core/water_fx.h"
#include "effects/core/waves_fx.h"
#include "effects/effect_runtime.h"
#include "render/document_resources.h"
#include "render/effect_release.h"
#include "render/engine_context.h"
#include "render/picture_view.h"
#include "render/screen_quads.h"
#include "render/show/picture_renderer.h"
#include "support/allocation_counter.h"
#include "support/d3d_test_device.h"
#include "support/slide_frame.h"

namespace zv {
namespace {

using test::PixelImage;
using test::TestDevice;

constexpr UINT kW = 64, kH = 64;
// Where each brush may change the picture: its covered area, and the opaque part of its mask.
constexpr UINT kLeft = 16, kTop = 16, kRight = 48, kBottom = 48;

// One pixel of filtering at the mask's edges aside.
bool MayChange(UINT x, UINT y) { return x + 1 >= kLeft && x <= kRight && y + 1 >= kTop && y <= kBottom; }

bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
  return true;
}

// The document's resources as the brushes ask for them: images by link, compiled effects by
// link, the mask under any GUID. What a test leaves out is missing, as in a damaged document.
class TestResources final : public DocumentResources {
 public:
  using Key = std::pair<std::u16string, int64_t>;
  static Key KeyOf(const KL_FileLink3& link) { return {link.GetPath(), link.Stamp()}; }

  TextureSet& GetTextureSet(const KL_FileLink3& link) override {
    auto it = sets.find(KeyOf(link));
    if (it != sets.end()) return it->second;
    nothing = TextureSet{};
    return nothing;
  }
  TextureSet& GetResourceTextureSet(const KL_FileLink3& link) override { return GetTextureSet(link); }
  AnimatedTextureState& GetEngineFrames(const KL_FileLink3&) override { return noFrames = {}; }
  const MeshRecord& GetMesh(const KL_FileLink3&, uint32_t) override { return mesh; }
  ComPtr<ID3DXEffect> GetEffect(const KL_FileLink3& link) override {
    auto it = effects.find(KeyOf(link));
    return it != effects.end() ? it->second : nullptr;
  }
  RenderTargetPair* GetRenderTarget(const GuidKey&) override { return nullptr; }
  IDirect3DTexture9* GuidTexture(const GuidKey&) const override { return mask.Get(); }
  const FileData* GetFileRecord(const KL_FileLink3&) override { return nullptr; }
  TextureRecord TextureFromRecord(const FileData&) override { return {}; }
  MeshRecord MeshFromRecord(const FileData&, uint32_t) override { return {}; }
  void RestoreDeviceObjects() override {}

  std::map<Key, TextureSet> sets;
  std::map<Key, ComPtr<ID3DXEffect>> effects;
  ComPtr<IDirect3DTexture9> mask;
  TextureSet nothing;
  AnimatedTextureState noFrames;
  MeshRecord mesh;
};

void Cover(KL_FX_Constructor& fx) {
  fx.covered.corners[0].Assign({float(kLeft), float(kTop), 0});
  fx.covered.corners[1].Assign({float(kLeft), float(kBottom), 0});
  fx.covered.corners[2].Assign({float(kRight), float(kTop), 0});
  fx.covered.corners[3].Assign({float(kRight), float(kBottom), 0});
}

std::vector<float> Floats(ID3DXEffect* effect, const char* name, int count) {
  std::vector<float> v(size_t(count), -999.0f);
  EXPECT_EQ(effect->GetFloatArray(name, v.data(), UINT(count)), D3D_OK) << name;
  return v;
}
float FloatOf(ID3DXEffect* effect, const char* name) {
  float v = -999.0f;
  EXPECT_EQ(effect->GetFloat(name, &v), D3D_OK) << name;
  return v;
}
void ExpectFloats(ID3DXEffect* effect, const char* name, const std::vector<float>& want) {
  const std::vector<float> got = Floats(effect, name, int(want.size()));
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << name << "[" << i << "]";
}

// One brush class: how its description is made, the effect it draws with, the images it
// samples, and the values it must leave on its effect after drawing.
struct Brush {
  const char* name;
  const char* effect;  // the contract's source
  std::function<std::unique_ptr<KL_FX_Constructor>()> make;
  bool moves;          // changes from one time to the next
  // The images the description declares beside the mask, by their links.
  std::function<std::vector<const KL_FileLink3*>(const KL_FX_Constructor&)> images;
  std::function<void(ID3DXEffect*, const KL_FX_Constructor&)> check;
};

void PrintTo(const Brush& b, std::ostream* os) { *os << b.name; }

std::vector<Brush> Brushes() {
  return {
      {"fire", "fire",
       [] {
         auto fx = std::make_unique<KL_FireFX>();
         fx->first_color.Assign(0x0020C0FF);
         fx->density.Assign(120);
         fx->density.Recompute();
         fx->brightness.Assign(25);
         fx->brightness.Recompute();
         fx->pattern_stretch.Assign(200);
         fx->pattern_stretch.Recompute();
         return fx;
       },
       true,
       [](const KL_FX_Constructor& d) {
         auto& f = static_cast<const KL_FireFX&>(d);
         return std::vector<const KL_FileLink3*>{&f.pattern_image, &f.noise_image};
       },
       [](ID3DXEffect* e, const KL_FX_Constructor& d) {
         auto& f = static_cast<const KL_FireFX&>(d);
         const FireColours c = f.Colours();
         ExpectFloats(e, "ColorK1", {c.k1[0], c.k1[1], c.k1[2]});
         ExpectFloats(e, "ColorK2", {c.k2[0], c.k2[1], c.k2[2]});
         const FireStrength s = f.Strength(1.0f);
         EXPECT_NEAR(FloatOf(e, "Brightness"), s.brightness, 1e-6f);
         EXPECT_NEAR(FloatOf(e, "Density"), s.density, 1e-6f);
         float c11[2], c12[2], c13[2];
         f.ScrollOffsets(c11, c12, c13);
         ExpectFloats(e, "c11", {c11[0], c11[1]});
         ExpectFloats(e, "c12", {c12[0], c12[1]});
         ExpectFloats(e, "c13", {c13[0], c13[1]});
         ExpectFloats(e, "bg_scale_factor", {1, 1});  // the picture fills the target
         ExpectFloats(e, "PictureSize", {float(kW), float(kH)});
         // The grid's picture pixels through WorldViewProj land on the target's pixels.
         D3DXMATRIX wvp;
         ASSERT_EQ(e->GetMatrix("WorldViewProj", &wvp), D3D_OK);
         D3DXVECTOR4 corner;
         const D3DXVECTOR3 rightBottom(float(kRight), float(kBottom), 0);
         D3DXVec3Transform(&corner, &rightBottom, &wvp);
         EXPECT_NEAR(corner.x / corner.w, 2.0f * kRight / kW - 1, 1e-4f);
         EXPECT_NEAR(corner.y / corner.w, 1 - 2.0f * kBottom / kH, 1e-4f);
       }},
      {"underwater", "underwater",
       [] {
         auto fx = std::make_unique<KL_UnderwaterFX>();
         fx->amplitude.Assign(400);  // 0.05: a bend the 64-pixel picture shows
         fx->amplitude.Recompute();
         return fx;
       },
       true, [](const KL_FX_Constructor&) { return std::vector<const KL_FileLink3*>{}; },
       [](ID3DXEffect* e, const KL_FX_Constructor& d) {
         auto& u = static_cast<const KL_UnderwaterFX&>(d);
         float f[2];
         u.Frequency(kW, kH, f);
         ExpectFloats(e, "frequency", {f[0], f[1]});
         EXPECT_NEAR(FloatOf(e, "amplitude"), 0.05f, 1e-6f);
         EXPECT_NEAR(FloatOf(e, "time"), u.Time() * 0.08f, 1e-5f);
       }},
      {"pattern brush", "pattern_brush",
       [] {
         auto fx = std::make_unique<KL_PatternBrush>();
         fx->pattern_image.Assign({u"tiles.png", 7});
         fx->rotation.Assign(30);
         fx->pattern_scale.Assign(50);
         fx->pattern_scale.Recompute();
         fx->offset_y.Assign(25);
         fx->offset_y.Recompute();
         return fx;
       },
       true,
       [](const KL_FX_Constructor& d) {
         return std::vector<const KL_FileLink3*>{&static_cast<const KL_PatternBrush&>(d).pattern_image};
       },
       [](ID3DXEffect* e, const KL_FX_Constructor& d) {
         auto& p = static_cast<const KL_PatternBrush&>(d);
         float m[4], mix[4];
         p.CoordTransform(kW, kH, m);
         p.MixColour(mix);
         ExpectFloats(e, "coord_transf", {m[0], m[1], m[2], m[3]});
         ExpectFloats(e, "mix_color", {mix[0], mix[1], mix[2], mix[3]});
         ExpectFloats(e, "offset", {0.0f, 0.25f});
         ExpectFloats(e, "scale", {1.0f, 1.0f});
       }},
      {"background copy", "background_copy",
       [] {
         auto fx = std::make_unique<KL_BackgroundCopy>();
         fx->area.extra1.Assign(0);
         fx->area.extra2.Assign(16);
         fx->add_one_x.Assign(1);
         return fx;
       },
       false, [](const KL_FX_Constructor&) { return std::vector<const KL_FileLink3*>{}; },
       [](ID3DXEffect* e, const KL_FX_Constructor&) { ExpectFloats(e, "offset", {1.0f, 0.25f}); }},
      {"waves", "waves",
       [] {
         auto fx = std::make_unique<KL_WavesFX>();
         fx->angle.Assign(90);
         fx->amplitude.Assign(120);  // 0.03
         fx->amplitude.Recompute();
         fx->frequency.Assign(10);   // 0.006: about six waves across
         fx->frequency.Recompute();
         return fx;
       },
       true, [](const KL_FX_Constructor&) { return std::vector<const KL_FileLink3*>{}; },
       [](ID3DXEffect* e, const KL_FX_Constructor& d) {
         auto& w = static_cast<const KL_WavesFX&>(d);
         ExpectFloats(e, "direction", {0.0f, 1.0f});
         ExpectFloats(e, "direction_n", {1.0f, 0.0f});
         EXPECT_NEAR(FloatOf(e, "frequency"), 1.0f / 0.006f, 1e-3f);
         EXPECT_NEAR(FloatOf(e, "amplitude"), 0.03f, 1e-6f);
         EXPECT_NEAR(FloatOf(e, "time"), w.Time() * 0.08f, 1e-5f);
       }},
      {"water", "water",
       [] {
         auto fx = std::make_unique<KL_WaterFX>();
         fx->bump_turn.Assign(60);
         fx->bump_turn.Recompute();
         fx->shadows.Assign(50);
         fx->shadows.Recompute();
         fx->light_height.Assign(10);
         fx->light_height.Recompute();
         fx->color.Assign(0x00E0F0FF);
         return fx;
       },
       true,
       [](const KL_FX_Constructor& d) {
         return std::vector<const KL_FileLink3*>{&static_cast<const KL_WaterFX&>(d).bump_image};
       },
       [](ID3DXEffect* e, const KL_FX_Constructor& d) {
         auto& w = static_cast<const KL_WaterFX&>(d);
         const float* b = w.BumpTransform();
         ExpectFloats(e, "BampTrans", {b[0], b[1], b[2], b[3]});
         const WaterSurface s = w.Surface();
         ExpectFloats(e, "P1", {s.p1[0], s.p1[1], s.p1[2]});
         ExpectFloats(e, "P2", {s.p2[0], s.p2[1], s.p2[2]});
         EXPECT_NEAR(FloatOf(e, "Time"), w.Time() * 2.0f, 1e-5f);
         float d1[2], d2[2], half[3];
         w.Directions(d1, d2);
         w.HalfVector(half);
         ExpectFloats(e, "Direction1", {d1[0], d1[1]});
         ExpectFloats(e, "Direction2", {d2[0], d2[1]});
         ExpectFloats(e, "Vhalf", {half[0], half[1], half[2]});
         EXPECT_NEAR(FloatOf(e, "Shadows"), 0.5f, 1e-6f);
         ExpectFloats(e, "Color", {1.0f, 0xF0 / 255.0f, 0xE0 / 255.0f});
       }},
      {"light", "light",
       [] {
         auto fx = std::make_unique<KL_LightFX>();
         fx->intensity.Assign(100);
         fx->intensity.Recompute();
         return fx;
       },
       true, [](const KL_FX_Constructor&) { return std::vector<const KL_FileLink3*>{}; },
       [](ID3DXEffect* e, const KL_FX_Constructor& d) {
         EXPECT_NEAR(FloatOf(e, "multiplier"), static_cast<const KL_LightFX&>(d).Multiplier(), 1e-6f);
       }},
      {"coloured light", "light_blend5",
       [] {
         auto fx = std::make_unique<KL_LightFX_II>();
         fx->effect_link.Assign({u"light.fxo", 12});
         fx->intensity.Assign(90);
         fx->intensity.Recompute();
         fx->brightness_mode.Assign(3);  // flicker
         fx->blend_mode.Assign(1);       // screen
         fx->color.Assign(0x0040A0FF);
         fx->speed.Assign(40);
         fx->speed.Recompute();
         return fx;
       },
       true, [](const KL_FX_Constructor&) { return std::vector<const KL_FileLink3*>{}; },
       [](ID3DXEffect* e, const KL_FX_Constructor& d) {
         float c[4];
         static_cast<const KL_LightFX_II&>(d).BlendColour(c);
         ExpectFloats(e, "BlendColor", {c[0], c[1], c[2], c[3]});
         D3DXTECHNIQUE_DESC desc{};
         ASSERT_EQ(e->GetTechniqueDesc(e->GetCurrentTechnique(), &desc), D3D_OK);
         EXPECT_STREQ(desc.Name, "Blend_Screen");
       }},
  };
}

class BrushDevice : public ::testing::TestWithParam<Brush> {
 protected:
  void SetUp() override {
    std::string error;
    device_ = TestDevice::Create(kW, kH, &error);
    ASSERT_NE(device_, nullptr) << error;
    view_.SetScreenCamera(&camera_);
    SetEngineContext({&view_, nullptr, nullptr}, device_->device());
    Engine().backBufferWidth = kW;
    Engine().backBufferHeight = kH;
    Engine().resourceManager = &resources_;
    // A picture that shows any bend: colours that change along both axes.
    std::vector<uint32_t> texels;
    for (UINT y = 0; y < kH; ++y)
      for (UINT x = 0; x < kW; ++x) texels.push_back(0xFF000000u | (20 + 3 * x) << 16 | (220 - 3 * y) << 8 | (60 + y));
    picture_ = device_->MakeTexture(kW, kH, D3DFMT_X8R8G8B8, texels);
    ASSERT_NE(picture_, nullptr);
    RestoreScene();
    // Opaque over the covered area, clear elsewhere.
    std::vector<uint32_t> mask;
    for (UINT y = 0; y < kH; ++y)
      for (UINT x = 0; x < kW; ++x)
        mask.push_back(x >= kLeft && x < kRight && y >= kTop && y < kBottom ? 0xFFFFFFFFu : 0x00FFFFFFu);
    resources_.mask = device_->MakeTexture(kW, kH, D3DFMT_A8R8G8B8, mask);
    InstallEffectRuntime();
  }
  void TearDown() override { SetEngineContext({}, nullptr); }

  // The target, the picture and the renderer's device objects, as after a reset.
  void RestoreScene() {
    target_ = device_->MakeTarget(kW, kH, D3DFMT_X8R8G8B8, &surface_);
    ASSERT_NE(surface_, nullptr);
    light_.RestoreDeviceObjects();
    light_.SetPicture(picture_.Get(), kW, kH);
    light_.FitPicture(ScreenQuad::FullViewport(kW, kH));
    light_.SetViewMode(0);
    light_.SetRenderStates();
  }

  ComPtr<ID3DXEffect> Effect(const char* source) {
    const std::vector<uint8_t> bytes = test::CompiledEffectBytes(source);
    ComPtr<ID3DXEffect> effect;
    EXPECT_EQ(D3DXCreateEffect(device_->device(), bytes.data(), UINT(bytes.size()), nullptr, nullptr, 0, nullptr,
                               effect.GetAddressOf(), nullptr),
              D3D_OK)
        << source;
    return effect;
  }

  // Two frames of a 32 x 32 image: a soft bright blob (so any pattern, flame or bump shows)
  // and its negative, 0.1 s each.
  TextureSet Frames() {
    TextureSet set;
    for (int f = 0; f < 2; ++f) {
      std::vector<uint32_t> texels;
      for (UINT y = 0; y < 32; ++y)
        for (UINT x = 0; x < 32; ++x) {
          const float dx = (float(x) - 15.5f) / 16, dy = (float(y) - 20.5f) / 16;
          float v = std::fmax(0.0f, 1.0f - (dx * dx + dy * dy));
          if (f == 1) v = 1 - v;
          const uint32_t g = uint32_t(v * 255);
          texels.push_back(g << 24 | g << 16 | (255 - g) << 8 | g);
        }
      set.textures.push_back(device_->MakeTexture(32, 32, D3DFMT_A8R8G8B8, texels));
    }
    set.delays = {0.1f, 0.1f};
    set.width = set.height = 32;
    return set;
  }

  // Supplies the brush's effect and images (either left out when asked) and makes its
  // run-time object from the description.
  KL_BrushObj* Make(const Brush& brush, KL_FX_Constructor& description, bool effect = true, bool images = true) {
    resources_.effects.clear();
    resources_.sets.clear();
    if (effect) resources_.effects[TestResources::KeyOf(description.effect_link)] = Effect(brush.effect);
    if (images)
      for (const KL_FileLink3* link : brush.images(description)) resources_.sets[TestResources::KeyOf(*link)] = Frames();
    auto* object = static_cast<KL_BrushObj*>(description.CreateRuntimeObject());
    objects_.emplace_back(object);
    return object;
  }

  PixelImage Frame() { return test::DrawSlideFrame(*device_, surface_.Get(), light_, objects_); }

  void Advance(float t) {
    for (auto& o : objects_) o->FrameMove(t);
  }

  // Pixels of `frame` unlike `bare` (by more than `tolerance` per channel), inside and
  // outside where the brush may draw.
  static void Count(const PixelImage& frame, const PixelImage& bare, int tolerance, int* inside, int* outside) {
    for (UINT y = 0; y < kH; ++y)
      for (UINT x = 0; x < kW; ++x)
        if (!Near(frame.Rgb(x, y), bare.Rgb(x, y), tolerance)) ++*(MayChange(x, y) ? inside : outside);
  }

  TestResources resources_;
  std::unique_ptr<TestDevice> device_;
  PictureView view_;
  ScreenCamera camera_;
  ComPtr<IDirect3DTexture9> target_;
  ComPtr<IDirect3DSurface9> surface_;
  ComPtr<IDirect3DTexture9> picture_;
  KL_2D_Light light_;
  std::vector<KL_SafePtr<MRV_RenderObj>> objects_;
};

// After drawing, the values on the compiled effect are those of the class's formulas.
TEST_P(BrushDevice, ValuesOnTheEffectFollowTheFormulas) {
  const Brush& brush = GetParam();
  auto description = brush.make();
  Cover(*description);
  KL_BrushObj* object = Make(brush, *description);
  ASSERT_NE(object->effect(), nullptr);
  for (float t : {0.0f, 0.15f, 0.3f}) Advance(t);
  Frame();
  brush.check(object->effect(), *object->effectObject());
}

// The brush changes the picture inside its area and mask only, and (unless it is still)
// differently from one time to the next. With a background mode the scene is drawn
// off-screen and read back: the rest of the picture must stay as it was, not black.
TEST_P(BrushDevice, ChangesOnlyInsideItsAreaAndMaskAndMovesOverTime) {
  const Brush& brush = GetParam();
  const PixelImage bare = Frame();
  for (int32_t mode : {0, 1}) {
    SCOPED_TRACE(mode ? "over the scene so far" : "over the picture");
    objects_.clear();
    auto description = brush.make();
    Cover(*description);
    description->background_mode.Assign(mode);
    Make(brush, *description);
    // The off-screen pass resamples the scene from a larger texture: a few steps of the
    // gradient. Without it the frame outside is the picture itself, exactly.
    const int tolerance = objects_[0]->NeedsBackground() ? 8 : 0;
    std::vector<PixelImage> frames;
    for (float t : {0.0f, 0.2f, 0.4f}) {
      Advance(t);
      frames.push_back(Frame());
    }
    int inside = 0, outside = 0;
    for (const PixelImage& f : frames) Count(f, bare, tolerance, &inside, &outside);
    EXPECT_EQ(outside, 0);
    EXPECT_GT(inside, 100);
    int moved = 0, ignored = 0;
    Count(frames[2], frames[1], 2, &moved, &ignored);
    if (brush.moves)
      EXPECT_GT(moved, 50);
    else
      EXPECT_EQ(moved, 0);
  }
}

// Without its effect, or without an image it samples, the brush leaves the bare picture.
TEST_P(BrushDevice, WithoutItsEffectOrItsImagesItDrawsNothing) {
  const Brush& brush = GetParam();
  const PixelImage bare = Frame();
  struct Missing {
    bool effect, images;
  } cases[] = {{false, true}, {true, false}};
  for (const Missing& m : cases) {
    if (!m.images && brush.images(*brush.make()).empty()) continue;  // it samples none
    SCOPED_TRACE(m.effect ? "no images" : "no effect");
    objects_.clear();
    auto description = brush.make();
    Cover(*description);
    KL_BrushObj* object = Make(brush, *description, m.effect, m.images);
    EXPECT_EQ(object->effect() != nullptr, m.effect);
    Advance(0.0f);
    Advance(0.2f);
    // Reading the scene resamples it by a few steps; nothing more may change.
    int inside = 0, outside = 0;
    Count(Frame(), bare, object->NeedsBackground() ? 8 : 0, &inside, &outside);
    EXPECT_EQ(inside + outside, 0);
  }
}

// A reset in the middle: the renderer's and the test's default-pool objects go and come
// back; the brush's grid and the resources' textures are managed. The next frame at the
// same time is the same frame.
TEST_P(BrushDevice, DrawsTheSameAfterADeviceReset) {
  const Brush& brush = GetParam();
  auto description = brush.make();
  Cover(*description);
  Make(brush, *description);
  Advance(0.0f);
  Advance(0.2f);
  const PixelImage before = Frame();
  // The release pass of the renderer and of the document's resources (its effects lose
  // their device objects), the reset, the restore pass.
  light_.InvalidateDeviceObjects();
  surface_.Reset();
  target_.Reset();
  for (auto& [key, effect] : resources_.effects) {
    ReleaseEffectDeviceReferences(effect.Get(), device_->device());
    effect->OnLostDevice();
  }
  ASSERT_EQ(device_->Reset(), D3D_OK);
  for (auto& [key, effect] : resources_.effects) effect->OnResetDevice();
  RestoreScene();
  const PixelImage after = Frame();
  int inside = 0, outside = 0;
  Count(after, before, 0, &inside, &outside);
  EXPECT_EQ(inside + outside, 0);
}

// Once its first frames have made what it draws with, a frame of the brush (its values, its
// textures, its draw, and the scene read back for it in the second mode) allocates nothing.
TEST_P(BrushDevice, SteadyStateFramesDoNotAllocate) {
  const Brush& brush = GetParam();
  for (int32_t mode : {0, 1}) {
    SCOPED_TRACE(mode ? "over the scene so far" : "over the picture");
    objects_.clear();
    auto description = brush.make();
    Cover(*description);
    description->background_mode.Assign(mode);
    Make(brush, *description);
    float t = 0;
    for (int i = 0; i < 10; ++i) {
      Advance(t += 0.03f);
      ASSERT_TRUE(test::DrawSlide(device_->device(), surface_.Get(), light_, objects_));
    }
    long allocations = 0;
    {
      test::AllocationCounter counting;
      for (int i = 0; i < 60; ++i) {
        Advance(t += 0.03f);
        test::DrawSlide(device_->device(), surface_.Get(), light_, objects_);
      }
      allocations = counting.Count();
    }
    EXPECT_EQ(allocations, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Classes, BrushDevice, ::testing::ValuesIn(Brushes()),
                         [](const ::testing::TestParamInfo<Brush>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c; ++c)
                             if (*c != ' ') name += *c;
                           return name;
                         });

}  // namespace
}  // namespace zv
