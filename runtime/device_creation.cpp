// Creation of a render unit's device: full screen at a chosen or stored mode with fallback
// to lower modes, or windowed on the desktop format.
#include <cstdio>

#include "d3d_saver.h"
#include "error_codes.h"
#include "mode_choice.h"
#include "settings_registry.h"

namespace {

// Gives the first match in list order, or -1; needWindow also requires that the device can run in
// a window.
int FindDevice(const AdapterRecord& adapter, D3DDEVTYPE type, bool needWindow) {
  for (int i = 0; i < adapter.deviceCount; ++i) {
    if (adapter.devices[i].type == type && (!needWindow || adapter.devices[i].canWindow)) return i;
  }
  return -1;
}

// Tries hardware first, then a software device, then the reference device if allowed. With
// disableHardware set, no software device and no reference allowed, the result is -1, which both
// callers turn into kNoHardwareDevice.
int ChooseDevice(const AdapterRecord& adapter, bool allowReference, bool needWindow) {
  int index = -1;
  if (!adapter.disableHardware) index = FindDevice(adapter, D3DDEVTYPE_HAL, needWindow);
  if (index < 0) index = FindDevice(adapter, D3DDEVTYPE_SW, needWindow);
  if (index < 0 && allowReference) index = FindDevice(adapter, D3DDEVTYPE_REF, needWindow);
  return index;
}

}  // namespace

// Starts at the mode ChooseFullScreenMode picks and steps down until a device is both created and
// accepted by CheckDevice. The loop rereads dev.chosenMode on each pass, so it relies on
// FindNextLowerMode to move it. When no lower mode is left, the last error is returned and the
// unit is unchanged.
HRESULT CD3DScreensaver::CreateFullScreenDevice(RenderUnit& unit) {
  AdapterRecord& adapter = *adapters[unit.adapterIndex];
  const int deviceIndex = ChooseDevice(adapter, allowReferenceDevice, false);
  if (deviceIndex < 0) return saver_error::kNoHardwareDevice;
  adapter.chosenDevice = deviceIndex;
  DeviceRecord& dev = adapter.devices[deviceIndex];

  dev.chosenMode = ChooseFullScreenMode(adapter, dev);

  HRESULT hr = E_FAIL;
  bool retried = false;
  for (;;) {
    const ModeRecord& m = dev.modes[dev.chosenMode];
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = m.width;
    pp.BackBufferHeight = m.height;
    pp.BackBufferFormat = m.format;
    pp.BackBufferCount = 1;
    pp.MultiSampleType = D3DMULTISAMPLE_NONE;
    pp.SwapEffect = fullScreenSwapEffect;
    pp.hDeviceWindow = adapter.window;
    pp.Windowed = FALSE;
    pp.EnableAutoDepthStencil = useDepthBuffer;
    pp.AutoDepthStencilFormat = m.depthFormat;
    pp.FullScreen_RefreshRateInHz = D3DPRESENT_RATE_DEFAULT;
    pp.PresentationInterval = D3DPRESENT_INTERVAL_ONE;
    // Declared inside the loop so that a device CheckDevice refused is released before the next
    // mode is tried; otherwise it would still hold the adapter.
    Microsoft::WRL::ComPtr<IDirect3DDevice9> device;
    // The focus window is mainWindow for every unit, while hDeviceWindow is the adapter's own
    // window: Direct3D 9 wants full-screen devices on several adapters to share one focus window.
    hr = d3d->CreateDevice(UINT(unit.adapterIndex), dev.type, mainWindow, m.behaviour, &pp, &device);
    if (SUCCEEDED(hr)) {
      hr = CheckDevice(device.Get());
      if (SUCCEEDED(hr)) {
        unit.device = device;
        unit.deviceType = dev.type;
        unit.behaviour = m.behaviour;
        unit.presentParameters = pp;
        break;
      }
    }
    if (!FindNextLowerMode(dev)) return hr;
    retried = true;
  }
  // Only a fallback is recorded, so a first attempt that works leaves the user's mode as it was.
  // The next run can then start from a mode known to work.
  if (retried) {
    const ModeRecord& m = dev.modes[dev.chosenMode];
    adapter.userWidth = m.width;
    adapter.userHeight = m.height;
    adapter.userFormat = m.format;
    StoreWorkingMode(adapter);
  }
  return S_OK;
}

HRESULT CD3DScreensaver::CreateWindowedDevice(RenderUnit& unit) {
  AdapterRecord& adapter = *adapters[unit.adapterIndex];
  const int deviceIndex = ChooseDevice(adapter, allowReferenceDevice, true);
  if (deviceIndex < 0) return saver_error::kNoHardwareDevice;
  adapter.chosenDevice = deviceIndex;
  DeviceRecord& dev = adapter.devices[deviceIndex];

  const D3DFORMAT desktop = adapter.desktopMode.Format;
  // The desktop format comes first, as it needs no colour conversion when presenting. The others
  // are tried in order, each checked against the desktop format; one equal to it is merely tested
  // twice.
  const D3DFORMAT candidates[] = {desktop, D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_R5G6B5};
  D3DFORMAT format = D3DFMT_UNKNOWN, depth = D3DFMT_UNKNOWN;
  DWORD behaviour = 0;
  for (D3DFORMAT candidate : candidates) {
    if (FAILED(d3d->CheckDeviceType(UINT(unit.adapterIndex), dev.type, desktop, candidate, TRUE))) continue;
    // Fills behaviour and depth for this candidate, so the loop stops at once to keep all three
    // values matched.
    if (FindBehaviour(UINT(unit.adapterIndex), dev.caps, dev.type, candidate, &behaviour, &depth)) {
      format = candidate;
      break;
    }
  }
  if (format == D3DFMT_UNKNOWN) return E_FAIL;

  D3DPRESENT_PARAMETERS pp{};
  // In windowed mode a zero width and height make Direct3D size the back buffer from the client
  // area of hDeviceWindow.
  pp.BackBufferWidth = 0;
  pp.BackBufferHeight = 0;
  pp.BackBufferFormat = format;
  pp.BackBufferCount = 1;
  pp.MultiSampleType = D3DMULTISAMPLE_NONE;
  pp.SwapEffect = windowedSwapEffect;
  pp.hDeviceWindow = adapter.window;
  pp.Windowed = TRUE;
  pp.EnableAutoDepthStencil = useDepthBuffer;
  pp.AutoDepthStencilFormat = depth;
  // Direct3D requires zero here for a windowed device.
  pp.FullScreen_RefreshRateInHz = 0;
  pp.PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
  Microsoft::WRL::ComPtr<IDirect3DDevice9> device;
  const HRESULT hr = d3d->CreateDevice(UINT(unit.adapterIndex), dev.type, mainWindow, behaviour, &pp, &device);
  // The unit is filled only on success, so a failed call leaves its earlier contents in place.
  if (SUCCEEDED(hr)) {
    unit.device = device;
    unit.deviceType = dev.type;
    unit.behaviour = behaviour;
    unit.presentParameters = pp;
  }
  return hr;
}
