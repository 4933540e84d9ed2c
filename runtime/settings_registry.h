// The per-user registry values of the screensaver, under one key with a subkey per monitor.
#pragma once

#include <windows.h>

// HKEY_CURRENT_USER path of every setting.
constexpr wchar_t kSettingsKeyPath[] = L"Software\\Pixelmoor\\Glimmerforge Maker\\Screensaver\\";

// The application's values; the double quotes are part of each stored name.
constexpr wchar_t kPicturePositionValue[] = L"\"PicPos\"";
constexpr wchar_t kSoundVolumeValue[] = L"\"SoundVolume\"";
constexpr wchar_t kMuteSoundValue[] = L"\"MuteSound\"";

enum PicturePosition : DWORD { kPictureStretch = 0, kPictureFit = 1, kPictureFill = 2 };

// Opens (creating when missing) `path` under HKEY_CURRENT_USER, or its subkey; null on failure.
HKEY OpenSettingsKey(const wchar_t* path, const wchar_t* subkey = nullptr);
// The per-monitor subkey "Screen N" (N 1-based) of an open settings key.
HKEY OpenScreenKey(HKEY settings, int monitorNumber);

// A DWORD value, or `fallback` when it is missing, of another type or unreadable.
DWORD ReadDwordValue(HKEY key, const wchar_t* name, DWORD fallback);
void WriteDwordValue(HKEY key, const wchar_t* name, DWORD value);
// A binary value of exactly `size` bytes; false (and `data` untouched) otherwise.
bool ReadBinaryValue(HKEY key, const wchar_t* name, void* data, DWORD size);
void WriteBinaryValue(HKEY key, const wchar_t* name, const void* data, DWORD size);

// The application's own reads and writes, through the one global copy of the key path.
DWORD ReadSetting(const wchar_t* name, DWORD fallback);
void WriteSetting(const wchar_t* name, DWORD value);

// "PicPos", read on first use and then kept for the whole process; out-of-range values
// read as the default (Fill).
DWORD ReadPicturePosition();
void WritePicturePosition(DWORD position);
