// The shader brushes' compiled effects drawn with the real D3DX under Wine, their values
// set as the objects compute them: each draws what its values ask for, and shows nothing
// where the mask lets nothing through.
#include <d3dx9.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "compiled_effects.h"
#include "effects/core/background_copy.h"
#include "effects/core/fire_fx.h"
#include "effects/core/light_fx.h"
#include "effects/core/pattern_brush.h"
#include "effects/core/underwater_fx.h"
#include "effects/core/water_fx.h"
#include "effects/core/waves_fx.h"
#include "support/device_test.h"

namespace zv::test {
namespace {

constexpr uint32_t kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu, kGreen = 0xFF00FF00u, kWhite = 0xFFFFFFFFu;
constexpr uint32_t kClosed = 0x00FFFFFFu;  // a mask texel that lets nothing through

int Channel(uint32_t argb, int shift) { return int((argb >> shift) & 0xFF); }

void ExpectColor(uint32_t argb, int r, int g, int b, int tolerance, const std::string& what) {
  EXPECT_NEAR(Channel(argb, 16), r, tolerance) << what << ": red of " << std::hex << argb;
  EXPECT_NEAR(Channel(argb, 8), g, tolerance) << what << ": green of " << std::hex << argb;
  EXPECT_NEAR(Channel(argb, 0), b, tolerance) << what << ": blue of " << std::hex << argb;
}

class BrushEffects : public DeviceTest {
 protected:
  static constexpr UINT kSize = 32;

  ComPtr<ID3DXEffect> Load(const std::string& name) {
    const std::vector<uint8_t> bytes = CompiledEffectBytes(name);
    EXPECT_FALSE(bytes.empty()) << name;
    ComPtr<ID3DXEffect> effect;
    if (bytes.empty()) return effect;
    EXPECT_EQ(D3DXCreateEffect(dev(), bytes.data(), UINT(bytes.size()), nullptr, nullptr, 0, nullptr,
                               effect.GetAddressOf(), nullptr),
              D3D_OK)
        << name;
    return effect;
  }

  ComPtr<IDirect3DTexture9> TextureOf(const std::function<uint32_t(UINT, UINT)>& texel) {
    std::vector<uint32_t> texels;
    for (UINT y = 0; y < kSize; ++y)
      for (UINT x = 0; x < kSize; ++x) texels.push_back(texel(x, y));
    return device_->MakeTexture(kSize, kSize, D3DFMT_A8R8G8B8, texels);
  }
  ComPtr<IDirect3DTexture9> Halves(uint32_t left, uint32_t right) {
    return TextureOf([&](UINT x, UINT) { return x < kSize / 2 ? left : right; });
  }
  ComPtr<IDirect3DTexture9> Plain(uint32_t colour) { return Halves(colour, colour); }

  // Clears a new target to `clear` and runs the technique over the whole target: a
  // screen-space quad for the fixed-function vertex stage, or with `clipSpace` a quad in
  // clip coordinates (the fire's vertex shader moves it by "WorldViewProj"), texture
  // coordinates 0..1 either way.
  PixelImage Draw(ID3DXEffect* effect, const char* technique, uint32_t clear, bool clipSpace = false) {
    ComPtr<IDirect3DSurface9> surface;
    ComPtr<IDirect3DTexture9> target = device_->MakeTarget(kSize, kSize, D3DFMT_A8R8G8B8, &surface);
    EXPECT_EQ(dev()->Clear(0, nullptr, D3DCLEAR_TARGET, clear, 1.0f, 0), D3D_OK);
    EXPECT_EQ(effect->SetTechnique(technique), D3D_OK) << technique;
    struct Screen {
      float x, y, z, rhw, u, v;
    };
    struct Clip {
      float x, y, z, u, v;
    };
    const float s = float(kSize) - 0.5f;
    const Screen screen[4] = {{-0.5f, -0.5f, 0, 1, 0, 0}, {s, -0.5f, 0, 1, 1, 0}, {-0.5f, s, 0, 1, 0, 1},
                              {s, s, 0, 1, 1, 1}};
    const Clip clip[4] = {{-1, 1, 0.5f, 0, 0}, {1, 1, 0.5f, 1, 0}, {-1, -1, 0.5f, 0, 1}, {1, -1, 0.5f, 1, 1}};
    EXPECT_EQ(dev()->BeginScene(), D3D_OK);
    dev()->SetFVF(clipSpace ? D3DFVF_XYZ | D3DFVF_TEX1 : D3DFVF_XYZRHW | D3DFVF_TEX1);
    UINT passes = 0;
    EXPECT_EQ(effect->Begin(&passes, 0), D3D_OK);
    for (UINT p = 0; p < passes; ++p) {
      effect->BeginPass(p);
      if (clipSpace)
        dev()->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, clip, sizeof(Clip));
      else
        dev()->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, screen, sizeof(Screen));
      effect->EndPass();
    }
    effect->End();
    EXPECT_EQ(dev()->EndScene(), D3D_OK);
    return device_->Read(surface.Get());
  }

  // Every pixel of `image` equals `colour` (alpha aside).
  static void ExpectAll(const PixelImage& image, uint32_t colour, const std::string& what) {
    size_t differ = 0;
    for (uint32_t p : image.pixels) differ += (p & 0xFFFFFF) != (colour & 0xFFFFFF);
    EXPECT_EQ(differ, 0u) << what;
  }
};

// The light brightens the scene by its multiplier where the mask lets it.
TEST_F(BrushEffects, LightAddsItsMultipleOfTheScene) {
  ComPtr<ID3DXEffect> effect = Load("light");
  ASSERT_NE(effect, nullptr);
  KL_LightFX light;
  light.intensity.Set(100);  // 1.0 × pulse 0.5 at time 0
  ASSERT_EQ(effect->SetFloat("multiplier", light.Multiplier()), D3D_OK);
  float back = 0;
  ASSERT_EQ(effect->GetFloat("multiplier", &back), D3D_OK);
  EXPECT_FLOAT_EQ(back, 0.5f);
  auto scene = Plain(0xFF406080u), open = Plain(kWhite), closed = Plain(kClosed);
  effect->SetTexture("Background", scene.Get());
  effect->SetTexture("Mask", open.Get());
  for (const char* technique : {"Main", "MainFX"})
    ExpectColor(Draw(effect.Get(), technique, kGreen).At(5, 5), 0x60, 0x90, 0xC0, 2, technique);
  effect->SetTexture("Mask", closed.Get());
  ExpectAll(Draw(effect.Get(), "Main", kGreen), kGreen, "closed mask");
}

// The copy moves the content right by its offset; one whole unit more mirrors it.
TEST_F(BrushEffects, BackgroundCopyShiftsAndMirrors) {
  ComPtr<ID3DXEffect> effect = Load("background_copy");
  ASSERT_NE(effect, nullptr);
  auto scene = Halves(kRed, kBlue), open = Plain(kWhite);
  effect->SetTexture("Background", scene.Get());
  effect->SetTexture("Mask", open.Get());
  KL_BackgroundCopy copy;
  copy.area.extra1.Set(8);  // a quarter of the 32-pixel picture
  float offset[2];
  copy.Offset(32, 32, offset);
  ASSERT_EQ(effect->SetFloatArray("offset", offset, 2), D3D_OK);
  PixelImage image = Draw(effect.Get(), "Main", kGreen);
  ExpectColor(image.At(20, 5), 255, 0, 0, 2, "red moved right");
  ExpectColor(image.At(28, 5), 0, 0, 255, 2, "blue beyond");
  copy.add_one_x.Set(1);
  copy.area.extra1.Set(0);
  copy.Offset(32, 32, offset);
  effect->SetFloatArray("offset", offset, 2);
  image = Draw(effect.Get(), "MainFX", kGreen);
  ExpectColor(image.At(4, 5), 0, 0, 255, 2, "mirrored: blue on the left");
  ExpectColor(image.At(28, 5), 255, 0, 0, 2, "mirrored: red on the right");
  auto closed = Plain(kClosed);
  effect->SetTexture("Mask", closed.Get());
  ExpectAll(Draw(effect.Get(), "Main", kGreen), kGreen, "closed mask");
}

// The pattern tiled as its transform says, tinted and faded by "mix_color".
TEST_F(BrushEffects, PatternTilesByItsTransform) {
  ComPtr<ID3DXEffect> effect = Load("pattern_brush");
  ASSERT_NE(effect, nullptr);
  auto pattern = Halves(kRed, kBlue), open = Plain(kWhite);
  effect->SetTexture("Pattern", pattern.Get());
  effect->SetTexture("Mask", open.Get());
  KL_PatternBrush brush;
  brush.SetFrames({1, {}, 1.0f, 16, 16});  // a 16-pixel tile on the 32-pixel picture: two across
  float m[4], mix[4];
  brush.CoordTransform(32, 32, m);
  brush.MixColour(mix);
  const float scale[2] = {1, 1};
  effect->SetFloatArray("coord_transf", m, 4);
  effect->SetFloatArray("mix_color", mix, 4);
  effect->SetFloatArray("scale", scale, 2);
  PixelImage image = Draw(effect.Get(), "Main", kGreen);
  ExpectColor(image.At(4, 5), 255, 0, 0, 2, "first tile, left");
  ExpectColor(image.At(12, 5), 0, 0, 255, 2, "first tile, right");
  ExpectColor(image.At(20, 5), 255, 0, 0, 2, "second tile, left");
  // Mirrored along u: the first tile starts blue.
  brush.mirror_horizontal.Set(1);
  brush.CoordTransform(32, 32, m);
  effect->SetFloatArray("coord_transf", m, 4);
  image = Draw(effect.Get(), "MainFX", kGreen);
  ExpectColor(image.At(4, 5), 0, 0, 255, 2, "mirrored");
  // Half faded by the time line: half over the green.
  const float half[4] = {1, 1, 1, 0.5f};
  effect->SetFloatArray("mix_color", half, 4);
  image = Draw(effect.Get(), "Main", kGreen);
  ExpectColor(image.At(12, 5), 128, 127, 0, 3, "half faded");
}

// Each blend of the coloured light at full strength over a scene of (0.5, 0.25, 0.75), and
// at half strength half way from the scene; both blend effects alike.
TEST_F(BrushEffects, LightBlendsFollowTheirFormulas) {
  struct Blend {
    const char* technique;
    int r, g, b;  // the light (0.5, 0.5, 0.25) blended at full strength
  } blends[] = {
      {"Blend_Normal", 128, 128, 64},
      {"Blend_Screen", 191, 159, 207},      // 1 - (1 - s)(1 - c)
      {"Blend_ColorDodge", 255, 128, 255},  // s / (1 - c), saturated
      {"Linear_Dodge", 255, 191, 255},      // s + c, saturated
      {"Blend_Sum", 255, 191, 255},         // s + c × strength
  };
  for (const char* source : {"light_blend5", "light_blend4"}) {
    SCOPED_TRACE(source);
    ComPtr<ID3DXEffect> effect = Load(source);
    ASSERT_NE(effect, nullptr);
    constexpr uint32_t kScene = 0xFF8040BFu;
    auto scene = Plain(kScene), open = Plain(kWhite), closed = Plain(kClosed);
    effect->SetTexture("Background", scene.Get());
    effect->SetTexture("Mask", open.Get());
    for (const Blend& b : blends) {
      if (effect->GetTechniqueByName(b.technique) == nullptr) {
        EXPECT_STREQ(b.technique, "Linear_Dodge") << "only the older effect lacks it";
        continue;
      }
      const float full[4] = {0.5f, 0.5f, 0.25f, 1.0f};
      effect->SetFloatArray("BlendColor", full, 4);
      ExpectColor(Draw(effect.Get(), b.technique, kScene).At(5, 5), b.r, b.g, b.b, 2, b.technique);
      const float none[4] = {0.5f, 0.5f, 0.25f, 0.0f};
      effect->SetFloatArray("BlendColor", none, 4);
      ExpectColor(Draw(effect.Get(), b.technique, kScene).At(5, 5), 0x80, 0x40, 0xBF, 2,
                  std::string(b.technique) + " at no strength");
      effect->SetTexture("Mask", closed.Get());
      effect->SetFloatArray("BlendColor", full, 4);
      ExpectAll(Draw(effect.Get(), b.technique, kGreen), kGreen, std::string(b.technique) + " closed mask");
      effect->SetTexture("Mask", open.Get());
    }
  }
}

// A flat pattern and mid-grey noise: the heat is (1 + Density) × (2.6 × 0.5 - 0.3),
// coloured ColorK1 + ColorK2 × heat², added at heat × Brightness × 4.5 over the scene dimmed
// by half that.
TEST_F(BrushEffects, FireGlowsAsItsValuesSay) {
  ComPtr<ID3DXEffect> effect = Load("fire");
  ASSERT_NE(effect, nullptr);
  auto pattern = Plain(kWhite), noise = Plain(0xFF808080u), open = Plain(kWhite), closed = Plain(kClosed);
  effect->SetTexture("Pattern", pattern.Get());
  effect->SetTexture("Noise", noise.Get());
  effect->SetTexture("Mask", open.Get());
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  ASSERT_EQ(effect->SetMatrix("WorldViewProj", &identity), D3D_OK);
  KL_FireFX fire;
  const FireColours colours = fire.Colours();
  effect->SetFloatArray("ColorK1", colours.k1, 3);
  effect->SetFloatArray("ColorK2", colours.k2, 3);
  struct Case {
    float v;  // the time line's value
  } cases[] = {{1.0f}, {0.6f}, {0.0f}};
  for (const Case& c : cases) {
    const FireStrength s = fire.Strength(c.v);
    effect->SetFloat("Brightness", s.brightness);
    effect->SetFloat("Density", s.density);
    const float n = 128.0f / 255.0f;
    const float heat = std::clamp((1.0f + s.density) * (2.6f * n - 0.3f), 0.0f, 1.0f);
    const float strength = heat * s.brightness * 4.5f;
    const float alpha = std::min(strength * 0.5f, 1.0f);
    const float colour[3] = {colours.k1[0] + colours.k2[0] * heat * heat,
                             colours.k1[1] + colours.k2[1] * heat * heat,
                             colours.k1[2] + colours.k2[2] * heat * heat};
    const float scene[3] = {0, 0, 1};  // blue
    int want[3];
    for (int i = 0; i < 3; ++i)
      want[i] = int(std::lround(std::min(255.0f, (std::min(colour[i] * strength, 1.0f) + scene[i] * (1 - alpha)) * 255)));
    for (const char* technique : {"Main", "AsEffect"}) {
      const std::string what = std::string(technique) + " at value " + std::to_string(c.v);
      ExpectColor(Draw(effect.Get(), technique, kBlue, true).At(16, 16), want[0], want[1], want[2], 3, what);
    }
  }
  // Where the mask is closed "Main" leaves the scene; "AsEffect" has no mask.
  const FireStrength full = fire.Strength(1.0f);
  effect->SetFloat("Brightness", full.brightness);
  effect->SetFloat("Density", full.density);
  effect->SetTexture("Mask", closed.Get());
  ExpectAll(Draw(effect.Get(), "Main", kBlue, true), kBlue, "closed mask");
  EXPECT_NE(Draw(effect.Get(), "AsEffect", kBlue, true).Rgb(16, 16), kBlue & 0xFFFFFF);
  // "WorldViewProj" places the flames: half size, in the right half only.
  D3DXMATRIX half, shift, move;
  D3DXMatrixScaling(&half, 0.5f, 1.0f, 1.0f);
  D3DXMatrixTranslation(&shift, 0.5f, 0.0f, 0.0f);
  move = half * shift;
  effect->SetMatrix("WorldViewProj", &move);
  const PixelImage image = Draw(effect.Get(), "AsEffect", kBlue, true);
  EXPECT_EQ(image.Rgb(8, 16), kBlue & 0xFFFFFF);
  EXPECT_NE(image.Rgb(24, 16), kBlue & 0xFFFFFF);
}

// Without amplitude the underwater wobble and the waves give the scene back as it is; with
// one they bend it; with a closed mask they leave what was there.
TEST_F(BrushEffects, UnderwaterAndWavesBendByTheirAmplitude) {
  auto scene = TextureOf([](UINT x, UINT y) { return 0xFF000000u | (x * 8u) << 16 | (y * 8u) << 8 | 0x40u; });
  auto open = Plain(kWhite), closed = Plain(kClosed);
  PixelImage flat;
  {
    // The scene itself, through the light effect at multiplier 0.
    ComPtr<ID3DXEffect> light = Load("light");
    ASSERT_NE(light, nullptr);
    light->SetTexture("Background", scene.Get());
    light->SetTexture("Mask", open.Get());
    light->SetFloat("multiplier", 0);
    flat = Draw(light.Get(), "Main", kGreen);
  }
  struct Brush {
    const char* source;
    std::function<void(ID3DXEffect*, float amplitude)> set;
  } brushes[] = {
      {"underwater",
       [](ID3DXEffect* e, float amplitude) {
         KL_UnderwaterFX fx;
         fx.Advance(0.1f);
         float f[2];
         fx.Frequency(32, 32, f);
         e->SetFloatArray("frequency", f, 2);
         e->SetFloat("time", fx.WaveTime());
         e->SetFloat("amplitude", amplitude);
       }},
      {"waves",
       [](ID3DXEffect* e, float amplitude) {
         KL_WavesFX fx;
         fx.angle.Set(30);
         const float d[2] = {-fx.Direction().x, -fx.Direction().y}, n[2] = {fx.Normal().x, fx.Normal().y};
         const float scale[2] = {1, 1};
         e->SetFloatArray("direction", d, 2);
         e->SetFloatArray("direction_n", n, 2);
         e->SetFloatArray("Scale", scale, 2);
         e->SetFloat("frequency", 1.0f / fx.frequency.Result());
         e->SetFloat("time", 0.7f);
         e->SetFloat("amplitude", amplitude);
       }},
  };
  for (const Brush& b : brushes) {
    SCOPED_TRACE(b.source);
    ComPtr<ID3DXEffect> effect = Load(b.source);
    ASSERT_NE(effect, nullptr);
    effect->SetTexture("Background", scene.Get());
    effect->SetTexture("Mask", open.Get());
    b.set(effect.Get(), 0.0f);
    for (const char* technique : {"Main", "MainFX"}) {
      const PixelImage still = Draw(effect.Get(), technique, kGreen);
      size_t differ = 0;
      for (size_t p = 0; p < still.pixels.size(); ++p) differ += std::abs(Channel(still.pixels[p], 16) - Channel(flat.pixels[p], 16)) > 1;
      EXPECT_EQ(differ, 0u) << technique << " without amplitude";
    }
    b.set(effect.Get(), 0.1f);
    const PixelImage bent = Draw(effect.Get(), "Main", kGreen);
    size_t differ = 0;
    for (size_t p = 0; p < bent.pixels.size(); ++p) differ += (bent.pixels[p] & 0xFFFFFF) != (flat.pixels[p] & 0xFFFFFF);
    EXPECT_GT(differ, bent.pixels.size() / 4) << "with amplitude";
    effect->SetTexture("Mask", closed.Get());
    ExpectAll(Draw(effect.Get(), "Main", kGreen), kGreen, "closed mask");
  }
}

// The water tints the scene by "Color" and leaves it alone where the mask is closed.
TEST_F(BrushEffects, WaterIsTintedByItsColour) {
  ComPtr<ID3DXEffect> effect = Load("water");
  ASSERT_NE(effect, nullptr);
  auto scene = Plain(0xFF808080u), bump = Plain(0xFF808080u), open = Plain(kWhite), closed = Plain(kClosed);
  effect->SetTexture("Background", scene.Get());
  effect->SetTexture("BumpMap", bump.Get());
  effect->SetTexture("Mask", open.Get());
  KL_WaterFX water;
  water.color.Set(0x000000FF);  // red only
  float d1[2], d2[2];
  water.Directions(d1, d2);
  const WaterSurface surface = water.Surface();
  const float red[3] = {1, 0, 0};
  effect->SetFloatArray("Color", red, 3);
  effect->SetFloatArray("Direction1", d1, 2);
  effect->SetFloatArray("Direction2", d2, 2);
  effect->SetFloatArray("P1", surface.p1, 3);
  effect->SetFloatArray("P2", surface.p2, 3);
  effect->SetFloatArray("BampTrans", water.BumpTransform(), 4);
  for (const char* technique : {"Main", "MainFX"}) {
    const PixelImage image = Draw(effect.Get(), technique, kBlue);
    for (UINT x : {3u, 17u, 29u}) {
      const uint32_t p = image.At(x, 9);
      EXPECT_NEAR(Channel(p, 16), 128, 40) << technique << " x " << x;
      EXPECT_EQ(Channel(p, 8), 0) << technique << " x " << x;
      EXPECT_EQ(Channel(p, 0), 0) << technique << " x " << x;
    }
  }
  effect->SetTexture("Mask", closed.Get());
  ExpectAll(Draw(effect.Get(), "Main", kBlue), kBlue, "closed mask");
}

}  // namespace
}  // namespace zv::test
