// The set-up of the tests that draw through the picture view: the test device, a picture
// view with its screen camera, and render targets made current with the engine pointed at
// them as the back buffer.
#pragma once

#include "render/engine_context.h"
#include "render/picture_view.h"
#include "support/device_test.h"

namespace zv::test {

class PictureViewTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    view_.SetScreenCamera(&camera_);
  }
  void TearDown() override { SetEngineContext({}, nullptr); }

  // A w x h X8R8G8B8 target made current; the engine draws through the view into it.
  ComPtr<IDirect3DSurface9> Target(UINT w, UINT h) {
    ComPtr<IDirect3DSurface9> surface;
    EXPECT_NE(device_->MakeTarget(w, h, D3DFMT_X8R8G8B8, &surface), nullptr);
    SetEngineContext({&view_, nullptr, nullptr}, device_->device());
    Engine().backBufferWidth = w;
    Engine().backBufferHeight = h;
    return surface;
  }

  PictureView view_;
  ScreenCamera camera_;
};

}  // namespace zv::test
