// Entry point of the screensaver. For now it understands the test-window switch (/t),
// ends at once on /r, and opens nothing otherwise; the full set of saver modes comes
// with the saver shell.
#include <windows.h>

#include "resource_ids.h"

namespace {

LRESULT CALLBACK SkeletonWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

wchar_t SwitchLetter(const wchar_t* commandLine) {
  for (const wchar_t* p = commandLine; *p; ++p) {
    if ((*p == L'/' || *p == L'-') && p[1]) return static_cast<wchar_t>(p[1] | 0x20);
  }
  return 0;
}

int RunTestWindow(HINSTANCE instance) {
  wchar_t title[200] = L"Screen Saver";
  LoadStringW(instance, IDS_WINDOW_TITLE, title, 200);
  WNDCLASSW wc{};
  wc.lpfnWndProc = SkeletonWindowProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_SAVER_ICON));
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = L"D3DSaverWndClass";
  if (!RegisterClassW(&wc)) return 1;
  RECT rc{50, 50, 650, 450};
  const DWORD style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE;
  AdjustWindowRect(&rc, style, FALSE);
  HWND window = CreateWindowW(wc.lpszClassName, title, style, rc.left, rc.top, rc.right - rc.left,
                              rc.bottom - rc.top, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  switch (SwitchLetter(GetCommandLineW())) {
    case L't':
      return RunTestWindow(instance);
    default:
      return 0;
  }
}
