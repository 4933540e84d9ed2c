/*
 * Reads a file by seeking for its size, holding that to the limit before any memory is allocated,
 * then filling one buffer; failures after opening still reach the single fclose.
 */
#include "resources/file_bytes.h"

#include <cstdio>
#include <new>

#include "resources/document_adapters.h"

namespace zv {

SharedBytes AllocateBytes(size_t size) {
  try {
    return std::make_shared<std::vector<uint8_t>>(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  } catch (const std::length_error&) {
    return nullptr;
  }
}

SharedBytes ReadWholeFile(const std::wstring& path, uint64_t limit) {
  if (!IsLocalFilePath(path)) return nullptr;
  FILE* file = _wfopen(path.c_str(), L"rb");
  if (!file) return nullptr;
  SharedBytes bytes;
  if (_fseeki64(file, 0, SEEK_END) == 0) {
    const long long size = _ftelli64(file);
    if (size >= 0 && uint64_t(size) <= limit && uint64_t(size) <= SIZE_MAX && _fseeki64(file, 0, SEEK_SET) == 0) {
      bytes = AllocateBytes(size_t(size));
      // An empty file gives a non-null buffer of length zero; a short read drops the buffer, so no
      // partly filled one is returned.
      if (bytes && size > 0 && fread(bytes->data(), 1, size_t(size), file) != size_t(size))
        bytes.reset();
    }
  }
  fclose(file);
  return bytes;
}

}  // namespace zv
