// Memory over a long show: a document of 24 slides (many_slides.scene), each with an
// effect that reads the scene and a field of stars, played on one 1280 x 720 back buffer
// through a few hundred slide changes, a few frames each. Prints the process's memory
// once the first slide is shown and at the end (by hand under Wine: wine
// show_memory_bench.exe [changes]). The goal: growth under 100 MB whatever the number of
// slides.
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>

#include "render/engine_context.h"
#include "render/picture_view.h"
#include "runtime/show/document_load.h"
#include "support/d3d_test_device.h"

using namespace zv;

namespace {

struct Memory {
  double workingSetMb = 0, privateMb = 0;
};

Memory Now() {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  Memory m;
  if (GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                           sizeof counters)) {
    m.workingSetMb = double(counters.WorkingSetSize) / (1024.0 * 1024.0);
    m.privateMb = double(counters.PrivateUsage) / (1024.0 * 1024.0);
  }
  return m;
}

// Waits for the frame's drawing to finish, so that what it made is counted.
void Finish(IDirect3DDevice9* dev) {
  IDirect3DQuery9* query = nullptr;
  if (SUCCEEDED(dev->CreateQuery(D3DQUERYTYPE_EVENT, &query))) {
    query->Issue(D3DISSUE_END);
    while (query->GetData(nullptr, 0, D3DGETDATA_FLUSH) == S_FALSE) {
    }
    query->Release();
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int changes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
  std::string error;
  auto device = test::TestDevice::Create(1280, 720, &error);
  if (!device) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
  PictureView view;
  ScreenCamera camera;
  view.SetScreenCamera(&camera);
  SetEngineContext({&view, nullptr, nullptr}, device->device());
  Engine().backBufferWidth = 1280;
  Engine().backBufferHeight = 720;
  HRESULT hr = E_FAIL;
  LoadedDocument doc = LoadProjectFromResource(GetModuleHandleW(nullptr), &hr);
  if (!doc.show) return std::fprintf(stderr, "no document\n"), 1;
  // As the application does once the document is read: every slide is built.
  for (auto& slide : doc.show->slides())
    if (slide) slide->BuildRuntime();
  const int slides = int(doc.show->slides().size());
  IDirect3DDevice9* dev = device->device();
  float t = 0;
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i, t += 1.0f / 60) {
      doc.show->FrameMove(t);
      dev->BeginScene();
      doc.show->Render(nullptr);
      dev->EndScene();
    }
    Finish(dev);
  };
  doc.show->HoldSlide(0, t);
  frames(3);
  const Memory start = Now();
  Memory afterCycle = start;
  for (int k = 1; k <= changes; ++k) {
    doc.show->HoldSlide(k % slides, t);
    frames(3);
    if (k == slides) afterCycle = Now();
  }
  const Memory end = Now();
  std::printf("%d slides, %d slide changes at 1280 x 720: working set %.1f MB once the first slide is shown, "
              "%.1f MB once every slide has been shown, %.1f MB at the end (growth %.1f MB, goal < 100); "
              "private %.1f -> %.1f MB\n",
              slides, changes, start.workingSetMb, afterCycle.workingSetMb, end.workingSetMb,
              end.workingSetMb - start.workingSetMb, start.privateMb, end.privateMb);
  MakeResourceManagerCurrent(nullptr, nullptr);
  SetEngineContext({}, nullptr);
  return 0;
}
