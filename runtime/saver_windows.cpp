// The saver windows: one per monitor in full screen, else one preview or test window.
#include <windows.h>

#include "d3d_saver.h"
#include "resource_ids.h"
#include "test_hooks.h"

namespace {
constexpr wchar_t kWindowClass[] = L"D3DSaverWndClass";
}

// One static procedure serves the whole window class and finds its object through s_instance, so
// no pointer is stored per window. While s_instance is null, messages get the system's default
// handling.
LRESULT CALLBACK CD3DScreensaver::SaverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CD3DScreensaver* saver = s_instance;
  if (!saver) return DefWindowProcW(window, message, wParam, lParam);
  // An exception must not unwind into the system code that called this procedure, so it ends here
  // and the message gets the result 1.
  try {
    return saver->HandleMessage(window, message, wParam, lParam);
  } catch (...) {
    return 1;
  }
}

HRESULT CD3DScreensaver::CreateSaverWindows() {
  WNDCLASSW wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = SaverWindowProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_SAVER_ICON));
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = kWindowClass;
  // The result is not checked: a repeated registration fails because the class exists, and the
  // windows below can still use it. If the class is really missing, window creation fails and
  // reports E_FAIL.
  RegisterClassW(&wc);
  if (test_hooks::RefuseWindows()) return E_FAIL;

  switch (saverMode) {
    case SaverMode::Preview: {
      RECT rc{};
      // A handle that names no window gives no preview (and no child of a stranger).
      if (!parentWindow || !IsWindow(parentWindow) || !GetClientRect(parentWindow, &rc)) return E_FAIL;
      mainWindow = CreateWindowW(kWindowClass, windowTitle, WS_CHILD | WS_VISIBLE, 0, 0, rc.right - rc.left,
                                 rc.bottom - rc.top, parentWindow, nullptr, instance, nullptr);
      if (!mainWindow) return E_FAIL;
      break;
    }
    case SaverMode::FullScreen:
      for (int m = 0; m < monitorCount; ++m) {
        MonitorRecord& record = monitors[m];
        // A display that is not attached to the desktop gets no window.
        if (!record.monitor) continue;
        const RECT& r = record.screenRect;
        // While mainWindow is null this popup has no owner. Later popups are owned by the first
        // one, so destroying that one destroys them too. The rectangle is in desktop coordinates:
        // left 1920 and right 3840 give x 1920 and width 1920.
        record.window = CreateWindowExW(WS_EX_TOPMOST, kWindowClass, windowTitle, WS_POPUP | WS_VISIBLE, r.left,
                                        r.top, r.right - r.left, r.bottom - r.top, mainWindow, nullptr, instance,
                                        nullptr);
        if (!record.window) return E_FAIL;
        if (!mainWindow) mainWindow = record.window;
      }
      if (!mainWindow) return E_FAIL;
      // Full screen returns before the shared tail, which is only for the modes with a single
      // window.
      return S_OK;
    case SaverMode::TestWindow: {
      const DWORD style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE;
      RECT rc{50, 50, 650, 450};
      // Grows the 600 by 400 rectangle outwards by the caption and borders, so that the client
      // area keeps that size.
      AdjustWindowRect(&rc, style, FALSE);
      mainWindow = CreateWindowW(kWindowClass, windowTitle, style, rc.left, rc.top, rc.right - rc.left,
                                 rc.bottom - rc.top, nullptr, nullptr, instance, nullptr);
      if (!mainWindow) return E_FAIL;
      break;
    }
    default:
      return S_OK;
  }
  if (monitorCount == 0) {  // the window needs a record for its error box
    monitorCount = 1;
    monitors[0] = MonitorRecord{};
    monitors[0].adapterIndex = -1;
  }
  monitors[0].window = mainWindow;
  GetClientRect(mainWindow, &renderRect);
  unitRect = renderRect;
  return S_OK;
}
