// The two-step start of the framework (Create, then Run), the set-up of a saver run and
// its orderly end.
#include <windows.h>

#include "bounded_copy.h"
#include "d3d_saver.h"
#include "error_codes.h"
#include "test_hooks.h"

CD3DScreensaver* CD3DScreensaver::s_instance = nullptr;

CD3DScreensaver::CD3DScreensaver() { s_instance = this; }

CD3DScreensaver::~CD3DScreensaver() {
  if (s_instance == this) s_instance = nullptr;
}

void CD3DScreensaver::StoreError(HRESULT code) {
  errorFlag = true;
  errorCode = code;
}

HRESULT CD3DScreensaver::Create(HINSTANCE module) {
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_IDLE);
  instance = module;

  const CommandLineChoice choice = ParseCommandLine(GetCommandLineW());
  saverMode = choice.mode;
  parentWindow = reinterpret_cast<HWND>(choice.parentWindow);
  EnumerateMonitors();

  if (saverMode == SaverMode::Preview || saverMode == SaverMode::FullScreen ||
      saverMode == SaverMode::TestWindow) {
    const HRESULT hr = CreateSaverWindows();
    if (FAILED(hr)) StoreError(hr);
  }

  // The preview waits half a second before it takes Direct3D, so that a quick change of
  // choice in the display settings does not create a device per click. Without a window
  // there is nothing to wait for.
  if (saverMode == SaverMode::Preview && mainWindow) {
    waitingForPreview = true;
    PostMessageW(mainWindow, WM_USER, 0, 0);
    MSG msg;
    while (waitingForPreview) {
      const BOOL got = GetMessageW(&msg, mainWindow, 0, 0);
      if (got == 0 || got == -1 || !IsWindow(mainWindow)) {
        // The quit message (or a window already gone) ends the wait; keep the quit for the loop.
        if (got == 0) PostQuitMessage(0);
        break;
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }

  d3d.Attach(Direct3DCreate9(D3D_SDK_VERSION));
  if (!d3d) {
    StoreError(saver_error::kNoDirect3D);
    return S_OK;
  }
  HRESULT hr = RegisterSoftwareDevice();
  if (SUCCEEDED(hr)) hr = BuildDeviceList();
  if (FAILED(hr)) {
    StoreError(hr);
    return S_OK;
  }
  bool anyUsable = false;
  for (int a = 0; a < adapterCount; ++a) {
    if (adapters[a] && (adapters[a]->usableHardware || adapters[a]->usableSoftware)) anyUsable = true;
  }
  if (!anyUsable) {
    StoreError(saver_error::kNoCompatibleDevices);
    return S_OK;
  }
  ReadSettings();
  if (saverMode == SaverMode::FullScreen || saverMode == SaverMode::TestWindow) {
    CreatePlaylistGraph(mainWindow);
  }
  return S_OK;
}

INT CD3DScreensaver::Run() {
  auto showError = [this](HRESULT code) {
    wchar_t text[400];
    GetErrorText(code, text, 400);
    MessageBoxW(parentWindow && IsWindow(parentWindow) ? parentWindow : nullptr, text, windowTitle,
                MB_OK | MB_ICONERROR);
  };
  switch (saverMode) {
    case SaverMode::Configure:
      if (errorFlag) {
        showError(errorCode);
      } else {
        ShowConfigDialog();
      }
      break;
    case SaverMode::Preview:
    case SaverMode::FullScreen:
    case SaverMode::TestWindow: {
      const HRESULT hr = RunSaver();
      if (FAILED(hr)) showError(hr);
      break;
    }
    case SaverMode::ChangePassword:
      ChangePassword();
      break;
    case SaverMode::Inert:
      break;
  }
  for (auto& adapter : adapters) adapter.reset();
  adapterCount = 0;
  d3d.Reset();
  return 0;
}

HRESULT CD3DScreensaver::RunSaver() {
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof(version);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  GetVersionExW(&version);
#pragma GCC diagnostic pop
  isWin9x = version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;

  if (saverMode == SaverMode::FullScreen && isWin9x) {
    HKEY desktop;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, KEY_READ, &desktop) == ERROR_SUCCESS) {
      DWORD usePassword = 0, size = sizeof(usePassword), type = 0;
      if (RegQueryValueExW(desktop, L"ScreenSaveUsePassword", nullptr, &type,
                           reinterpret_cast<BYTE*>(&usePassword), &size) == ERROR_SUCCESS &&
          type == REG_DWORD && usePassword) {
        // Only the system's own copy: never one planted next to the program or on the path.
        passwordLibrary = LoadLibraryExW(L"PASSWORD.CPL", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (passwordLibrary) {
          verifyPassword = reinterpret_cast<VerifyPasswordProc>(
              reinterpret_cast<void*>(GetProcAddress(passwordLibrary, "VerifyScreenSavePwd")));
        }
      }
      RegCloseKey(desktop);
    }
  }

  // Without a window there is nothing to draw the error box in and no window whose
  // destruction would end the loop. A preview's window belongs to the display settings,
  // which are gone or going, so it ends quietly; a full-screen or test run tells the user
  // why it ends instead of ending as if it had run.
  if (!mainWindow) {
    if (saverMode == SaverMode::Preview) return S_OK;
    return errorFlag && FAILED(errorCode) ? errorCode : E_FAIL;
  }

  clock_.Start();
  if (!errorFlag) {
    const HRESULT hr = InitScene();
    if (FAILED(hr)) return hr;
    Initialize3DEnvironment();
  }
  if (saverMode == SaverMode::FullScreen) SystemParametersInfoW(SPI_SETSCREENSAVERRUNNING, TRUE, nullptr, 0);
  SaverLoop();
  return S_OK;
}

void CD3DScreensaver::ChangePassword() {
  HMODULE mpr = LoadLibraryExW(L"MPR.DLL", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!mpr) return;
  using PwdChangePasswordProc = DWORD(WINAPI*)(LPCSTR, HWND, DWORD, LPVOID);
  auto change = reinterpret_cast<PwdChangePasswordProc>(
      reinterpret_cast<void*>(GetProcAddress(mpr, "PwdChangePasswordA")));
  if (change) change("SCRSAVE", parentWindow, 0, nullptr);
  FreeLibrary(mpr);
}

void CD3DScreensaver::Cleanup3DEnvironment() {
  for (int i = 0; i < unitCount; ++i) {
    SelectUnit(i);
    RenderUnit& unit = units[i];
    if (unit.objectsRestored) {
      InvalidateDeviceObjects();
      unit.objectsRestored = false;
    }
    if (unit.objectsCreated) {
      DestroyDeviceObjects();
      unit.objectsCreated = false;
    }
    unit.device.Reset();
  }
  device_ = nullptr;
  currentUnit = -1;
  unitCount = 0;
  d3d.Reset();
}

void CD3DScreensaver::Shutdown() {
  if (saverMode == SaverMode::FullScreen) SystemParametersInfoW(SPI_SETSCREENSAVERRUNNING, FALSE, nullptr, 0);
  Cleanup3DEnvironment();
  Cleanup();
  if (passwordLibrary) {
    FreeLibrary(passwordLibrary);
    passwordLibrary = nullptr;
    verifyPassword = nullptr;
  }
  test_hooks::Note(L"shutdown");
  PostQuitMessage(0);
}
