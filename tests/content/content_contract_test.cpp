// The contract between the build's content and the code that uses it, checked with the
// real D3DX under Wine: every compiled effect of the contract table (numbered in
// common_res.dll or embedded by documents) loads and has the techniques and parameters its
// users set by name, the blur draws what it should, and the screensaver's splash and the
// demo picture decode.
#include <d3dx9.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "compiled_effects.h"
#include "effect_contracts.h"
#include "support/device_test.h"
#include "support/wine_paths.h"

namespace zv::test {
namespace {

class Module {
 public:
  explicit Module(const std::wstring& path)
      : handle_(LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
  ~Module() {
    if (handle_) FreeLibrary(handle_);
  }
  HMODULE get() const { return handle_; }
  // The bytes of a resource, empty when it is missing.
  std::vector<uint8_t> Resource(UINT number, const wchar_t* type) const {
    HRSRC info = FindResourceW(handle_, MAKEINTRESOURCEW(number), type);
    if (!info) return {};
    HGLOBAL loaded = LoadResource(handle_, info);
    const auto* data = static_cast<const uint8_t*>(LockResource(loaded));
    if (!data) return {};
    return std::vector<uint8_t>(data, data + SizeofResource(handle_, info));
  }

 private:
  HMODULE handle_;
};

BOOL CALLBACK CollectNumber(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR list) {
  if (IS_INTRESOURCE(name)) reinterpret_cast<std::vector<UINT>*>(list)->push_back(LOWORD(name));
  return TRUE;
}

class ContentContract : public DeviceTest {
 protected:
  ComPtr<ID3DXEffect> LoadEffect(const EffectContract& contract) {
    const std::vector<uint8_t> bytes = CompiledEffectBytes(contract);
    EXPECT_FALSE(bytes.empty()) << "no compiled effect " << contract.source;
    if (bytes.empty()) return nullptr;
    ComPtr<ID3DXEffect> effect;
    ComPtr<ID3DXBuffer> errors;
    const HRESULT hr = D3DXCreateEffect(device_->device(), bytes.data(), static_cast<UINT>(bytes.size()), nullptr,
                                        nullptr, 0, nullptr, effect.GetAddressOf(), errors.GetAddressOf());
    EXPECT_EQ(hr, D3D_OK) << "D3DXCreateEffect of " << contract.source
                          << (errors ? static_cast<const char*>(errors->GetBufferPointer()) : "");
    return effect;
  }
};

// Every numbered effect of the module has an entry in the contract table, and each numbered
// entry's resource is its own source compiled.
TEST_F(ContentContract, EveryEffectOfTheModuleHasAContractAndEveryContractItsEffect) {
  Module module(WinePath(ZV_COMMON_RES_PATH));
  ASSERT_NE(module.get(), nullptr) << "common_res.dll did not load";
  std::vector<UINT> numbers;
  EnumResourceNamesW(module.get(), MAKEINTRESOURCEW(10), CollectNumber, reinterpret_cast<LONG_PTR>(&numbers));
  for (UINT n : numbers) {
    const bool known = std::any_of(EffectContracts().begin(), EffectContracts().end(),
                                   [n](const EffectContract& c) { return c.number == n; });
    EXPECT_TRUE(known) << "RCDATA " << n << " has no entry in tests/content/effect_contracts.cpp";
  }
  for (const EffectContract& c : EffectContracts()) {
    if (!c.number) continue;
    EXPECT_NE(std::find(numbers.begin(), numbers.end(), c.number), numbers.end())
        << "effect " << c.number << " of " << c.user << " is missing";
    EXPECT_EQ(ModuleEffectBytes(c.number), BuiltEffectBytes(c.source)) << "RCDATA " << c.number << " is not "
                                                                        << c.source << ".fx";
  }
}

TEST_F(ContentContract, EveryEffectLoadsWithItsTechniquesAndParameters) {
  for (const EffectContract& c : EffectContracts()) {
    SCOPED_TRACE(c.source + " of " + c.user);
    ComPtr<ID3DXEffect> effect = LoadEffect(c);
    ASSERT_NE(effect, nullptr);
    for (const std::string& name : c.techniques) {
      D3DXHANDLE technique = effect->GetTechniqueByName(name.c_str());
      ASSERT_NE(technique, nullptr) << "technique " << name;
      EXPECT_EQ(effect->ValidateTechnique(technique), D3D_OK) << "technique " << name;
      EXPECT_EQ(effect->SetTechnique(technique), D3D_OK) << name;
      UINT passes = 0;
      ASSERT_EQ(effect->Begin(&passes, 0), D3D_OK) << name;
      EXPECT_GE(passes, 1u) << name;
      for (UINT p = 0; p < passes; ++p) {
        EXPECT_EQ(effect->BeginPass(p), D3D_OK) << name;
        EXPECT_EQ(effect->EndPass(), D3D_OK) << name;
      }
      EXPECT_EQ(effect->End(), D3D_OK) << name;
    }
    for (const ParamContract& want : c.parameters) {
      D3DXHANDLE param = effect->GetParameterByName(nullptr, want.name.c_str());
      ASSERT_NE(param, nullptr) << "parameter " << want.name;
      D3DXPARAMETER_DESC desc{};
      ASSERT_EQ(effect->GetParameterDesc(param, &desc), D3D_OK) << want.name;
      EXPECT_EQ(UINT(desc.Class), UINT(want.cls)) << want.name;
      if (want.type == ParamType::Texture) {
        EXPECT_TRUE(desc.Type >= D3DXPT_TEXTURE && desc.Type <= D3DXPT_TEXTURECUBE) << want.name;
      } else {
        EXPECT_EQ(UINT(desc.Type), UINT(want.type)) << want.name;
        EXPECT_EQ(desc.Rows, want.rows) << want.name;
        EXPECT_EQ(desc.Columns, want.columns) << want.name;
        EXPECT_EQ(desc.Elements, want.elements) << want.name;
      }
    }
  }
}

// ---- the blur effect draws a Gaussian ----

struct TexturedVertex {
  float x, y, z, rhw, u, v;
  static constexpr DWORD kFvf = D3DFVF_XYZRHW | D3DFVF_TEX1;
};

// The picture quad's format: positions in picture pixels, placed by the transforms.
struct PictureVertex {
  float x, y, z, u, v;
  static constexpr DWORD kFvf = D3DFVF_XYZ | D3DFVF_TEX1;
};

class BlurEffect : public ContentContract {
 protected:
  static constexpr UINT kSize = 32;
  static constexpr UINT kDot = 16;

  void SetUp() override {
    ContentContract::SetUp();
    if (HasFatalFailure()) return;
    effect_ = LoadEffect(*FindContract("blur"));
    ASSERT_NE(effect_, nullptr);
    ASSERT_EQ(effect_->SetFloat("TexW", float(kSize)), D3D_OK);
    ASSERT_EQ(effect_->SetFloat("TexH", float(kSize)), D3D_OK);
  }

  // A black texture with one opaque white texel.
  ComPtr<IDirect3DTexture9> DotTexture() {
    std::vector<uint32_t> texels(size_t(kSize) * kSize, 0u);
    texels[size_t(kDot) * kSize + kDot] = 0xFFFFFFFFu;
    ComPtr<IDirect3DTexture9> texture = device_->MakeTexture(kSize, kSize, D3DFMT_A8R8G8B8, texels);
    EXPECT_NE(texture, nullptr);
    return texture;
  }

  // One blur pass from source into a new target, as the blur surface runs it.
  // With `transformed`, the quad goes through the fixed-function transforms (an
  // orthographic projection with y down, half a pixel shifted), as the renderer draws the
  // picture quad; otherwise it is given in screen space.
  ComPtr<IDirect3DTexture9> Pass(IDirect3DBaseTexture9* source, const char* technique, bool transformed = false) {
    ComPtr<IDirect3DSurface9> surface;
    ComPtr<IDirect3DTexture9> target = device_->MakeTarget(kSize, kSize, D3DFMT_A8R8G8B8, &surface);
    IDirect3DDevice9* dev = device_->device();
    EXPECT_EQ(dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3D_OK);
    EXPECT_EQ(effect_->SetTexture("Texture", source), D3D_OK);
    EXPECT_EQ(effect_->SetTechnique(technique), D3D_OK);
    const float s = float(kSize) - 0.5f;
    const TexturedVertex quad[4] = {{-0.5f, -0.5f, 0, 1, 0, 0}, {s, -0.5f, 0, 1, 1, 0},
                                    {-0.5f, s, 0, 1, 0, 1}, {s, s, 0, 1, 1, 1}};
    const float n = float(kSize);
    const PictureVertex picture[4] = {{0, 0, 0.5f, 0, 0}, {n, 0, 0.5f, 1, 0}, {0, n, 0.5f, 0, 1}, {n, n, 0.5f, 1, 1}};
    D3DXMATRIX identity, projection;
    D3DXMatrixIdentity(&identity);
    D3DXMatrixOrthoOffCenterLH(&projection, 0.5f, n + 0.5f, n + 0.5f, 0.5f, 0.0f, 1.0f);
    dev->SetTransform(D3DTS_WORLD, &identity);
    dev->SetTransform(D3DTS_VIEW, &identity);
    dev->SetTransform(D3DTS_PROJECTION, &projection);
    EXPECT_EQ(dev->BeginScene(), D3D_OK);
    dev->SetFVF(transformed ? PictureVertex::kFvf : TexturedVertex::kFvf);
    UINT passes = 0;
    EXPECT_EQ(effect_->Begin(&passes, 0), D3D_OK);
    for (UINT p = 0; p < passes; ++p) {
      effect_->BeginPass(p);
      if (transformed) {
        EXPECT_EQ(dev->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, picture, sizeof(PictureVertex)), D3D_OK);
      } else {
        EXPECT_EQ(dev->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(TexturedVertex)), D3D_OK);
      }
      effect_->EndPass();
    }
    effect_->End();
    EXPECT_EQ(dev->EndScene(), D3D_OK);
    return target;
  }

  PixelImage Read(IDirect3DTexture9* texture) {
    ComPtr<IDirect3DSurface9> surface;
    texture->GetSurfaceLevel(0, surface.GetAddressOf());
    return device_->Read(surface.Get());
  }

  static uint32_t Red(const PixelImage& image, UINT x, UINT y) { return (image.At(x, y) >> 16) & 0xFF; }

  static uint32_t Total(const PixelImage& image) {
    uint32_t total = 0;
    for (UINT y = 0; y < image.height; ++y) {
      for (UINT x = 0; x < image.width; ++x) total += Red(image, x, y);
    }
    return total;
  }

  ComPtr<ID3DXEffect> effect_;
};

// One pass spreads the dot along its axis only: symmetric, falling off with distance,
// all four channels alike, and the total kept (8-bit rounding aside).
TEST_F(BlurEffect, EachTechniqueSpreadsTheDotAlongItsAxisKeepingTheTotal) {
  ComPtr<IDirect3DTexture9> dot = DotTexture();
  for (const char* technique : {"GaussianBlurVFirst", "GaussianBlurV", "GaussianBlurH"}) {
    SCOPED_TRACE(technique);
    const bool vertical = technique[12] == 'V';
    const PixelImage image = Read(Pass(dot.Get(), technique).Get());
    ASSERT_EQ(image.width, kSize);
    auto at = [&](int along, int across) {
      const UINT x = vertical ? kDot + across : kDot + along;
      const UINT y = vertical ? kDot + along : kDot + across;
      return image.At(x, y);
    };
    for (UINT y = 0; y < kSize; ++y) {
      for (UINT x = 0; x < kSize; ++x) {
        const int along = vertical ? int(y) - int(kDot) : int(x) - int(kDot);
        const int across = vertical ? int(x) - int(kDot) : int(y) - int(kDot);
        if (across != 0 || std::abs(along) > 4) {
          ASSERT_EQ(image.At(x, y), 0u) << "at " << x << "," << y;
        }
      }
    }
    uint32_t previous = Red(image, kDot, kDot);
    EXPECT_GT(previous, 40u);
    for (int k = 1; k <= 4; ++k) {
      const uint32_t plus = at(k, 0);
      EXPECT_EQ(plus, at(-k, 0)) << "distance " << k;
      const uint32_t value = (plus >> 16) & 0xFF;
      EXPECT_EQ(plus, value * 0x01010101u) << "channels differ at distance " << k;
      EXPECT_GT(value, 0u) << "distance " << k;
      EXPECT_LT(value, previous) << "distance " << k;
      previous = value;
    }
    EXPECT_NEAR(double(Total(image)), 255.0, 4.0);
  }
}

// The blur surface's sequence (vertical first, then horizontal) makes a round spot.
TEST_F(BlurEffect, VerticalThenHorizontalGivesASymmetricSpotWithTheTotalKept) {
  ComPtr<IDirect3DTexture9> dot = DotTexture();
  ComPtr<IDirect3DTexture9> first = Pass(dot.Get(), "GaussianBlurVFirst");
  const PixelImage image = Read(Pass(first.Get(), "GaussianBlurH").Get());
  for (int dy = -4; dy <= 4; ++dy) {
    for (int dx = -4; dx <= 4; ++dx) {
      const uint32_t v = Red(image, kDot + dx, kDot + dy);
      EXPECT_EQ(v, Red(image, kDot - dx, kDot + dy)) << dx << "," << dy;
      EXPECT_EQ(v, Red(image, kDot + dx, kDot - dy)) << dx << "," << dy;
      EXPECT_LE(v, Red(image, kDot, kDot));
    }
  }
  EXPECT_GT(Red(image, kDot + 4, kDot), 0u);
  EXPECT_GT(Red(image, kDot + 2, kDot + 2), 0u);
  EXPECT_EQ(Red(image, kDot + 5, kDot), 0u);
  // Two rounds of 8-bit quantisation lose the faintest tail values, a few percent.
  EXPECT_NEAR(double(Total(image)), 255.0, 255.0 * 0.05);
}

// The renderer draws full-picture effects as a transformed XYZ|TEX1 quad; the passes
// leave the vertex stage to the fixed-function transforms, so the result is the same.
TEST_F(BlurEffect, PassesWorkThroughTheFixedFunctionTransforms) {
  ComPtr<IDirect3DTexture9> dot = DotTexture();
  const PixelImage screen = Read(Pass(dot.Get(), "GaussianBlurV").Get());
  const PixelImage picture = Read(Pass(dot.Get(), "GaussianBlurV", true).Get());
  EXPECT_EQ(picture.pixels, screen.pixels);
  EXPECT_GT(Red(picture, kDot, kDot + 3), 0u);
}

// ---- images ----

D3DXIMAGE_INFO ImageInfo(const std::vector<uint8_t>& bytes) {
  D3DXIMAGE_INFO info{};
  EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(bytes.data(), static_cast<UINT>(bytes.size()), &info), D3D_OK);
  return info;
}

// Decodes an image the way the loaders do; returns the texture's level-0 size.
D3DSURFACE_DESC Decode(IDirect3DDevice9* device, const std::vector<uint8_t>& bytes, UINT size) {
  ComPtr<IDirect3DTexture9> texture;
  D3DSURFACE_DESC desc{};
  EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(device, bytes.data(), UINT(bytes.size()), size, size, 1, 0,
                                                D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_NONE,
                                                D3DX_FILTER_NONE, 0, nullptr, nullptr, texture.GetAddressOf()),
            D3D_OK);
  if (texture) texture->GetLevelDesc(0, &desc);
  return desc;
}

using SaverContent = DeviceTest;

TEST_F(SaverContent, SplashIsASquareImageInTheScreensaver) {
  Module saver(WinePath(ZV_SAVER_PATH));
  ASSERT_NE(saver.get(), nullptr);
  const std::vector<uint8_t> splash = saver.Resource(5, L"KLR");
  ASSERT_FALSE(splash.empty()) << "zentavo.scr has no KLR/5";
  const D3DXIMAGE_INFO info = ImageInfo(splash);
  EXPECT_EQ(info.Width, info.Height);
  EXPECT_GE(info.Width, 256u);
  // The splash is loaded at the file's own size, one level, unfiltered.
  const D3DSURFACE_DESC desc = Decode(device_->device(), splash, D3DX_DEFAULT_NONPOW2);
  EXPECT_EQ(desc.Width, info.Width);
  EXPECT_EQ(desc.Height, info.Height);
}

TEST_F(SaverContent, DemoPictureIsALargeJpegThatDecodes) {
  std::ifstream in(ZV_DEMO_PICTURE_PATH, std::ios::binary);
  ASSERT_TRUE(in) << ZV_DEMO_PICTURE_PATH;
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  const D3DXIMAGE_INFO info = ImageInfo(bytes);
  EXPECT_EQ(info.ImageFileFormat, D3DXIFF_JPG);
  EXPECT_GE(info.Width, 1280u);
  EXPECT_GE(info.Height, 720u);
  const D3DSURFACE_DESC desc = Decode(device_->device(), bytes, D3DX_DEFAULT);
  EXPECT_GE(desc.Width, info.Width);  // default sizes round up to powers of two
  EXPECT_GE(desc.Height, info.Height);
}

TEST_F(SaverContent, SoundItemPictureIsASmallImageInTheModule) {
  Module module(WinePath(ZV_COMMON_RES_PATH));
  ASSERT_NE(module.get(), nullptr);
  const std::vector<uint8_t> picture = module.Resource(2016, L"KLR");
  ASSERT_FALSE(picture.empty()) << "common_res.dll has no KLR/2016";
  const D3DXIMAGE_INFO info = ImageInfo(picture);
  EXPECT_EQ(info.ImageFileFormat, D3DXIFF_PNG);
  EXPECT_EQ(info.Width, 64u);
  EXPECT_EQ(info.Height, 64u);
  const D3DSURFACE_DESC desc = Decode(device_->device(), picture, D3DX_DEFAULT);
  EXPECT_EQ(desc.Width, 64u);
}

}  // namespace
}  // namespace zv::test
