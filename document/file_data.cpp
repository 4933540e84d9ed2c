/*
 * Keeps an embedded file's path with a buffer that each object owns alone, and can refill that
 * buffer from a module's resource. Copying duplicates the bytes. LoadFromModule gets its bytes
 * from the current platform object and stores them through SetBytes, leaving the path as it was.
 */
#include "document/file_data.h"

#include <cstring>

#include "document/platform.h"

namespace zv {

FileBytes::FileBytes(const FileBytes& other) : path_(other.path_) {
  SetBytes(other.data_.get(), other.size_);
}

FileBytes& FileBytes::operator=(const FileBytes& other) {
  if (this != &other) {
    path_ = other.path_;
    SetBytes(other.data_.get(), other.size_);
  }
  return *this;
}

void FileBytes::Clear() {
  data_.reset();
  size_ = 0;
  path_.clear();
}

void FileBytes::SetPath(std::u16string_view path) {
  // Bytes belong to the path they were set under, so SetPath must come before SetBytes when both
  // change.
  if (path == path_) return;
  data_.reset();
  size_ = 0;
  path_ = path;
}

void FileBytes::SetBytes(const void* bytes, int32_t count) {
  if (bytes == nullptr || count <= 0) {
    data_.reset();
    size_ = 0;
    return;
  }
  // The copy is complete before the old buffer goes, so a failed allocation leaves the object
  // unchanged, and the source may lie in the present buffer.
  auto copy = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(count));
  std::memcpy(copy.get(), bytes, static_cast<size_t>(count));
  data_ = std::move(copy);
  size_ = count;
}

void FileBytes::AdoptBytes(std::unique_ptr<uint8_t[]> bytes, int32_t count) {
  data_ = std::move(bytes);
  // The count must match the buffer, as it is not checked here.
  size_ = data_ ? count : 0;
}

std::u16string FileBytes::GetFileName() const {
  const size_t slash = path_.rfind(u'\\');
  if (slash == std::u16string::npos) return {};
  return path_.substr(slash + 1);
}

bool FileData::LoadFromModule() {
  DocumentPlatform& platform = CurrentDocumentPlatform();
  const auto id = static_cast<uint32_t>(resource_id_);
  auto found = platform.FindModuleResource(module_, id, ModuleResourceType::Klr, ModuleLoadKind::DataFile);
  if (!found) found = platform.FindModuleResource(module_, id, ModuleResourceType::RcData, ModuleLoadKind::DataFile);
  if (!found) found = platform.FindModuleResource(module_, id, ModuleResourceType::Klr, ModuleLoadKind::ImageResource);
  if (!found || found->size() > static_cast<size_t>(INT32_MAX)) return false;
  SetBytes(found->data(), static_cast<int32_t>(found->size()));
  return true;
}

}  // namespace zv
