/*
 * Decodes the variable-length values of the document block: strings, integer vectors and file
 * records. The bytes come through Consume, which moves one shared cursor and makes a failure
 * stick, so the readers test failed_ where a zero left by a failed read would pass for data.
 * Stored sizes are compared with what remains before memory is allocated for them.
 */
#include "document/resource_buffer.h"

#include <memory>

namespace zv {

bool ResourceBuffer::ReadLength(uint32_t* length) {
  const uint8_t* head = Consume(4);  // three marker bytes (any values), the length byte
  if (!head) return false;
  if (head[3] != 0xFF) {
    *length = head[3];
    return true;
  }
  // A length byte FF followed by 2C 01 gives 300; FF, FF FF, then 70 11 01 00 gives 70000.
  uint16_t shortLength = 0;
  ReadFixed(&shortLength);
  if (failed_) return false;
  if (shortLength != 0xFFFF) {
    *length = shortLength;
    return true;
  }
  ReadFixed(length);
  return !failed_;
}

void ResourceBuffer::ReadWString(std::u16string* destination) {
  uint32_t length = 0;
  if (!ReadLength(&length)) return;
  const uint8_t* units = Consume(static_cast<size_t>(length) * 2);  // fails before allocating
  if (!units) return;
  // A stored length of 5 with units a, b, NUL, c, d yields "ab", though all ten bytes are already
  // consumed.
  size_t used = 0;
  while (used < length && (units[2 * used] | units[2 * used + 1]) != 0) ++used;
  destination->resize(used);
  for (size_t i = 0; i < used; ++i)
    (*destination)[i] = static_cast<char16_t>(units[2 * i] | (units[2 * i + 1] << 8));
}

void ResourceBuffer::ReadUIntVector(std::vector<uint32_t>* destination) {
  int32_t count = 0;
  ReadFixed(&count);
  if (failed_ || cursor_ == nullptr) return;
  // The product is taken in 64 bits because a count of 0x40000000 times 4 would wrap to 0 in 32
  // bits and pass.
  if (count < 0 || static_cast<uint64_t>(count) * 4 > Remaining()) {
    Fail();
    return;
  }
  destination->resize(static_cast<size_t>(count));
  ReadRaw(static_cast<size_t>(count) * 4, destination->data());
}

void ResourceBuffer::ReadFileDataShort(FileBytes* record) {
  int32_t size = 0;
  ReadFixed(&size);
  if (failed_ || cursor_ == nullptr) return;
  if (size < 0 || static_cast<size_t>(size) > Remaining()) {
    Fail();
    return;
  }
  if (size == 0) {
    record->AdoptBytes(nullptr, 0);
  } else {
    // The one copy of the file's bytes: straight from the block into the record's buffer.
    auto bytes = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(size));
    // Consume cannot return null here: the size was checked against Remaining.
    std::memcpy(bytes.get(), Consume(static_cast<size_t>(size)), static_cast<size_t>(size));
    record->AdoptBytes(std::move(bytes), size);
  }
  std::u16string path;
  ReadWString(&path);
  record->AssignPath(std::move(path));
}

void ResourceBuffer::ReadFileData(FileData* record) {
  int32_t id = 0;
  ReadFixed(&id);
  std::u16string module;
  ReadWString(&module);
  // The record keeps its old id and module unless both were read.
  if (failed_ || cursor_ == nullptr) return;
  record->SetResourceId(id);
  record->SetModule(std::move(module));
  ReadFileDataShort(record);
}

}  // namespace zv
