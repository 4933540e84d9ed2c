// Names of the temporary copies of sound files. A document names its files as the author's
// machine knew them; that text must never choose where the saver writes, so a copy's name
// is reduced to a plain file name of its own inside the temporary folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

// The last component of `storedPath` made safe to use as a file name in one folder: no
// separators, drive or stream colons, wildcard or control characters, no trailing dots or
// spaces, never "." or "..", never a device name (CON, NUL, COM1, ...: those get a leading
// '_'), at most kMaxPlainNameLength code units with its extension kept. An empty result
// becomes "track".
std::u16string PlainFileName(std::u16string_view storedPath);
inline constexpr size_t kMaxPlainNameLength = 96;

// The name of one copy: "zv<process id in hex>-<serial>-<plain name>", so that copies of
// two items with the same name, or of two saver processes, never share a file.
std::u16string TempCopyName(std::u16string_view storedPath, uint32_t processId, uint32_t serial);

// True when `name` (a single component, with or without an extension) names a device
// rather than a file: CON, PRN, AUX, NUL, COM0-9, LPT0-9 (also with superscript digits),
// CONIN$, CONOUT$, CLOCK$, case-insensitively, with any extension and trailing spaces.
bool IsDeviceName(std::u16string_view name);

// True for an absolute path on a local drive ("C:\dir\file.mp3"): not relative, not a
// network share (whose mere lookup would contact another machine), not a device namespace
// (\\.\, \\?\, \??\), no stream colon after the drive, and a last component that is a
// file name, not a device name. Only such paths are read or played from disk.
bool IsLocalFilePath(std::u16string_view path);

}  // namespace zv
