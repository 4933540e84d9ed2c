// Monitors, the choice of the rendering adapter, and the render units made on them.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "bounded_copy.h"
#include "d3d_saver.h"
#include "error_codes.h"
#include "test_hooks.h"

namespace {

// Carries the wanted display name into MatchMonitor and the monitor and its rectangle back out.
struct MonitorSearch {
  const wchar_t* device;
  HMONITOR found;
  RECT rect;
};

BOOL CALLBACK MatchMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  auto* search = reinterpret_cast<MonitorSearch*>(data);
  MONITORINFOEXW info{};
  info.cbSize = sizeof(info);
  if (GetMonitorInfoW(monitor, &info) && wcscmp(info.szDevice, search->device) == 0) {
    search->found = monitor;
    search->rect = info.rcMonitor;
    // FALSE stops the enumeration at the first match. EnumDisplayMonitors then also returns FALSE,
    // which is why MonitorOfDevice looks at found and not at that result.
    return FALSE;
  }
  return TRUE;
}

// Returns null and leaves the rectangle as it was when no monitor carries the name.
HMONITOR MonitorOfDevice(const wchar_t* device, RECT* rect) {
  MonitorSearch search{device, nullptr, {}};
  EnumDisplayMonitors(nullptr, nullptr, MatchMonitor, reinterpret_cast<LPARAM>(&search));
  if (search.found) *rect = search.rect;
  return search.found;
}

}  // namespace

void CD3DScreensaver::EnumerateMonitors() {
  monitorCount = 0;
  DISPLAY_DEVICEW display{};
  display.cb = sizeof(display);
  // The index i runs over every display device, while monitorCount advances only for those kept,
  // so a skipped mirroring driver leaves no gap in the array.
  for (DWORD i = 0; monitorCount < kMaxMonitors && EnumDisplayDevicesW(nullptr, i, &display, 0); ++i) {
    if (display.StateFlags & DISPLAY_DEVICE_MIRRORING_DRIVER) {
      display.cb = sizeof(display);
      continue;
    }
    MonitorRecord& m = monitors[monitorCount];
    m = MonitorRecord{};
    // An index of -1 fails the range checks in FindBestAdapter and Initialize3DEnvironment, so a
    // monitor without an adapter is passed over there.
    m.adapterIndex = -1;
    CopyBounded(m.adapterDescription, display.DeviceString);
    DISPLAY_DEVICEW monitor{};
    monitor.cb = sizeof(monitor);
    // Given a display's name, the same function lists the monitors attached to it; index 0 is the
    // first.
    if (EnumDisplayDevicesW(display.DeviceName, 0, &monitor, 0)) {
      CopyBounded(m.monitorDescription, monitor.DeviceString);
    }
    // A display outside the desktop is still recorded, but with a null monitor and an empty
    // rectangle.
    if (display.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP) {
      DEVMODEW mode{};
      mode.dmSize = sizeof(mode);
      if (EnumDisplaySettingsW(display.DeviceName, ENUM_CURRENT_SETTINGS, &mode) && mode.dmPelsWidth &&
          mode.dmPelsHeight) {
        const bool primary = (display.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE) != 0;
        const LONG left = primary ? 0 : mode.dmPosition.x;
        const LONG top = primary ? 0 : mode.dmPosition.y;
        // Position plus size gives the far edges: a 1280 by 1024 display placed at x 1024 spans
        // 1024 to 2304.
        m.screenRect = RECT{left, top, left + LONG(mode.dmPelsWidth), top + LONG(mode.dmPelsHeight)};
        m.monitor = MonitorFromRect(&m.screenRect, MONITOR_DEFAULTTONULL);
      } else {
        // No readable mode (Wine reports none for a second Xinerama head): an empty
        // rectangle would name the primary monitor, so find the display's own monitor.
        m.monitor = MonitorOfDevice(display.DeviceName, &m.screenRect);
      }
    }
    test_hooks::Note(L"monitor", monitorCount, m.monitor != nullptr, m.screenRect.left, m.screenRect.top,
                     m.screenRect.right, m.screenRect.bottom);
    ++monitorCount;
    display = DISPLAY_DEVICEW{};
    display.cb = sizeof(display);
  }
}

// The first monitor with a hardware adapter wins at once. Software is only a fallback, and there
// the last one wins: software on adapters 0 and 1 gives 1, but hardware on adapter 2 gives 2. With
// neither, the index becomes -1 and the result false.
bool CD3DScreensaver::FindBestAdapter(int* adapterIndex) const {
  int software = -1;
  for (int m = 0; m < monitorCount; ++m) {
    const int a = monitors[m].adapterIndex;
    if (a < 0 || a >= adapterCount || !adapters[a]) continue;
    if (adapters[a]->usableHardware) {
      *adapterIndex = a;
      return true;
    }
    if (adapters[a]->usableSoftware) software = a;
  }
  *adapterIndex = software;
  return software >= 0;
}

// Full screen makes one unit per usable monitor; the other modes make a single windowed unit on
// the best adapter. Device objects follow only when no error was stored on the way. Run it after
// the windows exist and the device list is built.
void CD3DScreensaver::Initialize3DEnvironment() {
  if (saverMode == SaverMode::FullScreen) {
    windowed = false;
    if (oneScreenOnly) {
      // Every adapter is blacked out first, then the best one is let through again.
      for (int a = 0; a < adapterCount; ++a) {
        if (adapters[a]) adapters[a]->leaveBlack = true;
      }
      int best;
      if (FindBestAdapter(&best)) {
        adapters[best]->leaveBlack = false;
      } else {
        StoreError(saver_error::kNoCompatibleDevices);
      }
    }
    for (int m = 0; m < monitorCount; ++m) {
      const int a = monitors[m].adapterIndex;
      if (a < 0 || a >= adapterCount || !adapters[a]) continue;
      AdapterRecord& adapter = *adapters[a];
      // With hardware switched off, no software device and no reference device allowed, nothing is
      // left to draw with.
      if (adapter.disableHardware && !adapter.usableSoftware && !allowReferenceDevice) adapter.leaveBlack = true;
      // A monitor skipped here gets no render unit, but its window is still placed over it below.
      if (adapter.leaveBlack || adapter.deviceCount == 0 || unitCount >= kMaxRenderUnits) continue;
      adapter.window = monitors[m].window;
      RenderUnit& unit = units[unitCount];
      unit = RenderUnit{};
      unit.adapterIndex = a;
      unit.monitorIndex = m;
      if (FAILED(CreateFullScreenDevice(unit))) {
        unit = RenderUnit{};
        StoreError(saver_error::kCreateDeviceFailed);
      } else {
        // The count grows only on success, so the slot of a failed unit is used by the next
        // monitor.
        ++unitCount;
      }
    }
  } else {
    windowed = true;
    GetClientRect(mainWindow, &renderRect);
    int best;
    if (!FindBestAdapter(&best)) {
      StoreError(saver_error::kCreateDeviceFailed);
    } else {
      adapters[best]->window = mainWindow;
      RenderUnit& unit = units[0];
      unit = RenderUnit{};
      unit.adapterIndex = best;
      unit.monitorIndex = adapters[best]->monitorIndex;
      if (FAILED(CreateWindowedDevice(unit))) {
        unit = RenderUnit{};
        StoreError(saverMode == SaverMode::Preview ? saver_error::kNoPreview : saver_error::kCreateDeviceFailed);
      } else {
        unitCount = 1;
      }
    }
  }

  bool first = true;
  // Going full screen can change a monitor's display mode, so the rectangles are read again before
  // windows are placed by them.
  for (int m = 0; m < monitorCount; ++m) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (monitors[m].monitor && GetMonitorInfoW(monitors[m].monitor, &info)) monitors[m].screenRect = info.rcMonitor;
  }
  if (saverMode == SaverMode::FullScreen) {
    for (int m = 0; m < monitorCount; ++m) {
      const RECT& r = monitors[m].screenRect;
      if (monitors[m].window) {
        SetWindowPos(monitors[m].window, HWND_TOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOACTIVATE);
      }
    }
    for (int i = 0; i < unitCount; ++i) {
      const RECT& r = monitors[units[i].monitorIndex].screenRect;
      // The first rectangle is copied, so that an older renderRect does not enter the union. Units
      // at 0 to 1024 and 1024 to 2048 then give 0 to 2048 across.
      if (first) {
        renderRect = r;
        first = false;
      } else {
        UnionRect(&renderRect, &renderRect, &r);
      }
    }
  }

  for (int i = 0; i < unitCount; ++i) {
    const D3DPRESENT_PARAMETERS& pp = units[i].presentParameters;
    test_hooks::Note(L"device", i, units[i].monitorIndex, pp.BackBufferWidth, pp.BackBufferHeight, pp.Windowed);
  }
  // After an error the units keep their devices but get no objects; SaverLoop shows the error box
  // instead of rendering.
  if (!errorFlag) {
    for (int i = 0; i < unitCount; ++i) {
      SelectUnit(i);
      if (SUCCEEDED(CreateDeviceObjects())) {
        // Each flag is set only after its step succeeded, and teardown undoes just the steps whose
        // flags are set.
        units[i].objectsCreated = true;
        if (SUCCEEDED(RestoreDeviceObjects())) {
          units[i].objectsRestored = true;
        } else {
          StoreError(saver_error::kDeviceObjectsFailed);
        }
      } else {
        StoreError(saver_error::kDeviceObjectsFailed);
      }
    }
    UpdateDeviceStats();
  }
  mouseMoves.ResetCount();
}

// Makes unit i the one that later device and render calls work on. An index out of range keeps the
// previous selection.
void CD3DScreensaver::SelectUnit(int i) {
  if (i < 0 || i >= unitCount) return;
  RenderUnit& unit = units[i];
  currentUnit = i;
  device_ = unit.device.Get();
  if (!windowed && unit.monitorIndex >= 0) unitRect = monitors[unit.monitorIndex].screenRect;
  backBufferDesc = D3DSURFACE_DESC{};
  if (device_) {
    // The smart pointer drops the back buffer at the end of this block; a reference still held
    // would make a later device Reset fail.
    Microsoft::WRL::ComPtr<IDirect3DSurface9> backBuffer;
    if (SUCCEEDED(device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer))) {
      backBuffer->GetDesc(&backBufferDesc);
    }
  }
  CopyBounded(deviceStatsText, unit.deviceStatsText);
  CopyBounded(frameStatsText, unit.frameStatsText);
  // Comes last, when the device and texts are already those of the new unit.
  SelectRenderUnit(UINT(i));
}

void CD3DScreensaver::UpdateDeviceStats() {
  for (int i = 0; i < unitCount; ++i) {
    RenderUnit& unit = units[i];
    const wchar_t* type = unit.deviceType == D3DDEVTYPE_HAL ? L"HAL" : unit.deviceType == D3DDEVTYPE_SW ? L"SW" : L"REF";
    // Pure is tested first because a pure device also carries the hardware vertex processing flag.
    const wchar_t* processing = (unit.behaviour & D3DCREATE_PUREDEVICE)               ? L"pure hw vp"
                                : (unit.behaviour & D3DCREATE_HARDWARE_VERTEXPROCESSING) ? L"hw vp"
                                : (unit.behaviour & D3DCREATE_MIXED_VERTEXPROCESSING)    ? L"mixed vp"
                                                                                          : L"sw vp";
    std::wstring text = std::wstring(type) + L" (" + processing + L")";
    if (const AdapterRecord* adapter = adapters[unit.adapterIndex].get()) {
      text += L": ";
      // The prefix counts towards the limit of 89: "HAL (hw vp): " takes 13 characters and leaves
      // 76 for the description.
      for (const char* c = adapter->identifier.Description; *c && text.size() < 89; ++c) text += wchar_t(*c);
    }
    CopyBounded(unit.deviceStatsText, text);
  }
}

// Runs once per frame and recomputes the rate after at least a second: 90 frames in 1.2 seconds
// give 75.00. Render3DEnvironment calls it before SelectUnit, which copies the new text in the
// same frame.
void CD3DScreensaver::UpdateFrameStats() {
  ++statsFrames_;
  if (time - statsTime_ < 1.0) return;
  framesPerSecond = float(statsFrames_ / (time - statsTime_));
  statsTime_ = time;
  statsFrames_ = 0;
  for (int i = 0; i < unitCount; ++i) {
    const D3DPRESENT_PARAMETERS& pp = units[i].presentParameters;
    wchar_t text[40];
    swprintf(text, 40, L"%.02f fps (%ux%u)", framesPerSecond, pp.BackBufferWidth, pp.BackBufferHeight);
    CopyBounded(units[i].frameStatsText, text);
  }
}
