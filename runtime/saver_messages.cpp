// The framework's window procedure: painting, the rules that end a run, the preview's
// start-up timer and the playlist's events.
#include <windows.h>

#include "d3d_saver.h"
#include "error_codes.h"
#include "test_hooks.h"

namespace {
constexpr UINT kPreviewTimer = 1;
constexpr UINT kGraphEventMessage = 0x8000;  // WM_APP: the playlist graph's notification
}  // namespace

LRESULT CD3DScreensaver::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
      // Closing a preview or test window ends the run here; a full-screen run reaches Shutdown
      // through InterruptSaver.
      if (saverMode == SaverMode::Preview || saverMode == SaverMode::TestWindow) Shutdown();
      break;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      if (errorFlag || saverMode != SaverMode::Preview) {
        PaintWindow(window, dc);
      } else {
        RECT rc;
        GetClientRect(window, &rc);
        FillRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      }
      EndPaint(window, &ps);
      return 0;
    }
    case WM_ACTIVATEAPP:
      // A zero wParam means another application became active, which counts as an interruption
      // just like a key or click.
      if (wParam) break;
      [[fallthrough]];
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (saverMode != SaverMode::TestWindow) {
        test_hooks::Note(L"interrupt by message", message, wParam);
        InterruptSaver();
      }
      break;
    case WM_SETCURSOR:
      if (saverMode == SaverMode::FullScreen && !checkingPassword) {
        SetCursor(nullptr);
        return TRUE;
      }
      break;
    case WM_ERASEBKGND:
      // Nonzero tells Windows the background needs no erasing; WM_PAINT does all the drawing.
      return 1;
    case WM_SYSCOMMAND:
      if (saverMode == SaverMode::FullScreen) {
        // Windows uses the low four bits of wParam itself, so they are masked off: 0xF063 still
        // matches SC_CLOSE, 0xF060.
        switch (wParam & 0xFFF0) {
          case SC_NEXTWINDOW:
          case SC_PREVWINDOW:
          case SC_CLOSE:
          case SC_SCREENSAVE:
            return 0;
        }
      }
      break;
    case WM_TIMER:
      // Releases the waiting loop in Create. The timer would repeat, so it is killed on its first
      // tick.
      waitingForPreview = false;
      KillTimer(window, kPreviewTimer);
      break;
    case WM_MOUSEMOVE:
      // The casts keep the sign: 0xFFFF is -1, not 65535, for a point left of or above the window.
      if (saverMode != SaverMode::TestWindow &&
          mouseMoves.OnMove(short(LOWORD(lParam)), short(HIWORD(lParam)))) {
        test_hooks::Note(L"interrupt by mouse move", short(LOWORD(lParam)), short(HIWORD(lParam)));
        InterruptSaver();
      }
      break;
    case WM_POWERBROADCAST:
      // With a password function loaded the run survives a suspend, so the password is still asked
      // for afterwards.
      if (wParam == PBT_APMSUSPEND && !verifyPassword) InterruptSaver();
      break;
    case WM_USER:
      SetTimer(window, kPreviewTimer, 500, nullptr);
      break;
    case kGraphEventMessage: {
      long code = 0;
      if (ReadGraphEvent(&code)) OnGraphEvent(code);
      break;
    }
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void CD3DScreensaver::InterruptSaver() {
  // A preview never gets past this line, nor does a full-screen run whose password check is
  // already open, so messages arriving meanwhile cannot start a second one.
  if (saverMode != SaverMode::TestWindow && !(saverMode == SaverMode::FullScreen && !checkingPassword)) return;
  if (saverMode == SaverMode::FullScreen && isWin9x && verifyPassword) {
    // Devices go before the password dialog opens. The unit records and unitCount stay, because a
    // refused password rebuilds the devices from them.
    for (int i = 0; i < unitCount; ++i) {
      SelectUnit(i);
      if (units[i].objectsRestored) {
        InvalidateDeviceObjects();
        units[i].objectsRestored = false;
      }
      if (units[i].objectsCreated) {
        DestroyDeviceObjects();
        units[i].objectsCreated = false;
      }
      units[i].device.Reset();
    }
    device_ = nullptr;
    for (int a = 0; a < adapterCount; ++a) {
      if (adapters[a] && adapters[a]->window) {
        ShowWindow(adapters[a]->window, SW_RESTORE);
        ShowWindow(adapters[a]->window, SW_MAXIMIZE);
      }
    }
    // While this is set, WM_SETCURSOR leaves the pointer visible for the dialog.
    checkingPassword = true;
    const BOOL ended = verifyPassword(mainWindow);
    checkingPassword = false;
    if (!ended) {
      // Wrong or cancelled password: the run goes on with fresh devices.
      SetCursor(nullptr);
      // Moves made during the dialog were counted too; without the reset the next one could end
      // the run.
      mouseMoves.ResetCount();
      for (int i = 0; i < unitCount; ++i) {
        RenderUnit& unit = units[i];
        Microsoft::WRL::ComPtr<IDirect3DDevice9> device;
        // The unit's stored adapter, behaviour and present parameters are used again. After a
        // failure the unit stays without a device, and the stored error turns SaverLoop to the
        // error box.
        if (FAILED(d3d->CreateDevice(UINT(unit.adapterIndex), unit.deviceType, mainWindow, unit.behaviour,
                                     &unit.presentParameters, &device))) {
          StoreError(saver_error::kCreateDeviceFailed);
          continue;
        }
        unit.device = device;
        SelectUnit(i);
        if (SUCCEEDED(CreateDeviceObjects())) {
          unit.objectsCreated = true;
          if (SUCCEEDED(RestoreDeviceObjects())) {
            unit.objectsRestored = true;
          } else {
            StoreError(saver_error::kDeviceObjectsFailed);
          }
        } else {
          StoreError(saver_error::kDeviceObjectsFailed);
        }
      }
      return;
    }
    // Everything in the units was released above, so Cleanup3DEnvironment is left none to visit.
    unitCount = 0;
  }
  Shutdown();
}
