// The document's bytes in memory and a cursor over them: the source behind the player's
// archive. Reads never pass the end of the block; see archive.h for what a failed read does.
//
// Primitive forms: fixed-width values are copied little-endian as they are; a bool is one
// byte, any nonzero byte reading as true; a wide string is three marker bytes (not checked),
// a length L in UTF-16 units (one byte below 0xFF; else 0xFF and 16 bits below 0xFFFF; else
// 0xFF, 0xFFFF and 32 bits), then L units, its value cut at the first NUL while all L units
// are consumed; a short file record is int32 size, the bytes, the path string; a full record
// is int32 resource id, the module string, then a short record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "document/archive.h"
#include "document/file_data.h"

namespace zv {

class ResourceBuffer {
 public:
  // No memory: every read does nothing.
  ResourceBuffer() = default;
  ResourceBuffer(const uint8_t* data, size_t size) { SetMemory(data, size); }

  void SetMemory(const uint8_t* data, size_t size) {
    cursor_ = data;
    end_ = data ? data + size : nullptr;
    failed_ = false;
  }

  bool Failed() const { return failed_; }
  size_t Remaining() const { return static_cast<size_t>(end_ - cursor_); }
  // Fails the buffer: the cursor moves to the end and every later read yields nothing.
  void Fail() {
    failed_ = true;
    cursor_ = end_;
  }

  // Fixed-width values (integers, floats, 8-byte values).
  template <class T>
  void ReadFixed(T* destination) {
    if (const uint8_t* p = Consume(sizeof(T))) std::memcpy(destination, p, sizeof(T));
  }
  void ReadBool(bool* destination) {
    if (const uint8_t* p = Consume(1)) *destination = *p != 0;
  }
  void ReadPair(Pair32* destination) {
    if (const uint8_t* p = Consume(8)) {
      std::memcpy(&destination->first, p, 4);
      std::memcpy(&destination->second, p + 4, 4);
    }
  }
  void ReadUInt32(uint32_t* destination) { ReadFixed(destination); }
  void ReadRaw(size_t count, void* destination) {
    if (const uint8_t* p = Consume(count)) {
      if (count) std::memcpy(destination, p, count);
    }
  }
  // A 32-bit count, then that many 32-bit values.
  void ReadUIntVector(std::vector<uint32_t>* destination);
  void ReadWString(std::u16string* destination);
  // The narrow form is not decoded from memory: nothing is consumed, the destination empties.
  void ReadString(std::string* destination) { destination->clear(); }
  void ReadFileDataShort(FileBytes* record);
  void ReadFileData(FileData* record);

  // The next `count` bytes, the cursor moved past them; null (and the buffer failed) when
  // fewer remain or the buffer has already failed.
  const uint8_t* Consume(size_t count) {
    if (failed_ || cursor_ == nullptr) return nullptr;
    if (count > Remaining()) {
      Fail();
      return nullptr;
    }
    const uint8_t* p = cursor_;
    cursor_ += count;
    return p;
  }

 private:
  bool ReadLength(uint32_t* length);

  const uint8_t* cursor_ = nullptr;
  const uint8_t* end_ = nullptr;
  bool failed_ = false;
};

using ResourceArchive = KL_IOF_R<ResourceBuffer>;

}  // namespace zv
