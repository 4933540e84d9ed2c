// Frame cost of the demo slide (its picture under the camera and its effects) against the
// bare picture frame of the same slide and against a bare textured full-screen quad, on
// one 1280 x 720 back buffer with its depth buffer, as the saver draws, in the same run (by
// hand under Wine: wine show_frame_bench.exe).
// The goal for the slide is at most 1.5 times the bare picture frame.
//
// With a module as argument (show_frame_bench.exe path\zentavo_gallery.scr [slide]), every
// slide of that module's document instead (or the one named), held as the test build holds
// it: the slide's frame cost against its bare picture frame in the same run, and the heap
// allocations of its steady-state frames (goal 0), and the time each slide takes to start:
// its device objects made (restore) and its slide begun. The build puts common_res.dll
// beside it.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "render/engine_context.h"
#include "render/picture_view.h"
#include "render/screen_quads.h"
#include "runtime/show/document_load.h"
#include "support/allocation_counter.h"
#include "support/d3d_test_device.h"

using namespace zv;

namespace {
// Waits for the frame's drawing to finish, so the clock measures the GPU work too.
void Finish(IDirect3DDevice9* dev) {
  IDirect3DQuery9* query = nullptr;
  if (SUCCEEDED(dev->CreateQuery(D3DQUERYTYPE_EVENT, &query))) {
    query->Issue(D3DISSUE_END);
    while (query->GetData(nullptr, 0, D3DGETDATA_FLUSH) == S_FALSE) {
    }
    query->Release();
  }
}

// The median over five rounds of 100 frames: a busy machine slows some rounds, not all.
template <class Frame>
double MsPerFrame(IDirect3DDevice9* dev, Frame&& frame) {
  for (int i = 0; i < 20; ++i) frame(i);
  Finish(dev);
  constexpr int kRounds = 5, kFrames = 100;
  double rounds[kRounds];
  for (double& round : rounds) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) frame(i);
    Finish(dev);
    round = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kFrames;
  }
  std::sort(std::begin(rounds), std::end(rounds));
  return rounds[kRounds / 2];
}
double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Every slide of the document held in turn: its frames against its picture's alone, and
// what it costs to start: its device objects made (the restore) and its slide begun.
int EverySlide(IDirect3DDevice9* dev, KL_SlideShow_Light& show, int only) {
  auto& slides = show.slides();
  std::vector<double> restore(slides.size(), 0.0);
  for (size_t s = 0; s < slides.size(); ++s) {
    if (!slides[s]) continue;
    const auto start = std::chrono::steady_clock::now();
    slides[s]->BuildRuntime();
    restore[s] = MsSince(start);
  }
  for (int32_t s = 0; s < int32_t(slides.size()); ++s) {
    KL_SlideContainer* slide = slides[size_t(s)].Get();
    if (!slide || !slide->renderer() || (only >= 0 && s != only)) continue;
    const auto holding = std::chrono::steady_clock::now();
    show.HoldSlide(s, 0.0f);
    const double begun = MsSince(holding);
    auto frame = [&](int i) {
      show.FrameMove(0.016f * float(i));
      dev->BeginScene();
      show.Render(nullptr);
      dev->EndScene();
    };
    const double ms = MsPerFrame(dev, frame);
    long allocations = 0;
    {
      test::AllocationCounter counting;
      for (int i = 600; i < 700; ++i) frame(i);
      allocations = counting.Count();
    }
    KL_2D_Light* picture = slide->renderer();
    const double bare = MsPerFrame(dev, [&](int i) {
      picture->FrameMove(0.016f * float(i));
      dev->BeginScene();
      picture->RenderPicture(false);
      picture->FinishFrame(false);
      dev->EndScene();
    });
    std::printf("slide %d: %.3f ms/frame, bare picture %.3f ms/frame, ratio %.2f, %ld allocations in 100 frames; "
                "restore %.1f ms, slide start %.1f ms\n",
                int(s), ms, bare, ms / bare, allocations, restore[size_t(s)], begun);
  }
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  std::string error;
  // The saver's own set-up: a 1280 x 720 back buffer with its depth buffer.
  auto device = test::TestDevice::Create(1280, 720, &error);
  if (!device) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
  PictureView view;
  ScreenCamera camera;
  view.SetScreenCamera(&camera);
  SetEngineContext({&view, nullptr, nullptr}, device->device());
  Engine().backBufferWidth = 1280;
  Engine().backBufferHeight = 720;
  HRESULT hr = E_FAIL;
  HMODULE module = GetModuleHandleW(nullptr);
  if (argc > 1 && !(module = LoadLibraryExA(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE)))
    return std::fprintf(stderr, "cannot open %s\n", argv[1]), 1;
  LoadedDocument doc = LoadProjectFromResource(module, &hr);
  if (!doc.show) return std::fprintf(stderr, "no document\n"), 1;
  IDirect3DDevice9* dev = device->device();
  if (argc > 1) {
    const int rc = EverySlide(dev, *doc.show, argc > 2 ? std::atoi(argv[2]) : -1);
    MakeResourceManagerCurrent(nullptr, nullptr);
    SetEngineContext({}, nullptr);
    return rc;
  }
  doc.show->slides()[0]->BuildRuntime();
  const double slide = MsPerFrame(dev, [&](int i) {
    doc.show->FrameMove(0.016f * float(i));
    dev->BeginScene();
    doc.show->Render(nullptr);
    dev->EndScene();
  });
  TexturedQuad quad;
  quad.Set(doc.show->slides()[0]->renderer()->GetBackgroundTexture(), ScreenQuad::FullViewport(1280, 720));
  const double bare = MsPerFrame(dev, [&](int) {
    dev->BeginScene();
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    quad.Draw();
    dev->EndScene();
  });
  // The same slide's picture alone: the camera and the picture, no scene objects.
  KL_2D_Light* picture = doc.show->slides()[0]->renderer();
  const double pictureOnly = MsPerFrame(dev, [&](int i) {
    picture->FrameMove(0.016f * float(i));
    dev->BeginScene();
    picture->RenderPicture(false);
    picture->FinishFrame(false);
    dev->EndScene();
  });
  // Each scene object alone over the picture: where the slide's cost goes.
  const auto& objects = doc.show->slides()[0]->objects();
  for (size_t k = 0; k < objects.size(); ++k) {
    MRV_RenderObj* object = objects[k].Get();
    if (!object) continue;
    const double alone = MsPerFrame(dev, [&](int i) {
      picture->FrameMove(0.016f * float(i));
      object->FrameMove(0.016f * float(i));
      dev->BeginScene();
      picture->RenderPicture(false);
      object->Render(*picture);
      picture->FinishFrame(false);
      dev->EndScene();
    });
    std::printf("object %zu alone over the picture: %.3f ms/frame\n", k, alone);
    if (!object->NeedsBackground()) continue;
    // As the slide draws it: the scene so far into the off-screen pair, copied back under it.
    const std::vector<KL_SafePtr<MRV_RenderObj>> one{objects[k]};
    const double pass = MsPerFrame(dev, [&](int i) {
      picture->FrameMove(0.016f * float(i));
      object->FrameMove(0.016f * float(i));
      dev->BeginScene();
      picture->BeginOffscreenPass();
      picture->RenderPicture(false);
      picture->DrawObjects(one, 1);
      picture->FinishFrame(false);
      dev->EndScene();
    });
    std::printf("object %zu alone through the off-screen pass: %.3f ms/frame\n", k, pass);
  }
  // The show's frame move alone: the per-frame work on the processor (clocks, births, camera
  // and the quads written into their buffers).
  const double moveOnly = MsPerFrame(dev, [&](int i) { doc.show->FrameMove(0.016f * float(i)); });
  std::printf("the frame move alone: %.3f ms/frame\n", moveOnly);
  std::printf("demo slide %.3f ms/frame, bare picture frame %.3f ms/frame (ratio %.2f, goal <= 1.5), "
              "bare textured quad %.3f ms/frame (ratio %.2f)\n",
              slide, pictureOnly, slide / pictureOnly, bare, slide / bare);
  MakeResourceManagerCurrent(nullptr, nullptr);
  SetEngineContext({}, nullptr);
  return 0;
}
