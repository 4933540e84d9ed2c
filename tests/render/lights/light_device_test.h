// What the lights' device tests share: a stand-in for the document's resources that hands
// out textures and effects by link path, and a fixture that starts a light as the slide
// show does (build, picture position, fit to the screen, camera, render states) and draws
// its frames as a slide does.
#pragma once

#include <d3dx9.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "render/document_resources.h"
#include "render/effect_release.h"
#include "render/engine_context.h"
#include "render/render_obj.h"
#include "render/show/picture_renderer.h"
#include "support/picture_view_test.h"

namespace zv::test {

class FakeResources final : public DocumentResources {
 public:
  void AddTexture(const std::u16string& path, ComPtr<IDirect3DTexture9> texture, uint32_t w, uint32_t h) {
    TextureSet& set = sets_[path];
    set.SetSingle(TextureRecord{texture, w, h, w ? float(h) / float(w) : 1.0f});
  }
  void AddEffect(const std::u16string& path, ComPtr<ID3DXEffect> effect) { effects_[path] = effect; }
  void AddGuidTexture(const Guid& guid, ComPtr<IDirect3DTexture9> texture) { guids_[guid.Bytes()] = texture; }

  TextureSet& GetTextureSet(const KL_FileLink3& link) override {
    const auto it = sets_.find(link.Data().path);
    if (it != sets_.end()) return it->second;
    empty_ = TextureSet{};
    return empty_;
  }
  TextureSet& GetResourceTextureSet(const KL_FileLink3& link) override { return GetTextureSet(link); }
  AnimatedTextureState& GetEngineFrames(const KL_FileLink3&) override { return noFrames_ = {}; }
  const MeshRecord& GetMesh(const KL_FileLink3&, uint32_t) override { return mesh_; }
  ComPtr<ID3DXEffect> GetEffect(const KL_FileLink3& link) override {
    const auto it = effects_.find(link.Data().path);
    return it != effects_.end() ? it->second : nullptr;
  }
  RenderTargetPair* GetRenderTarget(const GuidKey&) override { return nullptr; }
  IDirect3DTexture9* GuidTexture(const GuidKey& key) const override {
    const auto it = guids_.find(key.guid);
    return it != guids_.end() ? it->second.Get() : nullptr;
  }
  const FileData* GetFileRecord(const KL_FileLink3&) override { return nullptr; }
  TextureRecord TextureFromRecord(const FileData&) override { return {}; }
  MeshRecord MeshFromRecord(const FileData&, uint32_t) override { return {}; }
  void RestoreDeviceObjects() override { ++restores; }

  // What the document's manager does round a device reset: its effects let go of the
  // off-screen textures last set on them and lose their device objects, then get them back.
  void LoseEffects(IDirect3DDevice9* device) {
    for (auto& [path, effect] : effects_) {
      if (!effect) continue;
      ReleaseEffectDeviceReferences(effect.Get(), device);
      effect->OnLostDevice();
    }
  }
  void ResetEffects() {
    for (auto& [path, effect] : effects_)
      if (effect) effect->OnResetDevice();
  }

  int restores = 0;

 private:
  std::map<std::u16string, TextureSet> sets_;
  std::map<std::u16string, ComPtr<ID3DXEffect>> effects_;
  std::map<GuidBytes, ComPtr<IDirect3DTexture9>> guids_;
  TextureSet empty_;
  AnimatedTextureState noFrames_;
  MeshRecord mesh_;
};

inline bool NearRgb(uint32_t a, uint32_t b, int tolerance) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
  return true;
}

// How many pixels of two frames differ by more than `tolerance` in a channel.
inline int Differing(const PixelImage& a, const PixelImage& b, int tolerance = 0) {
  int n = 0;
  for (UINT y = 0; y < a.height; ++y)
    for (UINT x = 0; x < a.width; ++x) n += NearRgb(a.Rgb(x, y), b.Rgb(x, y), tolerance) ? 0 : 1;
  return n;
}

// Writes a frame as a binary PPM into the folder ZV_LIGHT_SHOTS names (nothing without it),
// for looking at what a light draws.
inline void KeepFrame(const PixelImage& image, const std::string& name) {
  const char* folder = std::getenv("ZV_LIGHT_SHOTS");
  if (!folder || !*folder) return;
  FILE* f = std::fopen((std::string(folder) + "/" + name + ".ppm").c_str(), "wb");
  if (!f) return;
  std::fprintf(f, "P6\n%u %u\n255\n", image.width, image.height);
  for (UINT y = 0; y < image.height; ++y)
    for (UINT x = 0; x < image.width; ++x) {
      const uint32_t rgb = image.Rgb(x, y);
      const unsigned char px[3] = {static_cast<unsigned char>(rgb >> 16), static_cast<unsigned char>(rgb >> 8),
                                   static_cast<unsigned char>(rgb)};
      std::fwrite(px, 1, 3, f);
    }
  std::fclose(f);
}

class LightDeviceTest : public PictureViewTest {
 protected:
  // A w x h target for the frames; the engine draws into it with these resources.
  void MakeScreen(UINT w, UINT h) {
    surface_.Reset();
    surface_ = Target(w, h);
    width_ = w;
    height_ = h;
    Engine().resourceManager = &resources_;
  }

  // A managed X8R8G8B8 texture whose texel (x, y) is colour(x, y) (0xRRGGBB).
  ComPtr<IDirect3DTexture9> Texture(UINT w, UINT h, const std::function<uint32_t(UINT, UINT)>& colour,
                                    D3DFORMAT format = D3DFMT_X8R8G8B8) {
    std::vector<uint32_t> texels(size_t(w) * h);
    for (UINT y = 0; y < h; ++y)
      for (UINT x = 0; x < w; ++x) texels[size_t(y) * w + x] = 0xFF000000u | colour(x, y);
    auto texture = device_->MakeTexture(w, h, format, texels);
    EXPECT_NE(texture, nullptr);
    return texture;
  }

  // The light as the show starts a slide: built, the picture position, the screen, the
  // camera, the render states.
  void Start(KL_2D_Light& light, int position = 0) {
    light.RestoreDeviceObjects();
    light.FitPicture(ScreenQuad::FromRect(0, 0, 1, 1));
    light.SetViewMode(position);
    light.FitPicture(ScreenQuad::FullViewport(float(width_), float(height_)));
    light.SetCameraEnabled(true);
    light.SetRenderStates();
  }

  // One frame at slide time t, drawn as the slide draws it.
  PixelImage Frame(KL_2D_Light& light, float t, std::vector<KL_SafePtr<MRV_RenderObj>>* objects = nullptr) {
    light.FrameMove(t);
    std::vector<KL_SafePtr<MRV_RenderObj>> none;
    std::vector<KL_SafePtr<MRV_RenderObj>>& list = objects ? *objects : none;
    for (auto& o : list)
      if (o) o->Update(t);
    EXPECT_EQ(dev()->BeginScene(), D3D_OK);
    int n = light.NeedsOffscreenPass() ? 1 : 0;
    for (auto& o : list)
      if (o && o->NeedsBackground()) ++n;
    if (n > 0) light.BeginOffscreenPass();
    light.RenderPicture(false);
    light.DrawObjects(list, n);
    light.FinishFrame(false);
    dev()->EndScene();
    return device_->Read(surface_.Get());
  }

  // A device reset in the middle of a show: the light and the document's resources let go
  // of their device objects, the device is reset, the screen is made again and the light
  // restores its states.
  void ResetDevice(KL_2D_Light& light) {
    light.InvalidateDeviceObjects();
    resources_.LoseEffects(dev());
    surface_.Reset();
    SetEngineContext({}, nullptr);
    ASSERT_EQ(device_->Reset(), D3D_OK);
    resources_.ResetEffects();
    MakeScreen(width_, height_);
    light.FitPicture(ScreenQuad::FullViewport(float(width_), float(height_)));
    light.SetRenderStates();
  }

  FakeResources resources_;
  ComPtr<IDirect3DSurface9> surface_;
  UINT width_ = 0, height_ = 0;
};

}  // namespace zv::test
