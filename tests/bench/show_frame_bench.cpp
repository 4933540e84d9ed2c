// Frame cost of the demo slide (its picture under the camera and its effects) against the
// bare picture frame of the same slide and against a bare textured full-screen quad, on
// one 1280 x 720 back buffer with its depth buffer, as the saver draws, in the same run (by
// hand under Wine: wine show_frame_bench.exe).
// The goal for the slide is at most 1.5 times the bare picture frame.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <cstdio>

#include "render/engine_context.h"
#include "render/picture_view.h"
#include "render/screen_quads.h"
#include "runtime/show/document_load.h"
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
}  // namespace

int main() {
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
  LoadedDocument doc = LoadProjectFromResource(GetModuleHandleW(nullptr), &hr);
  if (!doc.show) return std::fprintf(stderr, "no document\n"), 1;
  doc.show->slides()[0]->BuildRuntime();
  IDirect3DDevice9* dev = device->device();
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
  }
  std::printf("demo slide %.3f ms/frame, bare picture frame %.3f ms/frame (ratio %.2f, goal <= 1.5), "
              "bare textured quad %.3f ms/frame (ratio %.2f)\n",
              slide, pictureOnly, slide / pictureOnly, bare, slide / bare);
  MakeResourceManagerCurrent(nullptr, nullptr);
  SetEngineContext({}, nullptr);
  return 0;
}
