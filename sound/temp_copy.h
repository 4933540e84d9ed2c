// TempCopy: one file of the saver's own in the temporary folder, holding a sound file for
// DirectShow (which plays files, not memory). Each copy has a name no other copy has
// (temp_copy_name.h) and is created new, never over an existing file, so a document can
// neither write outside the folder nor overwrite or later delete a file it did not make.
// The file is deleted when its TempCopy is destroyed.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

class TempCopy {
 public:
  TempCopy() = default;
  ~TempCopy() { Remove(); }
  TempCopy(const TempCopy&) = delete;
  TempCopy& operator=(const TempCopy&) = delete;
  TempCopy(TempCopy&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }
  TempCopy& operator=(TempCopy&& other) noexcept;

  // Writes `size` bytes to a new file named after `storedPath`. False when no file could be
  // written; nothing is then left behind. A copy held before is removed first.
  bool Write(std::u16string_view storedPath, const uint8_t* data, size_t size);
  // Copies the file at `source` (a local file path, IsLocalFilePath of
  // document/document_path.h, that is a file on a disk) to a new file named after it.
  bool CopyFrom(std::u16string_view source);
  // Deletes the file now (a graph that played it must be released first).
  void Remove();

  bool empty() const { return path_.empty(); }
  // The full path of the copy; empty when there is none.
  const std::wstring& path() const { return path_; }

 private:
  // Creates a new file of a name no copy had before; INVALID_HANDLE_VALUE on failure.
  HANDLE CreateNew(std::u16string_view storedPath);

  std::wstring path_;
};

// The temporary folder with its trailing backslash (GetTempPath); empty when unavailable.
std::wstring TempFolder();

}  // namespace zv
