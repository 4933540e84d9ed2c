/*
 * Builds 24-bit BMP files in memory and gives device tests a live Direct3D device through the
 * engine context. FourColourBmp supplies the colour callback that MakeBmp runs for each pixel.
 * SetUp creates a 64 by 64 device and stops there if creation fails, so the context is set only
 * with a real device. TearDown then clears the pointers in the shared context.
 */
#include "support/test_images.h"

#include <windows.h>

#include <cstring>

namespace zv::test {

std::vector<uint8_t> MakeBmp(int width, int height,
                             const std::function<uint32_t(int x, int y)>& colour) {
  // Rows are padded to a multiple of four bytes, as BMP requires: width 5 gives 15 + 3 = 18,
  // masked down to 16.
  const int rowBytes = (width * 3 + 3) & ~3;
  const uint32_t pixelBytes = uint32_t(rowBytes * height);
  std::vector<uint8_t> out(54 + pixelBytes, 0);
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&out[at], &v, 4); };
  auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&out[at], &v, 2); };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, 54 + pixelBytes);
  put32(10, 54);
  put32(14, 40);
  put32(18, uint32_t(width));
  put32(22, uint32_t(height));
  put16(26, 1);
  put16(28, 24);
  put32(34, pixelBytes);
  for (int y = 0; y < height; ++y) {
    uint8_t* row = &out[54 + size_t(height - 1 - y) * rowBytes];  // bottom-up
    for (int x = 0; x < width; ++x) {
      const uint32_t c = colour(x, y);
      row[x * 3 + 0] = uint8_t(c);
      row[x * 3 + 1] = uint8_t(c >> 8);
      row[x * 3 + 2] = uint8_t(c >> 16);
    }
  }
  return out;
}

std::vector<uint8_t> FourColourBmp(int width, int height) {
  return MakeBmp(width, height, [&](int x, int y) {
    const bool top = y < height / 2, left = x < width / 2;
    return top ? (left ? kTopLeft : kTopRight) : (left ? kBottomLeft : kBottomRight);
  });
}

std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path);
  // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the result is empty.
  return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

void EngineDeviceTest::SetUp() {
  std::string error;
  device_ = TestDevice::Create(64, 64, &error);
  ASSERT_NE(device_, nullptr) << error;
  SetEngineContext({}, device_->device());
}

void EngineDeviceTest::TearDown() {
  // The fixture's device_ is destroyed after TearDown, so the context must let go of it first.
  Engine().device = nullptr;
  Engine().losableRegistry = nullptr;
  Engine().resourceManager = nullptr;
  Engine().pictureView = Engine().drawView = nullptr;
}

}  // namespace zv::test
