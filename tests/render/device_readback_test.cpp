// Proves the rendering harness: a real Direct3D 9 device under Wine draws into a render
// target and the pixels read back are exactly what was drawn.
#include <gtest/gtest.h>

#include "support/d3d_test_device.h"
#include "support/device_test.h"

namespace zv::test {
namespace {

using DeviceReadback = DeviceTest;

// The checks compare whole pixels with hand-computed values, so an offset, a swapped channel or a
// lost alpha byte shows up at once. The tests clear or draw into a fresh target and read it back
// through the device. The first scans the entire image, the second looks at alpha, and the third
// repeats a clear after a Reset.
TEST_F(DeviceReadback, ColoredQuadLandsOnItsPixelsOnly) {
  ComPtr<IDirect3DSurface9> target;
  ASSERT_NE(device_->MakeTarget(32, 16, D3DFMT_X8R8G8B8, &target), nullptr);
  IDirect3DDevice9* dev = device_->device();
  ASSERT_EQ(dev->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(10, 20, 30), 1.0f, 0), D3D_OK);
  ASSERT_EQ(dev->BeginScene(), D3D_OK);
  DrawColorRect(dev, 8, 4, 24, 12, D3DCOLOR_XRGB(200, 100, 50));
  ASSERT_EQ(dev->EndScene(), D3D_OK);

  const PixelImage image = device_->Read(target.Get());
  ASSERT_EQ(image.width, 32u);
  ASSERT_EQ(image.height, 16u);
  for (UINT y = 0; y < image.height; ++y) {
    for (UINT x = 0; x < image.width; ++x) {
      // Right and bottom edges are exclusive: columns 8 to 23 and rows 4 to 11 are filled.
      // 0xC86432 is 200, 100, 50 in hexadecimal.
      const bool inside = x >= 8 && x < 24 && y >= 4 && y < 12;
      const uint32_t expected = inside ? 0xC86432u : 0x0A141Eu;
      ASSERT_EQ(image.Rgb(x, y), expected) << "at " << x << "," << y;
    }
  }
}

TEST_F(DeviceReadback, TargetKeepsAlphaInA8R8G8B8) {
  ComPtr<IDirect3DSurface9> target;
  ASSERT_NE(device_->MakeTarget(8, 8, D3DFMT_A8R8G8B8, &target), nullptr);
  device_->device()->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_ARGB(0x40, 1, 2, 3), 1.0f, 0);
  const PixelImage image = device_->Read(target.Get());
  ASSERT_EQ(image.pixels.size(), 64u);
  EXPECT_EQ(image.At(7, 7), 0x40010203u);
}

TEST_F(DeviceReadback, ResetKeepsTheDeviceUsable) {
  // Reset runs before this test makes a target, since Direct3D 9 refuses it while default-pool
  // resources are alive.
  ASSERT_EQ(device_->Reset(), D3D_OK);
  ComPtr<IDirect3DSurface9> target;
  ASSERT_NE(device_->MakeTarget(4, 4, D3DFMT_X8R8G8B8, &target), nullptr);
  device_->device()->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 255, 0), 1.0f, 0);
  EXPECT_EQ(device_->Read(target.Get()).Rgb(2, 2), 0x00FF00u);
}

}  // namespace
}  // namespace zv::test
