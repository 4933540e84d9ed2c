#include "render/show/splash_frame.h"

#include "render/engine_context.h"
#include "render/screen_quads.h"

namespace zv {

bool DrawSplashFrame(IDirect3DDevice9* device, LoadingQuad& splash) {
  if (!device) return false;
  if (!splash.texture()) {
    const EngineContext& e = Engine();
    splash.Load(e.backBufferWidth, e.backBufferHeight);  // opaque white vertices
  }
  if (FAILED(device->BeginScene())) return false;
  device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  // A missing splash image leaves the frame black rather than a white square.
  if (splash.texture()) splash.Draw();
  device->EndScene();
  return true;
}

}  // namespace zv
