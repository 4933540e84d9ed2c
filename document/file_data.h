// An embedded file of the document: FileBytes (path and owned bytes) and FileData,
// which adds the resource number and module under which the same file can be loaded.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zv {

class FileBytes {
 public:
  FileBytes() = default;
  explicit FileBytes(std::u16string path) : path_(std::move(path)) {}
  FileBytes(const FileBytes& other);
  FileBytes& operator=(const FileBytes& other);
  FileBytes(FileBytes&&) noexcept = default;
  FileBytes& operator=(FileBytes&&) noexcept = default;
  virtual ~FileBytes() = default;

  const std::u16string& Path() const { return path_; }
  const uint8_t* Data() const { return data_.get(); }
  int32_t Size() const { return size_; }

  // Frees the bytes and empties the path.
  void Clear();
  // A different path drops the bytes; the same path changes nothing.
  void SetPath(std::u16string_view path);
  // Replaces the bytes by a copy of `count` bytes (count 0 leaves no buffer).
  void SetBytes(const void* bytes, int32_t count);
  // Takes a buffer that the caller already filled (the archive's one copy of the bytes).
  void AdoptBytes(std::unique_ptr<uint8_t[]> bytes, int32_t count);
  // The text after the last backslash; empty without a backslash.
  std::u16string GetFileName() const;

  // The stored path, as the archive reads it (no effect on the bytes).
  void AssignPath(std::u16string path) { path_ = std::move(path); }

 private:
  std::u16string path_;
  std::unique_ptr<uint8_t[]> data_;
  int32_t size_ = 0;
};

class FileData : public FileBytes {
 public:
  FileData() = default;
  explicit FileData(std::u16string path) : FileBytes(std::move(path)) {}
  FileData(int32_t resourceId, std::u16string module)
      : resource_id_(resourceId), module_(std::move(module)) {}

  int32_t ResourceId() const { return resource_id_; }
  const std::u16string& Module() const { return module_; }
  void SetResourceId(int32_t id) { resource_id_ = id; }
  void SetModule(std::u16string module) { module_ = std::move(module); }

  // Fills the bytes from resource `ResourceId()` of `Module()`: type "KLR" in the module
  // loaded as a data file, else RT_RCDATA there, else "KLR" in the module mapped as an
  // image resource. No code of the module ever runs: a document names it.
  // True when bytes were loaded; otherwise the bytes are unchanged.
  bool LoadFromModule();

 private:
  int32_t resource_id_ = 0;
  std::u16string module_;
};

}  // namespace zv
