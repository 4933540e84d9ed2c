// The compiled effects of the move, waterfall and generator objects, drawn with the real
// D3DX under Wine: they draw what the values their objects set ask for (the contract
// tests of tests/content check their techniques and parameters).
#include <d3dx9.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "compiled_effects.h"
#include "effects/core/move_waterfall.h"
#include "support/device_test.h"
#include "support/effect_draw_target.h"
#include "support/wine_paths.h"

namespace zv::test {
namespace {

// A quad over the whole target in screen space with a vertex colour and texture coordinates.
struct Vertex {
  float x, y, z, rhw;
  D3DCOLOR color;
  float u, v;
  static constexpr DWORD kFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
};

class FxEffects : public DeviceTest {
 protected:
  static constexpr UINT kSize = 32;

  // The compiled effect of content/effects/<name>.fx, as the contract table places it.
  ComPtr<ID3DXEffect> Load(const std::string& name) {
    const std::vector<uint8_t> bytes = CompiledEffectBytes(name);
    EXPECT_FALSE(bytes.empty()) << name;
    if (bytes.empty()) return nullptr;
    ComPtr<ID3DXEffect> effect;
    ComPtr<ID3DXBuffer> errors;
    EXPECT_EQ(D3DXCreateEffect(device_->device(), bytes.data(), UINT(bytes.size()), nullptr, nullptr, 0, nullptr,
                               effect.GetAddressOf(), errors.GetAddressOf()),
              D3D_OK)
        << name;
    return effect;
  }

  // Columns left of the middle red, the others blue, all opaque; or one colour.
  ComPtr<IDirect3DTexture9> Texture(uint32_t left, uint32_t right) {
    return TextureOf([&](UINT x, UINT) { return x < kSize / 2 ? left : right; });
  }

  // A kSize x kSize texture whose texel (x, y) is texel(x, y).
  ComPtr<IDirect3DTexture9> TextureOf(const std::function<uint32_t(UINT, UINT)>& texel) {
    std::vector<uint32_t> texels;
    for (UINT y = 0; y < kSize; ++y)
      for (UINT x = 0; x < kSize; ++x) texels.push_back(texel(x, y));
    ComPtr<IDirect3DTexture9> texture = device_->MakeTexture(kSize, kSize, D3DFMT_A8R8G8B8, texels);
    EXPECT_NE(texture, nullptr);
    return texture;
  }

  // Clears a new target to `clear`, runs the technique's passes over the whole target.
  PixelImage Draw(ID3DXEffect* effect, const char* technique, D3DCOLOR clear, D3DCOLOR vertexColor = 0xFFFFFFFF) {
    ComPtr<IDirect3DSurface9> surface;
    ComPtr<IDirect3DTexture9> target = device_->MakeTarget(kSize, kSize, D3DFMT_A8R8G8B8, &surface);
    IDirect3DDevice9* dev = device_->device();
    EXPECT_EQ(dev->Clear(0, nullptr, D3DCLEAR_TARGET, clear, 1.0f, 0), D3D_OK);
    EXPECT_EQ(effect->SetTechnique(technique), D3D_OK) << technique;
    const float s = float(kSize) - 0.5f;
    const Vertex quad[4] = {{-0.5f, -0.5f, 0, 1, vertexColor, 0, 0}, {s, -0.5f, 0, 1, vertexColor, 1, 0},
                            {-0.5f, s, 0, 1, vertexColor, 0, 1}, {s, s, 0, 1, vertexColor, 1, 1}};
    EXPECT_EQ(dev->BeginScene(), D3D_OK);
    dev->SetFVF(Vertex::kFvf);
    UINT passes = 0;
    EXPECT_EQ(effect->Begin(&passes, 0), D3D_OK);
    for (UINT p = 0; p < passes; ++p) {
      effect->BeginPass(p);
      EXPECT_EQ(dev->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex)), D3D_OK);
      effect->EndPass();
    }
    effect->End();
    EXPECT_EQ(dev->EndScene(), D3D_OK);
    return device_->Read(surface.Get());
  }

  static int Channel(uint32_t argb, int shift) { return int((argb >> shift) & 0xFF); }
  static void ExpectColor(uint32_t argb, int r, int g, int b, int tolerance, const char* what) {
    EXPECT_NEAR(Channel(argb, 16), r, tolerance) << what << " red of " << std::hex << argb;
    EXPECT_NEAR(Channel(argb, 8), g, tolerance) << what << " green of " << std::hex << argb;
    EXPECT_NEAR(Channel(argb, 0), b, tolerance) << what << " blue of " << std::hex << argb;
  }
};

// The move object looks its effect up by the number the contract table gives it (the
// contract tests check that effect's techniques and parameters).
TEST(FxEffectNumbers, TheMoveObjectUsesTheNumberOfItsContract) {
  ASSERT_NE(FindContract("move"), nullptr);
  EXPECT_EQ(FindContract("move")->number, kMoveFXEffectNumber);
}

constexpr uint32_t kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu, kGreen = 0xFF00FF00u, kWhite = 0xFFFFFFFFu;

// Backward motion with amplitude 0.25 along angle 0 shifts the sampling a quarter to the
// right: the blue half appears a quarter of the width earlier.
TEST_F(FxEffects, MoveShiftsTheSceneByTheObjectsDirection) {
  KL_MoveFX move;
  move.motion_mode.Set(1);
  move.amount.Set(1250);  // 0.25
  move.Advance(0.1f);
  ComPtr<ID3DXEffect> effect = Load("move");
  ASSERT_NE(effect, nullptr);
  ASSERT_EQ(effect->SetFloatArray("Direction", move.Offset(), 2), D3D_OK);
  float back[2] = {};
  ASSERT_EQ(effect->GetFloatArray("Direction", back, 2), D3D_OK);
  EXPECT_NEAR(back[0], 0.25f, 1e-6f);
  EXPECT_NEAR(back[1], 0.0f, 1e-6f);
  ComPtr<IDirect3DTexture9> scene = Texture(kRed, kBlue), mask = Texture(kWhite, kWhite);
  effect->SetTexture("Background", scene.Get());
  effect->SetTexture("Mask", mask.Get());
  for (const char* technique : {"Main", "MainFX"}) {
    SCOPED_TRACE(technique);
    const PixelImage image = Draw(effect.Get(), technique, kGreen);
    ExpectColor(image.At(2, 5), 255, 0, 0, 2, "x 2");
    ExpectColor(image.At(12, 5), 0, 0, 255, 2, "x 12");  // red without the shift
    ExpectColor(image.At(28, 5), 0, 0, 255, 2, "x 28");
  }
  // A mask that lets nothing through leaves the picture as it was.
  ComPtr<IDirect3DTexture9> closed = Texture(0x00FFFFFFu, 0x00FFFFFFu);
  effect->SetTexture("Mask", closed.Get());
  const PixelImage image = Draw(effect.Get(), "Main", kGreen);
  ExpectColor(image.At(12, 5), 0, 255, 0, 1, "closed mask");
}

// One layer a quarter through its cycle, flowing left: slid a quarter, at half opacity.
TEST_F(FxEffects, WaterfallLayerSlidesAndBlendsAsTheObjectSays) {
  KL_WaterfallFX fall;
  fall.layer_count.Set(1);
  fall.amount.Set(250);  // one width per cycle
  fall.angle.Set(180);
  fall.speed.Set(50);    // speed 1
  fall.PrepareLayers();
  fall.Advance(0.125f);
  fall.Advance(0.25f);
  ASSERT_EQ(fall.Layers().size(), 1u);
  const WaterfallLayer layer = fall.Layers()[0];
  ASSERT_NEAR(layer.shift_x, 0.25f, 1e-5f);
  ASSERT_NEAR(layer.translucency, 0.5f, 1e-5f);

  ComPtr<ID3DXEffect> effect = Load("waterfall");
  ASSERT_NE(effect, nullptr);
  ComPtr<IDirect3DTexture9> scene = Texture(kRed, kBlue), mask = Texture(kWhite, kWhite);
  effect->SetTexture("Background", scene.Get());
  effect->SetTexture("Mask", mask.Get());
  float base[3];
  fall.BaseColor(base);
  effect->SetFloatArray("base_color", base, 3);
  effect->SetFloat("treshold", fall.threshold.Result());  // 1: the scene itself
  const float shift[2] = {layer.shift_x, layer.shift_y};
  effect->SetFloatArray("shift", shift, 2);
  effect->SetFloat("transluency", layer.translucency);
  PixelImage image = Draw(effect.Get(), "ColorWaves", kGreen);
  ExpectColor(image.At(2, 5), 128, 128, 0, 2, "red half over green");
  ExpectColor(image.At(12, 5), 0, 128, 128, 2, "slid blue half over green");

  // A threshold of 0 gives the base colour alone.
  effect->SetFloat("treshold", 0.0f);
  const float white[3] = {1, 1, 1};
  effect->SetFloatArray("base_color", white, 3);
  image = Draw(effect.Get(), "ColorWaves", kGreen);
  ExpectColor(image.At(12, 5), 128, 255, 128, 2, "base colour over green");

  // The noise pass without amplitude is the scene unbent, wherever the map points.
  ComPtr<IDirect3DTexture9> noise = Texture(0xFF204080u, 0xFFE0C010u);
  effect->SetTexture("NoiseMap", noise.Get());
  effect->SetFloat("noise_amplitude", 0.0f);
  image = Draw(effect.Get(), "Noise", kGreen);
  ExpectColor(image.At(12, 5), 255, 0, 0, 2, "unbent");
  ExpectColor(image.At(20, 5), 0, 0, 255, 2, "unbent");
  // With amplitude the map's red bends u: (0x20/255 - 0.5) x 0.5 = -0.19 on the left half,
  // (0xE0/255 - 0.5) x 0.5 = +0.19 on the right: each half samples further out on its side.
  effect->SetFloat("noise_amplitude", 0.5f);
  image = Draw(effect.Get(), "Noise", kGreen);
  ExpectColor(image.At(2, 5), 255, 0, 0, 2, "left");
  ExpectColor(image.At(28, 5), 0, 0, 255, 2, "right");
}

TEST_F(FxEffects, GeneratorPassesAndComposites) {
  ComPtr<ID3DXEffect> effect = Load("generator");
  ASSERT_NE(effect, nullptr);
  ComPtr<IDirect3DTexture9> white = Texture(kWhite, kWhite);
  // Particles into a cleared target: sprite x vertex colour, premultiplied.
  effect->SetTexture("Texture1", white.Get());
  for (const char* technique : {"BlendMask", "JoinMask"}) {
    const PixelImage image = Draw(effect.Get(), technique, 0, 0x80FF8000u);
    ExpectColor(image.At(5, 5), 128, 64, 0, 2, technique);
    EXPECT_NEAR(Channel(image.At(5, 5), 24), 128, 2) << technique;
  }
  // A half-covered target (premultiplied red at alpha 0.5) over a blue scene.
  ComPtr<IDirect3DTexture9> target = Texture(0x80800000u, 0x00000000u);
  effect->SetTexture("Texture1", target.Get());
  PixelImage image = Draw(effect.Get(), "CommonTex", kBlue);
  ExpectColor(image.At(5, 5), 128, 0, 127, 2, "over");
  ExpectColor(image.At(25, 5), 0, 0, 255, 1, "uncovered");
  image = Draw(effect.Get(), "Blend_SumTex", kBlue);
  ExpectColor(image.At(5, 5), 128, 0, 255, 2, "sum");
  // The same particles left in a target cleared to transparent white hold P + (1 - a): the
  // composites take the white back out, and the uncovered part leaves the scene alone.
  const D3DXVECTOR4 white_clear(1, 1, 1, 0), no_clear(0, 0, 0, 0);
  ComPtr<IDirect3DTexture9> joined = Texture(0x80FF7F7Fu, 0x00FFFFFFu);
  effect->SetTexture("Texture1", joined.Get());
  effect->SetVector("TargetClear", &white_clear);
  image = Draw(effect.Get(), "CommonTex", kBlue);
  ExpectColor(image.At(5, 5), 128, 0, 127, 2, "over, white clear");
  ExpectColor(image.At(25, 5), 0, 0, 255, 1, "uncovered, white clear");
  image = Draw(effect.Get(), "Blend_SumTex", kBlue);
  ExpectColor(image.At(5, 5), 128, 0, 255, 2, "sum, white clear");
  ExpectColor(image.At(25, 5), 0, 0, 255, 1, "sum uncovered, white clear");
  effect->SetVector("TargetClear", &no_clear);
  // Screen and colour dodge of a grey scene with grey particles.
  ComPtr<IDirect3DTexture9> scene = Texture(0xFF808080u, 0xFF808080u), particles = Texture(0xFF808080u, 0);
  effect->SetTexture("Texture1", scene.Get());
  effect->SetTexture("Texture2", particles.Get());
  image = Draw(effect.Get(), "Blend_ScreenTex", kGreen);
  ExpectColor(image.At(5, 5), 192, 192, 192, 2, "screen");
  ExpectColor(image.At(25, 5), 128, 128, 128, 2, "screen, no particles");
  image = Draw(effect.Get(), "Blend_ColorDodgeTex", kGreen);
  ExpectColor(image.At(5, 5), 255, 255, 255, 2, "dodge");
  ExpectColor(image.At(25, 5), 128, 128, 128, 2, "dodge, no particles");
  // Transparent white where no particle is: still no change to the scene.
  ComPtr<IDirect3DTexture9> white_target = Texture(0xFFFFFFFFu, 0x00FFFFFFu);
  effect->SetTexture("Texture2", white_target.Get());
  effect->SetVector("TargetClear", &white_clear);
  for (const char* technique : {"Blend_ScreenTex", "Blend_ColorDodgeTex"}) {
    image = Draw(effect.Get(), technique, kGreen);
    ExpectColor(image.At(25, 5), 128, 128, 128, 2, technique);
    ExpectColor(image.At(5, 5), 255, 255, 255, 2, technique);
  }
}

// The drawing interface over the real effect, its draws run on the test's full quad.
class QuadFxTarget final : public EffectDrawTarget {
 public:
  QuadFxTarget(ID3DXEffect* effect, std::function<void()> draw) : EffectDrawTarget(effect, 800, 400), draw_(std::move(draw)) {}
  void DrawPictureQuad() override {
    ++picture_draws;
    draw_();
  }
  void DrawGrid() override {
    ++grid_draws;
    draw_();
  }
  int picture_draws = 0, grid_draws = 0;

 private:
  std::function<void()> draw_;
};

float Get(ID3DXEffect* effect, const char* name) {
  float v = -1;
  EXPECT_EQ(effect->GetFloat(name, &v), D3D_OK) << name;
  return v;
}

std::vector<float> GetArray(ID3DXEffect* effect, const char* name, UINT n) {
  std::vector<float> v(n, -1.0f);
  EXPECT_EQ(effect->GetFloatArray(name, v.data(), n), D3D_OK) << name;
  return v;
}

// After Render the effect holds what the object computed.
TEST_F(FxEffects, RenderLeavesTheObjectsValuesOnTheEffect) {
  ComPtr<ID3DXEffect> move_effect = Load("move");
  ASSERT_NE(move_effect, nullptr);
  KL_MoveFX move;  // forward 0.01 along angle 90 (up), scale value 100 (s = 2)
  move.angle.Set(90);
  move.scale.Set(100);
  move.Advance(0.1f);
  QuadFxTarget move_target(move_effect.Get(), [] {});
  move.Render(move_target);
  const std::vector<float> direction = GetArray(move_effect.Get(), "Direction", 2);
  EXPECT_NEAR(direction[0], 0.0f, 1e-7f);
  EXPECT_NEAR(direction[1], 0.01f, 1e-7f);  // -v x dy x e with dy = -1
  EXPECT_EQ(GetArray(move_effect.Get(), "Scale", 2), (std::vector<float>{1.0f, 0.5f}));  // (800 / 400 / 2, 1 / 2)
  EXPECT_EQ(move_target.picture_draws, 1);

  ComPtr<ID3DXEffect> fall_effect = Load("waterfall");
  ASSERT_NE(fall_effect, nullptr);
  KL_WaterfallFX fall;
  fall.layer_count.Set(2);
  fall.amount.Set(250);
  fall.angle.Set(270);  // downwards
  fall.opacity.Set(20);  // 0.8
  fall.threshold.Set(250);  // 0.75
  fall.noise_amplitude.Set(300);  // 0.03
  fall.base_color.Set(0x00FF0000);  // blue
  fall.speed.Set(50);
  fall.PrepareLayers();
  fall.Advance(0.1f);
  fall.Advance(0.2f);
  QuadFxTarget fall_target(fall_effect.Get(), [] {});
  fall.Render(fall_target);
  EXPECT_EQ(fall_target.grid_draws, 3);  // noise, then two layers
  EXPECT_EQ(fall_target.picture_draws, 0);
  // The values of the last layer drawn: phase 0.2 + 0.5, so shift (0, -0.7) and
  // translucency (1 - |1.4 - 1|) x 0.8.
  const std::vector<float> shift = GetArray(fall_effect.Get(), "shift", 2);
  EXPECT_NEAR(shift[0], 0.0f, 1e-6f);
  EXPECT_NEAR(shift[1], -0.7f, 1e-6f);
  EXPECT_NEAR(Get(fall_effect.Get(), "transluency"), 0.48f, 1e-6f);
  EXPECT_NEAR(Get(fall_effect.Get(), "treshold"), 0.75f, 1e-6f);
  EXPECT_NEAR(Get(fall_effect.Get(), "noise_amplitude"), 0.03f, 1e-7f);
  const std::vector<float> noise = GetArray(fall_effect.Get(), "noise_shift", 2);
  EXPECT_NEAR(noise[1], -0.1f * 0.2f, 1e-7f);
  EXPECT_EQ(GetArray(fall_effect.Get(), "bump_scale", 2), (std::vector<float>{2.0f, 1.0f}));
  EXPECT_EQ(GetArray(fall_effect.Get(), "base_color", 3), (std::vector<float>{0.0f, 0.0f, 1.0f}));
}

// Drawn only over its grid, the waterfall changes pixels only there, and the change moves
// with time.
TEST_F(FxEffects, WaterfallChangesItsGridOnlyAndChangesOverTime) {
  ComPtr<ID3DXEffect> effect = Load("waterfall");
  ASSERT_NE(effect, nullptr);
  // A scene of vertical stripes, 4 texels wide, flowing right.
  ComPtr<IDirect3DTexture9> scene = TextureOf([](UINT x, UINT) { return (x / 4) % 2 ? 0xFFFFFFFFu : 0xFF000000u; });
  ASSERT_NE(scene, nullptr);
  ComPtr<IDirect3DTexture9> mask = Texture(kWhite, kWhite);

  KL_WaterfallFX fall;
  fall.layer_count.Set(2);
  fall.amount.Set(25);  // 0.1 of the width per cycle
  fall.angle.Set(180);
  fall.speed.Set(50);
  fall.PrepareLayers();

  // The grid: the middle of the target, x and y from 8 to 24.
  IDirect3DDevice9* dev = device_->device();
  auto grid = [dev] {
    const Vertex quad[4] = {{7.5f, 7.5f, 0, 1, 0xFFFFFFFF, 0.25f, 0.25f}, {23.5f, 7.5f, 0, 1, 0xFFFFFFFF, 0.75f, 0.25f},
                            {7.5f, 23.5f, 0, 1, 0xFFFFFFFF, 0.25f, 0.75f}, {23.5f, 23.5f, 0, 1, 0xFFFFFFFF, 0.75f, 0.75f}};
    dev->SetFVF(Vertex::kFvf);
    dev->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex));
  };
  // Runs the object's passes as the renderer would: Begin, each pass, End around a draw.
  class PassTarget final : public EffectDrawTarget {
   public:
    PassTarget(ID3DXEffect* effect, std::function<void()> draw) : EffectDrawTarget(effect, kSize, kSize), draw_(std::move(draw)) {}
    void DrawGrid() override {
      UINT passes = 0;
      effect()->Begin(&passes, 0);
      for (UINT p = 0; p < passes; ++p) {
        effect()->BeginPass(p);
        draw_();
        effect()->EndPass();
      }
      effect()->End();
    }

   private:
    std::function<void()> draw_;
  };

  auto frame = [&](float t) {
    fall.Advance(t);
    ComPtr<IDirect3DSurface9> surface;
    ComPtr<IDirect3DTexture9> target = device_->MakeTarget(kSize, kSize, D3DFMT_A8R8G8B8, &surface);
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF336699u, 1.0f, 0);
    PassTarget fx_target(effect.Get(), grid);
    fx_target.SetBackground(scene.Get());
    fx_target.SetImage("Mask", mask.Get());
    dev->BeginScene();
    fall.Render(fx_target);
    dev->EndScene();
    return device_->Read(surface.Get());
  };
  const PixelImage first = frame(0.1f);
  const PixelImage second = frame(0.3f);
  int changed_inside = 0;
  for (UINT y = 0; y < kSize; ++y) {
    for (UINT x = 0; x < kSize; ++x) {
      const bool inside = x >= 8 && x < 24 && y >= 8 && y < 24;
      if (!inside) {
        ASSERT_EQ(first.At(x, y) & 0xFFFFFF, 0x336699u) << x << "," << y;
        ASSERT_EQ(second.At(x, y) & 0xFFFFFF, 0x336699u) << x << "," << y;
      } else {
        ASSERT_NE(first.At(x, y) & 0xFFFFFF, 0x336699u) << x << "," << y;
        changed_inside += first.At(x, y) != second.At(x, y);
      }
    }
  }
  EXPECT_GT(changed_inside, 16 * 16 / 4);
}

}  // namespace
}  // namespace zv::test
