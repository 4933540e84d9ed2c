/*
 * Maps a failure code to a string id by a linear search and loads its text, with a built-in
 * sentence when the module has no such string.
 */
#include "error_codes.h"

unsigned ErrorStringId(int32_t code) {
  using namespace saver_error;
  struct Entry {
    int32_t code;
    unsigned id;
  };
  static constexpr Entry kTable[] = {
      {kFail, 2100},
      {kNoDirect3D, 2101},
      {kInitFailed, 2102},
      {kCreateDeviceFailed, 2103},
      {kNoCompatibleDevices, 2104},
      {kNoHardwareDevice, 2105},
      {kHardwareLacksFeatures, 2106},
      {kLacksFeaturesOnDesktop, 2107},
      {kMediaNotFound, 2108},
      {kResetFailed, 2109},
      {kOutOfMemory, 2110},
      {kOutOfVideoMemory, 2111},
      {kNoPreview, 2112},
  };
  for (const Entry& e : kTable) {
    if (e.code == code) return e.id;
  }
  return kErrorTextUnspecified;
}

#ifdef _WIN32
#include "bounded_copy.h"

bool LoadErrorText(HMODULE module, int32_t code, wchar_t* buffer, size_t size) {
  if (!buffer || size == 0) return false;
  const unsigned id = ErrorStringId(code);
  // LoadStringW takes an int, so larger sizes are capped.
  const int capacity = size > 0x7FFFFFFF ? 0x7FFFFFFF : int(size);
  if (LoadStringW(module, id, buffer, capacity) <= 0) {
    CopyBounded(buffer, size, L"There was an unspecified problem with this screen saver.");
  }
  // kFail has a row but shares id 2100 with unknown codes, so it gives false as well.
  return id != kErrorTextUnspecified;
}
#endif
