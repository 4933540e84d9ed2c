// Generator quads in real vertex buffers, drawn with the generator effect under Wine:
// twinkling stars brighten and dim their points over time.
#include <d3dx9.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "document/crt_random.h"
#include "particles/buffer_quad_layers.h"
#include "particles/core/air_brush.h"
#include "render/engine_context.h"
#include "support/d3d_test_device.h"

namespace zv::test {
namespace {

constexpr UINT kSize = 64;

// Wine maps drive Z: to the Unix root, so the prefix and turned slashes make the path usable by
// Windows file calls. Characters are widened one by one, which suits plain ASCII paths. A file
// that can't be opened gives an empty vector, which the caller checks.
std::vector<uint8_t> FileBytes(const char* unix_path) {
  std::wstring path = L"Z:";
  for (const char* p = unix_path; *p; ++p) path += *p == '/' ? L'\\' : static_cast<wchar_t>(*p);
  std::ifstream in(path.c_str(), std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

TEST(StarsOnTheDevice, PointsBrightenAndDimOverTime) {
  std::string error;
  auto device = TestDevice::Create(kSize, kSize, &error);
  ASSERT_NE(device, nullptr) << error;
  IDirect3DDevice9* dev = device->device();
  const std::vector<uint8_t> bytes = FileBytes(ZV_GENERATOR_FXO);
  ASSERT_FALSE(bytes.empty());
  ComPtr<ID3DXEffect> effect;
  ASSERT_EQ(D3DXCreateEffect(dev, bytes.data(), UINT(bytes.size()), nullptr, nullptr, 0, nullptr,
                             effect.GetAddressOf(), nullptr),
            D3D_OK);
  // A white opaque sprite: each star is a square of its size.
  ComPtr<IDirect3DTexture9> sprite;
  ASSERT_EQ(dev->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, sprite.GetAddressOf(), nullptr), D3D_OK);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(sprite->LockRect(0, &locked, nullptr, 0), D3D_OK);
  // Pitch is in bytes and may exceed the 32 bytes of eight pixels, so each row's start is computed
  // from it rather than by running on.
  for (UINT y = 0; y < 8; ++y) std::fill_n(reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch), 8, 0xFFFFFFFFu);
  sprite->UnlockRect(0);

  // A fixed seed, set before any star is made, keeps the sequence of random numbers the same from
  // run to run.
  CrtSrand(3);
  KL_TwinklingStars stars;
  stars.brush_size.Set(4);
  for (int i = 0; i < 9; ++i) {
    stars.AddPoint({8.0f + 20.0f * float(i % 3), 8.0f + 20.0f * float(i / 3), 0.5f});
    // An unturned square keeps its sides along the pixel rows, which the bounds check on lit
    // pixels below relies on.
    stars.points.back().channels[kChAngle] = 0;
  }
  // The context must hold the device before PrepareRuntime sets up the layers' buffers.
  SetEngineContext({}, dev);
  BufferQuadLayers layers;
  stars.PrepareRuntime(&layers);

  D3DXMATRIX identity, projection;
  D3DXMatrixIdentity(&identity);
  // Direct3D 9 puts pixel centres at whole numbers, hence the half-pixel offset: a star at 8 with
  // size 4 spans 5.5 to 9.5 and covers exactly pixels 6 to 9. Bottom is given larger than top so
  // that y grows downwards.
  D3DXMatrixOrthoOffCenterLH(&projection, 0.5f, kSize + 0.5f, kSize + 0.5f, 0.5f, 0.0f, 1.0f);
  std::set<std::vector<uint32_t>> seen;
  std::vector<int> star_pixels;
  float t = 0;
  for (int frame = 0; frame < 60; ++frame) {
    stars.Update(t += 0.1f, &layers);
    ASSERT_EQ(layers.QuadCount(0), 9u);
    ComPtr<IDirect3DSurface9> surface;
    // Each frame gets its own target, cleared to black below, so a lit pixel can come only from
    // this frame's stars.
    ComPtr<IDirect3DTexture9> target = device->MakeTarget(kSize, kSize, D3DFMT_A8R8G8B8, &surface);
    dev->SetTransform(D3DTS_WORLD, &identity);
    dev->SetTransform(D3DTS_VIEW, &identity);
    dev->SetTransform(D3DTS_PROJECTION, &projection);
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    dev->BeginScene();
    effect->SetTechnique("BlendMask");
    effect->SetTexture("Texture1", sprite.Get());
    dev->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    dev->SetStreamSource(0, layers.Mesh(0).vertexBuffer.Get(), 0, sizeof(QuadVertex));
    dev->SetIndices(layers.Mesh(0).indexBuffer.Get());
    UINT passes = 0;
    effect->Begin(&passes, 0);
    for (UINT p = 0; p < passes; ++p) {
      effect->BeginPass(p);
      // Nine quads of four vertices and two triangles each. The count relies on the QuadCount
      // check above.
      dev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4 * 9, 0, 2 * 9);
      effect->EndPass();
    }
    effect->End();
    dev->EndScene();
    const PixelImage image = device->Read(surface.Get());
    int lit = 0;
    for (uint32_t p : image.pixels) lit += (p & 0xFFFFFF) != 0;
    star_pixels.push_back(lit);
    seen.insert(image.pixels);
    // Light only near the nine points.
    for (UINT y = 0; y < kSize; ++y) {
      for (UINT x = 0; x < kSize; ++x) {
        if ((image.At(x, y) & 0xFFFFFF) == 0) continue;
        // Points lie at 8, 28 and 48, so adding 2 and taking the remainder by 20 puts each at 10:
        // x = 28 gives 0 and x = 25 gives -3. A flash of 1.5 times size 4 reaches 3 pixels out,
        // within the limit of 4.
        const int dx = (int(x) + 2) % 20 - 10, dy = (int(y) + 2) % 20 - 10;  // from the nearest point
        ASSERT_TRUE(std::abs(dx) <= 4 && std::abs(dy) <= 4 && x < 56 && y < 56) << x << "," << y;
      }
    }
  }
  // Every star shows at its own size (4 x 4 per star at size 1) and some frames show
  // flashes up to 1.5 times as large: the picture changes over time.
  const auto [low, high] = std::minmax_element(star_pixels.begin(), star_pixels.end());
  // A full star lights 16 pixels. Asking for 12 leaves room for edge differences but still fails
  // if whole stars go missing.
  EXPECT_GE(*low, 9 * 12);
  EXPECT_GT(*high, *low);
  EXPECT_GT(seen.size(), 3u);
  // The device is released when the test ends, so the context must not keep its pointer.
  SetEngineContext({}, nullptr);
}

}  // namespace
}  // namespace zv::test
