// Stands in for the display settings' preview: a window of its own, the screensaver
// started with /p and that window's handle, and the window destroyed after a while.
// Usage: preview_host <saver> <seconds> [<width>x<height>] (320x240 unless given). Prints what it saw; exits with the saver's code
// (99 when the saver did not end within 15 s of the window's destruction).
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) {
    RECT rc;
    GetClientRect(window, &rc);
    HBRUSH green = CreateSolidBrush(RGB(0, 128, 0));  // the host's own colour, before the saver draws
    FillRect(reinterpret_cast<HDC>(wParam), &rc, green);
    DeleteObject(green);
    return 1;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void Pump(DWORD milliseconds) {
  const DWORD end = GetTickCount() + milliseconds;
  while (int(end - GetTickCount()) > 0) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    Sleep(10);
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 2;
  const DWORD seconds = DWORD(_wtoi(argv[2]));
  WNDCLASSW wc{};
  wc.lpfnWndProc = HostProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = L"ZentavoPreviewHost";
  RegisterClassW(&wc);
  long width = 320, height = 240;  // the client area
  if (argc > 3 && swscanf(argv[3], L"%ldx%ld", &width, &height) != 2) return 2;
  RECT rc{100, 100, 100 + width, 100 + height};
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE | WS_CLIPCHILDREN;
  AdjustWindowRect(&rc, style, FALSE);
  HWND host = CreateWindowW(wc.lpszClassName, L"Preview Host", style, rc.left, rc.top, rc.right - rc.left,
                            rc.bottom - rc.top, nullptr, nullptr, wc.hInstance, nullptr);
  if (!host) return 3;
  Pump(300);

  std::wstring line = L"\"" + std::wstring(argv[1]) + L"\" /p " + std::to_wstring(reinterpret_cast<uintptr_t>(host));
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  wprintf(L"host window %llu started at %lu\n", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(host)),
          GetTickCount());
  fflush(stdout);
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return 4;
  CloseHandle(pi.hThread);

  Pump(seconds * 1000);
  HWND child = GetWindow(host, GW_CHILD);
  wchar_t className[64] = {};
  if (child) GetClassNameW(child, className, 64);
  RECT childRect{};
  if (child) GetClientRect(child, &childRect);
  wprintf(L"child window: %ls %ldx%ld\n", child ? className : L"none", childRect.right, childRect.bottom);
  fflush(stdout);

  DestroyWindow(host);
  DWORD code = 99;
  const DWORD end = GetTickCount() + 15000;
  while (int(end - GetTickCount()) > 0) {
    if (WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0) {
      GetExitCodeProcess(pi.hProcess, &code);
      break;
    }
    Pump(50);
  }
  CloseHandle(pi.hProcess);
  wprintf(L"saver exit: %lu\n", code);
  fflush(stdout);
  return int(code);
}
