/*
 * Keeps the saver's per-user settings in the registry, creating keys as they are opened. The key
 * openers hand out handles, the typed readers and writers work on such a handle and accept null,
 * and the setting functions open, use and close the main key around a single value. The picture
 * position is also cached for the process, with a once flag deciding whether the stored or a newly
 * written value fills the cache first.
 */
#include "settings_registry.h"

#include <atomic>
#include <cstdio>
#include <mutex>

// The caller owns the returned key and must close it. With a subkey the parent is closed here,
// since the child handle stays valid without it.
HKEY OpenSettingsKey(const wchar_t* path, const wchar_t* subkey) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return nullptr;
  }
  if (!subkey) return key;
  HKEY child = nullptr;
  const LONG rc = RegCreateKeyExW(key, subkey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &child,
                                  nullptr);
  RegCloseKey(key);
  return rc == ERROR_SUCCESS ? child : nullptr;
}

// Number 2 opens "Screen 2". The settings handle stays open and remains the caller's, as does the
// new key.
HKEY OpenScreenKey(HKEY settings, int monitorNumber) {
  if (!settings) return nullptr;
  wchar_t name[32];
  swprintf(name, 32, L"Screen %d", monitorNumber);
  HKEY key = nullptr;
  if (RegCreateKeyExW(settings, name, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return nullptr;
  }
  return key;
}

DWORD ReadDwordValue(HKEY key, const wchar_t* name, DWORD fallback) {
  if (!key) return fallback;
  DWORD value = 0, size = sizeof(value), type = 0;
  // A value longer than four bytes makes the query fail, and the size test rejects shorter ones,
  // so a partly filled DWORD is never returned.
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof(value)) {
    return fallback;
  }
  return value;
}

void WriteDwordValue(HKEY key, const wchar_t* name, DWORD value) {
  if (key) RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
}

bool ReadBinaryValue(HKEY key, const wchar_t* name, void* data, DWORD size) {
  if (!key) return false;
  BYTE buffer[64];
  DWORD got = sizeof(buffer), type = 0;
  // The value goes through a local buffer so that a mismatch leaves the caller's data alone.
  // Requests above 64 bytes are refused before the query.
  if (size > sizeof(buffer) ||
      RegQueryValueExW(key, name, nullptr, &type, buffer, &got) != ERROR_SUCCESS || type != REG_BINARY || got != size) {
    return false;
  }
  memcpy(data, buffer, size);
  return true;
}

void WriteBinaryValue(HKEY key, const wchar_t* name, const void* data, DWORD size) {
  if (key) RegSetValueExW(key, name, 0, REG_BINARY, static_cast<const BYTE*>(data), size);
}

DWORD ReadSetting(const wchar_t* name, DWORD fallback) {
  HKEY key = OpenSettingsKey(kSettingsKeyPath);
  const DWORD value = ReadDwordValue(key, name, fallback);
  if (key) RegCloseKey(key);
  return value;
}

void WriteSetting(const wchar_t* name, DWORD value) {
  HKEY key = OpenSettingsKey(kSettingsKeyPath);
  if (!key) return;
  WriteDwordValue(key, name, value);
  RegCloseKey(key);
}

namespace {
std::atomic<DWORD> g_picturePosition{kPictureFill};
std::once_flag g_picturePositionRead;
}  // namespace

DWORD ReadPicturePosition() {
  std::call_once(g_picturePositionRead, [] {
    const DWORD stored = ReadSetting(kPicturePositionValue, kPictureFill);
    // A stored 7 becomes 2, the fill position, while 0 to 2 pass unchanged.
    g_picturePosition = stored <= kPictureFill ? stored : DWORD(kPictureFill);
  });
  return g_picturePosition;
}

void WritePicturePosition(DWORD position) {
  if (position > kPictureFill) return;
  // Uses up the once flag without reading. Otherwise a first read after this write could replace
  // the new position with the stored one.
  std::call_once(g_picturePositionRead, [] {});
  g_picturePosition = position;
  WriteSetting(kPicturePositionValue, position);
}
