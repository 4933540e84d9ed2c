/*
 * Gives an embedded playlist item a path that can be played, preferring the file at its stored
 * path to a temporary copy.
 */
#include "sound/playlist_copy.h"

#include <windows.h>

#include "resources/document_adapters.h"
#include "sound/core/temp_copy_name.h"

namespace zv {

bool LocalFileExists(std::u16string_view path) {
  // Checked first, so the file system is not asked about a path that is not local.
  if (!IsLocalFilePath(path)) return false;
  const DWORD attributes = GetFileAttributesW(WideOf(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void WriteMissingCopy(KL_AudioFile& item, std::vector<TempCopy>* copies) {
  FileBytes& file = item.file;
  if (!file.Data() || file.Size() <= 0) return;
  if (LocalFileExists(file.Path())) {
    file.SetBytes(nullptr, 0);
    return;
  }
  TempCopy copy;
  if (!copy.Write(file.Path(), file.Data(), size_t(file.Size()))) return;
  file.SetPath(Utf16Of(copy.path()));  // a new path: the bytes are dropped with it
  // The path was read before this move, which hands the copy to the list.
  copies->push_back(std::move(copy));
}

}  // namespace zv
