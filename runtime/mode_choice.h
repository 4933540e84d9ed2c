// Choices among a device's display modes: the one offered first, the one a full-screen
// device starts at, and the next lower one to fall back to.
#pragma once

#include "saver_records.h"

// The first 640 by 480 mode at 16 bits, else the last 640 by 480 mode, else 0.
int ChooseOfferedMode(const DeviceRecord& device);

// The mode a full-screen device starts at: the user's mode when the device has it; for a
// software device the mode of smallest height other than 400 (16-bit modes keep their
// place among equal heights); otherwise the first mode of the desktop's size, preferring
// a 32-bit one; else 0.
int ChooseFullScreenMode(const AdapterRecord& adapter, const DeviceRecord& device);

// Moves the device's chosen mode to the next lower one; false when there is none.
bool FindNextLowerMode(DeviceRecord& device);
