// The music playlist's items on disk: DirectShow plays files, so an item whose file is
// embedded in the document and not found at its stored path is written to a temporary
// copy of its own, which is deleted when the saver ends.
#pragma once

#include <vector>

#include "document/io_item.h"
#include "sound/temp_copy.h"

namespace zv {

// Only an item with embedded bytes is touched. When its stored path names an existing file
// on a local drive, the bytes are freed and that file is played in place (it is never
// deleted). Otherwise the bytes are written to a new temporary copy, which becomes the
// item's path and is added to `copies`; when that fails the item keeps its bytes.
void WriteMissingCopy(KL_AudioFile& item, std::vector<TempCopy>* copies);

// True when `path` is a local file path (IsLocalFilePath, document/document_path.h) of an
// existing file (not a folder).
bool LocalFileExists(std::u16string_view path);

}  // namespace zv
