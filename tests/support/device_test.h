// The set-up shared by the tests that draw on a device: a 64 x 64 test device, made before
// each test and failing it when Direct3D is missing. Tests that add to SetUp call this one
// first and stop on its failure (HasFatalFailure).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/d3d_test_device.h"

namespace zv::test {

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    device_ = TestDevice::Create(64, 64, &error);
    ASSERT_NE(device_, nullptr) << error;
  }

  IDirect3DDevice9* dev() const { return device_->device(); }

  std::unique_ptr<TestDevice> device_;
};

}  // namespace zv::test
