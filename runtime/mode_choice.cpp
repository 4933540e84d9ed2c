/*
 * Searches a device's mode list linearly and works by index, so the list's order settles ties. The
 * first two functions give 0 even for an empty list; FindNextLowerMode alone changes the record.
 */
#include "mode_choice.h"

int ChooseOfferedMode(const DeviceRecord& device) {
  for (int i = 0; i < device.modeCount; ++i) {
    const ModeRecord& m = device.modes[i];
    const bool sixteen = m.format == D3DFMT_R5G6B5 || m.format == D3DFMT_X1R5G5B5 || m.format == D3DFMT_A1R5G5B5;
    if (m.width == 640 && m.height == 480 && sixteen) return i;
  }
  int chosen = 0;
  for (int i = 0; i < device.modeCount; ++i) {
    if (device.modes[i].width == 640 && device.modes[i].height == 480) chosen = i;
  }
  return chosen;
}

int ChooseFullScreenMode(const AdapterRecord& adapter, const DeviceRecord& dev) {
  for (int i = 0; i < dev.modeCount; ++i) {
    const ModeRecord& m = dev.modes[i];
    if (m.width == adapter.userWidth && m.height == adapter.userHeight && m.format == adapter.userFormat) return i;
  }
  int mode = -1;
  if (dev.type == D3DDEVTYPE_SW) {
    for (int i = 0; i < dev.modeCount; ++i) {
      const ModeRecord& m = dev.modes[i];
      if (m.height == 400) continue;
      // An equal height replaces the choice only while that is not a 16-bit mode.
      if (mode < 0 || m.height < dev.modes[mode].height ||
          (m.height == dev.modes[mode].height && !Is16BitFormat(dev.modes[mode].format))) {
        mode = i;
      }
    }
  } else {
    for (int i = 0; i < dev.modeCount; ++i) {
      const ModeRecord& m = dev.modes[i];
      if (m.width != adapter.desktopMode.Width || m.height != adapter.desktopMode.Height) continue;
      // Holds the first mode of the desktop's size in case no 32-bit one follows.
      if (mode < 0) mode = i;
      if (Is32BitFormat(m.format)) {
        mode = i;
        break;
      }
    }
  }
  return mode < 0 ? 0 : mode;
}

bool FindNextLowerMode(DeviceRecord& device) {
  if (device.chosenMode < 0 || device.chosenMode >= device.modeCount) return false;
  const ModeRecord current = device.modes[device.chosenMode];
  // A 32-bit mode first gives up colour depth at the same size, and only then size.
  if (Is32BitFormat(current.format)) {
    for (int i = 0; i < device.modeCount; ++i) {
      const ModeRecord& m = device.modes[i];
      if (m.width == current.width && m.height == current.height && !Is32BitFormat(m.format)) {
        device.chosenMode = i;
        return true;
      }
    }
  }
  const UINT64 currentArea = UINT64(current.width) * current.height;
  int best = -1;
  UINT64 bestArea = 0;
  for (int i = 0; i < device.modeCount; ++i) {
    const ModeRecord& m = device.modes[i];
    const UINT64 area = UINT64(m.width) * m.height;
    // Strictly smaller areas only, so repeated calls come to an end. From 1024 by 768 (786432
    // pixels), 800 by 600 (480000) wins over 640 by 480 (307200).
    if (area >= currentArea) continue;
    // At equal area a 32-bit mode wins, so that its lower depth can be tried later.
    if (best < 0 || area > bestArea ||
        (area == bestArea && Is32BitFormat(m.format) && !Is32BitFormat(device.modes[best].format))) {
      best = i;
      bestArea = area;
    }
  }
  if (best < 0) return false;
  device.chosenMode = best;
  return true;
}
