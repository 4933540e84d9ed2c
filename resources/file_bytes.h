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

// The most ReadWholeFile reads: a picture or frame list far beyond any a show draws. A
// document or setting may name any file, and a huge one must not be read whole.
inline constexpr uint64_t kWholeFileLimit = 256ull << 20;

// The whole file (its size taken by seeking to the end); null when it cannot be read, is
// larger than `limit` bytes or is not a file on a local drive (IsLocalFilePath: the paths
// come from documents).
SharedBytes ReadWholeFile(const std::wstring& path, uint64_t limit = kWholeFileLimit);

}  // namespace zv
