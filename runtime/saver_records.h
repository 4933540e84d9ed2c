// The records the framework keeps per monitor, per Direct3D adapter and per render unit.
#pragma once

#include <windows.h>
#include <d3d9.h>
#include <wrl/client.h>

#include "error_box.h"

constexpr int kMaxMonitors = 9;
constexpr int kMaxRenderUnits = 9;
constexpr int kMaxAdapters = 9;
constexpr int kMaxDevicesPerAdapter = 3;
constexpr int kMaxModesPerDevice = 150;
constexpr int kMaxListedModes = 100;

struct MonitorRecord {
  wchar_t adapterDescription[128];
  wchar_t monitorDescription[128];
  HMONITOR monitor;  // null when the display is not attached to the desktop
  RECT screenRect;
  int adapterIndex;  // the Direct3D adapter driving it, -1 when none
  HWND window;       // the saver window on this monitor
  ErrorBox errorBox;
};

struct ModeRecord {
  UINT width;
  UINT height;
  D3DFORMAT format;
  DWORD behaviour;  // the vertex-processing flags that passed
  D3DFORMAT depthFormat;
};

struct DeviceRecord {
  D3DDEVTYPE type;
  D3DCAPS9 caps;
  const wchar_t* label;  // "HAL", "SW" or "REF"
  bool canWindow;        // the desktop format passed: a windowed device is possible
  int modeCount;
  ModeRecord modes[kMaxModesPerDevice];
  int chosenMode;
};

struct AdapterRecord {
  int monitorIndex;
  D3DADAPTER_IDENTIFIER9 identifier;  // its device GUID is the stored "Adapter ID"
  D3DDISPLAYMODE desktopMode;
  int deviceCount;
  DeviceRecord devices[kMaxDevicesPerAdapter];
  bool hasHardware, usableHardware;
  bool hasSoftware, usableSoftware;
  UINT userWidth, userHeight;  // the user's display mode; all 0 = automatic
  D3DFORMAT userFormat;
  bool leaveBlack;
  bool disableHardware;
  int chosenDevice;
  HWND window;  // the saver window its device presents to
};

struct RenderUnit {
  int adapterIndex;
  int monitorIndex;
  D3DDEVTYPE deviceType;
  DWORD behaviour;
  Microsoft::WRL::ComPtr<IDirect3DDevice9> device;
  D3DPRESENT_PARAMETERS presentParameters;
  bool objectsCreated;
  bool objectsRestored;
  wchar_t deviceStatsText[90];
  wchar_t frameStatsText[40];
};

inline bool Is32BitFormat(D3DFORMAT f) { return f == D3DFMT_X8R8G8B8 || f == D3DFMT_A8R8G8B8; }
inline bool Is16BitFormat(D3DFORMAT f) {
  return f == D3DFMT_R5G6B5 || f == D3DFMT_X1R5G5B5 || f == D3DFMT_A1R5G5B5 || f == D3DFMT_A4R4G4B4 ||
         f == D3DFMT_X4R4G4B4;
}
