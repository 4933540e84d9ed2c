// Steady-state frames of the demo show allocate nothing: every operator new of this
// program is counted while frames run.
#include <gtest/gtest.h>

#include "support/allocation_counter.h"

#include "render/engine_context.h"
#include "render/picture_view.h"
#include "runtime/show/document_load.h"
#include "support/d3d_test_device.h"


namespace zv {
namespace {

TEST(ShowFrames, SteadyStateFramesDoNotAllocate) {
  std::string error;
  auto device = test::TestDevice::Create(64, 64, &error);
  ASSERT_NE(device, nullptr) << error;
  ComPtr<IDirect3DSurface9> surface;
  ASSERT_NE(device->MakeTarget(320, 180, D3DFMT_X8R8G8B8, &surface), nullptr);
  PictureView view;
  ScreenCamera camera;
  view.SetScreenCamera(&camera);
  SetEngineContext({&view, nullptr, nullptr}, device->device());
  Engine().backBufferWidth = 320;
  Engine().backBufferHeight = 180;
  HRESULT hr = E_FAIL;
  LoadedDocument doc = LoadProjectFromResource(GetModuleHandleW(nullptr), &hr);
  ASSERT_TRUE(doc.show);
  doc.show->slides()[0]->BuildRuntime();
  IDirect3DDevice9* dev = device->device();
  auto frame = [&](float t) {
    doc.show->FrameMove(t);
    dev->BeginScene();
    doc.show->Render(nullptr);
    dev->EndScene();
  };
  for (int i = 0; i < 30; ++i) frame(0.03f * float(i));  // the first frames build the overlay
  {
    test::AllocationCounter counting;
    for (int i = 30; i < 330; ++i) frame(0.03f * float(i));
    EXPECT_EQ(counting.Count(), 0);
  }
  MakeResourceManagerCurrent(nullptr, nullptr);
  SetEngineContext({}, nullptr);
}

}  // namespace
}  // namespace zv
