// The saver loop: window messages first, else one frame of every render unit (or one
// step of the error box), with device loss and reset.
#include "d3d_saver.h"
#include "error_codes.h"
#include "test_hooks.h"

void CD3DScreensaver::SaverLoop() {
  MSG msg{};
  while (msg.message != WM_QUIT) {
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    } else if (errorFlag) {
      ErrorModeStep();
    } else {
      Render3DEnvironment();
    }
  }
}

void CD3DScreensaver::Render3DEnvironment() {
  time = float(clock_.SinceStart());
  elapsed = float(clock_.SinceLastQuery());
  Advance();
  UpdateFrameStats();

  for (int i = 0; i < unitCount; ++i) {
    SelectUnit(i);
    RenderUnit& unit = units[i];
    if (!unit.device) continue;
    HRESULT level = unit.device->TestCooperativeLevel();
    level = test_hooks::CooperativeLevel(level);
    if (level == D3DERR_DEVICELOST) return;  // nothing can draw until the device comes back
    if (level == D3DERR_DEVICENOTRESET) {
      if (windowed && unit.adapterIndex >= 0 && adapters[unit.adapterIndex]) {
        d3d->GetAdapterDisplayMode(UINT(unit.adapterIndex), &adapters[unit.adapterIndex]->desktopMode);
      }
      if (unit.objectsRestored) {
        InvalidateDeviceObjects();
        test_hooks::Note(L"invalidated");
        unit.objectsRestored = false;
      }
      D3DPRESENT_PARAMETERS pp = test_hooks::ResetParameters(unit.presentParameters);
      HRESULT hr = unit.device->Reset(&pp);
      if (SUCCEEDED(hr)) {
        test_hooks::Note(L"reset");
        SelectUnit(i);  // the back buffer is a new one
        hr = RestoreDeviceObjects();
        if (SUCCEEDED(hr)) {
          unit.objectsRestored = true;
          test_hooks::Note(L"restored");
        } else {
          StoreError(saver_error::kDeviceObjectsFailed);
        }
      } else {
        // Say what went wrong instead of the unspecified-problem text.
        StoreError(saver_error::kResetFailed);
        test_hooks::Note(L"reset failed");
      }
    }
    if (!test_hooks::Render(device_, time)) Render();
  }
  for (int i = 0; i < unitCount; ++i) {
    SelectUnit(i);
    if (device_ && SUCCEEDED(device_->Present(nullptr, nullptr, nullptr, nullptr))) test_hooks::Presented(i);
  }
}
