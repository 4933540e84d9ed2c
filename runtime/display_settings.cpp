// The framework's registry values: "AllScreensSame" and, per monitor, its display values.
#include "d3d_saver.h"
#include "settings_registry.h"

// Needs the device list first, because each monitor finds its record through adapterIndex. The
// current field values go in as the defaults of the reads.
void CD3DScreensaver::ReadDisplaySettings(HKEY key) {
  if (!key) return;
  allScreensSame = ReadDwordValue(key, L"AllScreensSame", allScreensSame);
  for (int m = 0; m < monitorCount; ++m) {
    const int a = monitors[m].adapterIndex;
    if (a < 0 || a >= adapterCount || !adapters[a]) continue;
    AdapterRecord& adapter = *adapters[a];
    // Screen keys count from 1, monitors from 0.
    HKEY screen = OpenScreenKey(key, m + 1);
    if (!screen) continue;
    GUID stored{};
    ReadBinaryValue(screen, L"Adapter ID", &stored, sizeof(stored));
    // Read before the identifier test: it belongs to the monitor and holds whatever card drives
    // it.
    adapter.leaveBlack = ReadDwordValue(screen, L"Leave Black", adapter.leaveBlack) != 0;
    // Values stored for another adapter (the card was changed) are not this one's.
    if (stored == GUID{} || stored == adapter.identifier.DeviceIdentifier) {
      adapter.disableHardware = ReadDwordValue(screen, L"Disable Hardware", adapter.disableHardware) != 0;
      adapter.userWidth = ReadDwordValue(screen, L"Width", adapter.userWidth);
      adapter.userHeight = ReadDwordValue(screen, L"Height", adapter.userHeight);
      adapter.userFormat = D3DFORMAT(ReadDwordValue(screen, L"Format", adapter.userFormat));
    }
    RegCloseKey(screen);
  }
}

// Writes the same monitors that ReadDisplaySettings reads; one without an adapter record is
// skipped and its stored values are left alone.
void CD3DScreensaver::WriteDisplaySettings(HKEY key) {
  if (!key) return;
  WriteDwordValue(key, L"AllScreensSame", allScreensSame);
  for (int m = 0; m < monitorCount; ++m) {
    const int a = monitors[m].adapterIndex;
    if (a < 0 || a >= adapterCount || !adapters[a]) continue;
    const AdapterRecord& adapter = *adapters[a];
    HKEY screen = OpenScreenKey(key, m + 1);
    if (!screen) continue;
    WriteDwordValue(screen, L"Leave Black", adapter.leaveBlack);
    WriteDwordValue(screen, L"Disable Hardware", adapter.disableHardware);
    WriteDwordValue(screen, L"Width", adapter.userWidth);
    WriteDwordValue(screen, L"Height", adapter.userHeight);
    WriteDwordValue(screen, L"Format", DWORD(adapter.userFormat));
    // Stored beside the mode so that the next read can tell whether the values were meant for this
    // card.
    WriteBinaryValue(screen, L"Adapter ID", &adapter.identifier.DeviceIdentifier, sizeof(GUID));
    RegCloseKey(screen);
  }
}

// A mode found by falling back is kept for the next run of that monitor.
void CD3DScreensaver::StoreWorkingMode(const AdapterRecord& adapter) {
  // Without a monitor there is no screen key to write to.
  if (adapter.monitorIndex < 0) return;
  HKEY key = OpenSettingsKey(registryKey);
  HKEY screen = OpenScreenKey(key, adapter.monitorIndex + 1);
  // Writes the mode and its adapter identifier only; the black and hardware switches stay as
  // stored.
  if (screen) {
    WriteDwordValue(screen, L"Width", adapter.userWidth);
    WriteDwordValue(screen, L"Height", adapter.userHeight);
    WriteDwordValue(screen, L"Format", DWORD(adapter.userFormat));
    WriteBinaryValue(screen, L"Adapter ID", &adapter.identifier.DeviceIdentifier, sizeof(GUID));
    RegCloseKey(screen);
  }
  if (key) RegCloseKey(key);
}
