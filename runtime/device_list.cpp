// The lists of adapters, device types and display modes that can run the application.
#include <algorithm>
#include <new>

#include "d3d_saver.h"
#include "mode_choice.h"
#include "test_hooks.h"

namespace {

// The rows here and in kDeviceLabels share one index, and the reference type stands last so that
// BuildDeviceList can leave it out by looping over two entries instead of three.
constexpr D3DDEVTYPE kDeviceTypes[] = {D3DDEVTYPE_HAL, D3DDEVTYPE_SW, D3DDEVTYPE_REF};
constexpr const wchar_t* kDeviceLabels[] = {L"HAL", L"SW", L"REF"};
constexpr int kMaxFormats = 20;

// Orders by width, then height, then falling format value; the device mode lists keep this order,
// so index-based choices such as a first or last match depend on it.
bool ModeBefore(const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) {
  if (a.Width != b.Width) return a.Width < b.Width;
  if (a.Height != b.Height) return a.Height < b.Height;
  return a.Format > b.Format;
}

}  // namespace

// Takes the first candidate that meets both minimums and that Direct3D accepts as a depth surface
// and beside a target of this format. With minimums of 16 and 4, the first three rows are skipped
// and D24S8 is tried first. *depth is written only on success.
bool CD3DScreensaver::FindDepthFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT format, D3DFORMAT* depth) const {
  struct Candidate {
    D3DFORMAT format;
    UINT depthBits, stencilBits;
  };
  static constexpr Candidate kCandidates[] = {
      {D3DFMT_D16, 16, 0},   {D3DFMT_D15S1, 15, 1},  {D3DFMT_D24X8, 24, 0},
      {D3DFMT_D24S8, 24, 8}, {D3DFMT_D24X4S4, 24, 4}, {D3DFMT_D32, 32, 0},
  };
  for (const Candidate& c : kCandidates) {
    if (minDepthBits > c.depthBits || minStencilBits > c.stencilBits) continue;
    if (SUCCEEDED(d3d->CheckDeviceFormat(adapter, type, format, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, c.format)) &&
        SUCCEEDED(d3d->CheckDepthStencilMatch(adapter, type, format, format, c.format))) {
      *depth = c.format;
      return true;
    }
  }
  return false;
}

// The vertex processing to use for a device type at a format: the best that the
// application accepts, with the depth format it needs.
bool CD3DScreensaver::FindBehaviour(UINT adapter, const D3DCAPS9& caps, D3DDEVTYPE type, D3DFORMAT format,
                                    DWORD* behaviour, D3DFORMAT* depth) {
  DWORD tries[4];
  int n = 0;
  if (caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) {
    if (caps.DevCaps & D3DDEVCAPS_PUREDEVICE) tries[n++] = D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE;
    tries[n++] = D3DCREATE_HARDWARE_VERTEXPROCESSING;
    tries[n++] = D3DCREATE_MIXED_VERTEXPROCESSING;
  }
  tries[n++] = D3DCREATE_SOFTWARE_VERTEXPROCESSING;
  for (int i = 0; i < n; ++i) {
    // The application judges the bare processing flags; the multithreaded flag joins only after a
    // try is accepted.
    if (FAILED(CheckDeviceCaps(caps, tries[i], format)) || test_hooks::RefuseDevices()) continue;
    DWORD flags = tries[i];
    if (multithreadedDevice) flags |= D3DCREATE_MULTITHREADED;
    *depth = D3DFMT_UNKNOWN;
    // The depth search does not depend on the vertex processing, so a failure here ends the search
    // rather than moving to the next try. Without a depth buffer the format stays D3DFMT_UNKNOWN.
    if (useDepthBuffer && !FindDepthFormat(adapter, type, format, depth)) return false;
    *behaviour = flags;
    return true;
  }
  return false;
}

// Existing adapter records are reused, so the user's size, format and hardware switch survive a
// second call, while the device lists are built anew.
HRESULT CD3DScreensaver::BuildDeviceList() {
  const UINT count = std::min<UINT>(d3d->GetAdapterCount(), kMaxAdapters);
  for (UINT a = 0; a < count; ++a) {
    if (!adapters[a]) {
      adapters[a].reset(new (std::nothrow) AdapterRecord{});
      if (!adapters[a]) return E_OUTOFMEMORY;
    }
    AdapterRecord& adapter = *adapters[a];
    adapterCount = int(a) + 1;
    d3d->GetAdapterIdentifier(a, 0, &adapter.identifier);
    d3d->GetAdapterDisplayMode(a, &adapter.desktopMode);
    adapter.deviceCount = 0;
    adapter.chosenDevice = 0;
    adapter.leaveBlack = false;
    adapter.monitorIndex = -1;
    // Links monitor and adapter both ways through the shared handle; monitorIndex stays -1 when no
    // listed monitor has it.
    const HMONITOR monitor = d3d->GetAdapterMonitor(a);
    for (int m = 0; m < monitorCount; ++m) {
      if (monitors[m].monitor && monitors[m].monitor == monitor) {
        adapter.monitorIndex = m;
        monitors[m].adapterIndex = int(a);
        break;
      }
    }

    D3DDISPLAYMODE modes[kMaxListedModes];
    int modeCount = 0;
    D3DFORMAT formats[kMaxFormats];
    int formatCount = 0;
    // Slot 0 must hold the desktop format, because canWindow is later read from passed[0].
    formats[formatCount++] = adapter.desktopMode.Format;
    const UINT available = d3d->GetAdapterModeCount(a, D3DFMT_X8R8G8B8);
    for (UINT i = 0; i < available; ++i) {
      D3DDISPLAYMODE mode{};
      if (FAILED(d3d->EnumAdapterModes(a, D3DFMT_X8R8G8B8, i, &mode))) continue;
      if (mode.Width < 640 || mode.Height < 400) continue;
      // Modes that differ only in refresh rate count as one.
      const bool seen = std::any_of(modes, modes + modeCount, [&](const D3DDISPLAYMODE& m) {
        return m.Width == mode.Width && m.Height == mode.Height && m.Format == mode.Format;
      });
      if (seen || modeCount >= kMaxListedModes) continue;
      modes[modeCount++] = mode;
      if (std::find(formats, formats + formatCount, mode.Format) == formats + formatCount && formatCount < kMaxFormats) {
        formats[formatCount++] = mode.Format;
      }
    }
    std::sort(modes, modes + modeCount, ModeBefore);

    const int typeCount = allowReferenceDevice ? 3 : 2;
    for (int t = 0; t < typeCount; ++t) {
      DeviceRecord& device = adapter.devices[adapter.deviceCount];
      device = DeviceRecord{};
      device.type = kDeviceTypes[t];
      device.label = kDeviceLabels[t];
      // deviceCount has not moved, so the next type overwrites this slot.
      if (FAILED(d3d->GetDeviceCaps(a, device.type, &device.caps))) continue;

      bool passed[kMaxFormats] = {};
      DWORD behaviour[kMaxFormats] = {};
      D3DFORMAT depth[kMaxFormats] = {};
      for (int f = 0; f < formatCount; ++f) {
        if (FAILED(d3d->CheckDeviceType(a, device.type, formats[f], formats[f], FALSE))) continue;
        // Set as soon as one format is supported; the usable flags further down also need a mode
        // that passed the application's checks.
        if (device.type == D3DDEVTYPE_HAL) adapter.hasHardware = true;
        if (device.type == D3DDEVTYPE_SW) adapter.hasSoftware = true;
        passed[f] = FindBehaviour(a, device.caps, device.type, formats[f], &behaviour[f], &depth[f]);
      }
      // Modes run in the outer loop to keep the sorted order. Formats are unique, so a mode is
      // added at most once per device.
      for (int i = 0; i < modeCount; ++i) {
        for (int f = 0; f < formatCount; ++f) {
          if (!passed[f] || formats[f] != modes[i].Format || device.modeCount >= kMaxModesPerDevice) continue;
          device.modes[device.modeCount++] =
              ModeRecord{modes[i].Width, modes[i].Height, modes[i].Format, behaviour[f], depth[f]};
        }
      }
      device.chosenMode = ChooseOfferedMode(device);
      device.canWindow = passed[0];
      if (device.modeCount > 0) {
        ++adapter.deviceCount;
        if (device.type == D3DDEVTYPE_HAL) adapter.usableHardware = true;
        if (device.type == D3DDEVTYPE_SW) adapter.usableSoftware = true;
      }
    }
  }
  return S_OK;
}
