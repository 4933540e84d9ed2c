// The test build's hooks, driven by the environment variable ZV_TEST_HOOKS:
//   "clear"          every frame is cleared to magenta, and to cyan after a device reset;
//   "reset-after=N"  the device asks for a reset once, after N frames;
//   "reset-fail"     that reset is given parameters the device refuses;
//   "no-devices"     no device type passes the application's checks;
//   "no-window"      no saver window can be made;
//   "hold-splash=MS" the document is read MS milliseconds after the splash is shown, so a
//                    test sees the splash however fast the machine reads the document;
//   "restore-throws" the application's restore of its device objects throws;
// ZV_TEST_HOOK_LOG names a file that receives one line per noted step, each starting
// with the system tick count; and ZV_TEST_SLIDE_FILE names a file holding a slide number:
// the show goes to that slide (as if its fade-in were over) and stays there, and again
// whenever the number changes, so that a test can look at each slide of a document in turn.
#include "test_hooks.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace test_hooks {
namespace {

struct Settings {
  bool clear = false;
  bool resetFails = false;
  bool refuseDevices = false;
  bool refuseWindows = false;
  bool restoreThrows = false;
  long resetAfter = -1;
  long holdSplashMs = 0;
  std::wstring log;
  std::wstring slideFile;
};

const Settings& Get() {
  static const Settings settings = [] {
    Settings s;
    wchar_t text[256] = {};
    if (GetEnvironmentVariableW(L"ZV_TEST_HOOKS", text, 256) && text[255] == 0) {
      std::wstring hooks(text);
      s.clear = hooks.find(L"clear") != std::wstring::npos;
      s.resetFails = hooks.find(L"reset-fail") != std::wstring::npos;
      s.refuseDevices = hooks.find(L"no-devices") != std::wstring::npos;
      s.refuseWindows = hooks.find(L"no-window") != std::wstring::npos;
      s.restoreThrows = hooks.find(L"restore-throws") != std::wstring::npos;
      const size_t at = hooks.find(L"reset-after=");
      if (at != std::wstring::npos) s.resetAfter = wcstol(hooks.c_str() + at + 12, nullptr, 10);
      const size_t hold = hooks.find(L"hold-splash=");
      if (hold != std::wstring::npos) s.holdSplashMs = wcstol(hooks.c_str() + hold + 12, nullptr, 10);
    }
    wchar_t path[MAX_PATH] = {};
    const DWORD n = GetEnvironmentVariableW(L"ZV_TEST_HOOK_LOG", path, MAX_PATH);
    if (n > 0 && n < MAX_PATH) s.log = path;
    wchar_t slide[MAX_PATH] = {};
    const DWORD m = GetEnvironmentVariableW(L"ZV_TEST_SLIDE_FILE", slide, MAX_PATH);
    if (m > 0 && m < MAX_PATH) s.slideFile = slide;
    return s;
  }();
  return settings;
}

long g_frames = 0;
int g_resets = 0;
bool g_documentLoaded = false;

}  // namespace

HRESULT CooperativeLevel(HRESULT real) {
  const Settings& s = Get();
  if (s.resetAfter >= 0 && ++g_frames == s.resetAfter + 1 && real == D3D_OK) return D3DERR_DEVICENOTRESET;
  return real;
}

void Note(const wchar_t* what) {
  if (wcscmp(what, L"restored") == 0) ++g_resets;
  if (wcscmp(what, L"document loaded") == 0) g_documentLoaded = true;
  const Settings& s = Get();
  if (s.log.empty()) return;
  if (FILE* f = _wfopen(s.log.c_str(), L"a")) {
    fwprintf(f, L"%lu %ls\n", GetTickCount(), what);
    fclose(f);
  }
}

D3DPRESENT_PARAMETERS ResetParameters(const D3DPRESENT_PARAMETERS& real) {
  D3DPRESENT_PARAMETERS pp = real;
  if (Get().resetFails) pp.BackBufferCount = 100;  // more than any device allows
  return pp;
}

bool RefuseDevices() { return Get().refuseDevices; }

bool RefuseWindows() { return Get().refuseWindows; }

void BeforeDocumentLoad() {
  const long ms = Get().holdSplashMs;
  if (ms > 0 && ms <= 10000) Sleep(static_cast<DWORD>(ms));
}

void BeforeRestore() {
  if (Get().restoreThrows) throw std::runtime_error("restore asked to fail");
}

void Presented(int unit) {
  static bool noted[16] = {};
  static bool notedShow[16] = {};
  if (unit < 0 || unit >= 16) return;
  wchar_t text[48];
  if (!noted[unit]) {
    noted[unit] = true;
    swprintf(text, 48, L"presented unit %d", unit);
    Note(text);
  } else if (g_documentLoaded && !notedShow[unit]) {
    // The first frame after the load is the first frame of the show (start-up timing).
    notedShow[unit] = true;
    swprintf(text, 48, L"presented show unit %d", unit);
    Note(text);
  }
}

int HeldSlide() {
  static int held = -1;
  static DWORD lastRead = 0;
  static bool read = false;
  const Settings& s = Get();
  if (s.slideFile.empty()) return -1;
  const DWORD now = GetTickCount();
  if (read && now - lastRead < 100) return held;
  read = true;
  lastRead = now;
  if (FILE* f = _wfopen(s.slideFile.c_str(), L"r")) {
    int n = -1;
    if (fscanf(f, "%d", &n) == 1 && n >= 0) held = n;
    fclose(f);
  }
  return held;
}

bool Render(IDirect3DDevice9* device, float) {
  if (!Get().clear || !device) return false;
  const D3DCOLOR colour = g_resets == 0 ? D3DCOLOR_XRGB(255, 0, 255) : D3DCOLOR_XRGB(0, 255, 255);
  device->Clear(0, nullptr, D3DCLEAR_TARGET, colour, 1.0f, 0);
  if (SUCCEEDED(device->BeginScene())) device->EndScene();
  return true;
}

}  // namespace test_hooks
