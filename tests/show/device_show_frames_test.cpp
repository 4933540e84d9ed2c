// Steady-state frames of the demo show allocate nothing: every operator new of this
// program is counted while frames run.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "render/engine_context.h"
#include "render/picture_view.h"
#include "runtime/show/document_load.h"
#include "support/d3d_test_device.h"

namespace {
// Replaces the global allocation functions of the whole program with malloc-backed ones that count
// while a flag is up, then plays a show loaded from the executable's own resources into a small
// render target. Thirty warm-up frames run uncounted and the next 300 counted, so one operator new
// from any thread in that window fails the test.
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(size_t size) {
  if (g_counting) ++g_allocations;
  // malloc(0) may return null, which would look like exhausted memory, so a zero size asks for one
  // byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Forwarding to the single-object form counts an array allocation once.
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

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
  g_allocations = 0;
  g_counting = true;
  // Time goes on from the warm-up's last step, 0.87 to 0.90, so no jump disturbs the steady state.
  for (int i = 30; i < 330; ++i) frame(0.03f * float(i));
  // Counting ends before the check, because the test framework may allocate.
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0);
  MakeResourceManagerCurrent(nullptr, nullptr);
  SetEngineContext({}, nullptr);
}

}  // namespace
}  // namespace zv
