// The framework's own failure codes and the string-table message of each code.
#pragma once

#include <cstdint>

namespace saver_error {
constexpr int32_t kFail = int32_t(0x80004005u);             // E_FAIL
constexpr int32_t kOutOfMemory = int32_t(0x8007000Eu);      // E_OUTOFMEMORY
constexpr int32_t kOutOfVideoMemory = int32_t(0x8876017Cu); // D3DERR_OUTOFVIDEOMEMORY
constexpr int32_t kNoDirect3D = int32_t(0x82000001u);
constexpr int32_t kNoCompatibleDevices = int32_t(0x82000003u);
constexpr int32_t kNoHardwareDevice = int32_t(0x82000005u);
constexpr int32_t kHardwareLacksFeatures = int32_t(0x82000006u);
constexpr int32_t kInitFailed = int32_t(0x82000007u);
constexpr int32_t kLacksFeaturesOnDesktop = int32_t(0x82000009u);
constexpr int32_t kMediaNotFound = int32_t(0x8200000Bu);
constexpr int32_t kResetFailed = int32_t(0x8200000Cu);
constexpr int32_t kDeviceObjectsFailed = int32_t(0x8200000Du);
constexpr int32_t kCreateDeviceFailed = int32_t(0x8200000Eu);
constexpr int32_t kNoPreview = int32_t(0x8200000Fu);
}  // namespace saver_error

// String ids of the messages; every code without its own text shows the first one.
constexpr unsigned kErrorTextUnspecified = 2100;

// The string-table id of the message for a code (kErrorTextUnspecified when it has none).
unsigned ErrorStringId(int32_t code);

#ifdef _WIN32
#include <windows.h>
#include <cstddef>
// Loads the message for a code from `module`'s string table into a buffer of `size`
// characters (always terminated). True only when the code has a message of its own.
bool LoadErrorText(HMODULE module, int32_t code, wchar_t* buffer, size_t size);
#endif
