// Byte buffers of file records: shared, so that copies of a record share one buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zv {

using SharedBytes = std::shared_ptr<std::vector<uint8_t>>;

// A zero-filled buffer of `size` bytes; null when the memory cannot be had.
SharedBytes AllocateBytes(size_t size);

// The whole file (its size taken by seeking to the end); null when it cannot be read or
// is not a file on a local drive (IsLocalFilePath: the paths come from documents).
SharedBytes ReadWholeFile(const std::wstring& path);

}  // namespace zv
