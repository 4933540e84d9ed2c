// Names of the temporary copies of sound files. A document names its files as the author's
// machine knew them; that text must never choose where the saver writes, so a copy's name
// is reduced to a plain file name of its own inside the temporary folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "document/document_path.h"  // IsDeviceName, IsLocalFilePath: the rule for every document path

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

}  // namespace zv
