// Images and device set-up shared by the engine's device tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "render/engine_context.h"
#include "support/d3d_test_device.h"

namespace zv::test {

// A 24-bit BMP file of the given size with pixel colours 0xRRGGBB from `colour`.
std::vector<uint8_t> MakeBmp(int width, int height,
                             const std::function<uint32_t(int x, int y)>& colour);

// Quadrants: top-left red, top-right green, bottom-left blue, bottom-right white.
inline constexpr uint32_t kTopLeft = 0xFF0000, kTopRight = 0x00FF00, kBottomLeft = 0x0000FF,
                          kBottomRight = 0xFFFFFF;
std::vector<uint8_t> FourColourBmp(int width, int height);

// The folder of the running test program, with a trailing backslash.
std::wstring ProgramFolder();

// A device made current in the engine context for each test.
class EngineDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  IDirect3DDevice9* dev() const { return device_->device(); }
  std::unique_ptr<TestDevice> device_;
};

}  // namespace zv::test
