// Keeps Wine's desktop up for a whole test session.
// Wine's server closes a desktop one second after the last program other than the
// desktop's own process has left it, and the next program that needs a window starts
// the desktop again and waits at most 10 s for it. On a loaded machine that wait ran out
// and the program's windows could not be made, so a saver ended before it had shown
// anything. This program stays on the desktop with one hidden window until the session's
// Wine server is stopped.
// Usage: desktop_keeper <ready file> (a Windows path), made once the window exists.
#include <windows.h>
#include <shellapi.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = instance;
  wc.lpszClassName = L"ZvDesktopKeeper";
  RegisterClassW(&wc);
  HWND window = CreateWindowW(wc.lpszClassName, L"desktop keeper", WS_OVERLAPPED, 0, 0, 1, 1, nullptr, nullptr,
                              instance, nullptr);
  if (!window) return 1;  // the desktop did not come up: the harness starts another keeper

  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argv && argc > 1) {
    HANDLE ready = CreateFileW(argv[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (ready != INVALID_HANDLE_VALUE) CloseHandle(ready);
  }
  LocalFree(argv);

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  return 0;
}
