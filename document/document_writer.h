// DocumentWriter: the write half of the archive over a growable byte buffer. Every document
// object's Write(ctx) produces its stored form through it; tests, the fuzzer's seed corpus
// and the build-time composer of the embedded document use it to make documents.
//
// Beyond the archive's write operations it writes every form the reader accepts, including
// the ones the player's own documents never contain: wide strings with any of the three
// length forms and any marker bytes, strings with embedded NULs, narrow strings and 8-byte
// values, full and short file records from raw parts.
//
//   DocumentWriter w;
//   WriteContext ctx = w.Context();
//   w.WriteWString(u"VXT v 4.0.0");
//   timeline.Write(ctx);
//   std::vector<uint8_t> document = w.Take();
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "document/archive.h"
#include "document/guid.h"

namespace zv {

// How a string's length is written: the shortest form that holds it, or a given one.
enum class LengthForm {
  Shortest,
  Byte,    // 1 byte, L < 0xFF
  Word,    // 0xFF + 16 bits, L < 0xFFFF
  DWord,   // 0xFF + 0xFFFF + 32 bits
};

struct StringForm {
  LengthForm length = LengthForm::Shortest;
  std::array<uint8_t, 3> marker{0xFF, 0xFE, 0xFF};  // the reader accepts any three bytes
};

class DocumentWriter final : public KL_IOF_Virtual {
 public:
  WriteContext Context() { return WriteContext{this}; }

  // The archive's write operations.
  void WriteFileData(const FileData& record) override;
  void WriteFileDataShort(const FileBytes& record) override;
  void WriteWString(std::u16string_view text) override { WriteWStringAs(text, {}); }
  void WriteInt64(int64_t v) override { Put(v); }
  void WriteFloat(float v) override { Put(v); }
  void WritePair(const Pair32& v) override {
    Put(v.first);
    Put(v.second);
  }
  void WriteInt(int32_t v) override { Put(v); }
  void WriteShort(int16_t v) override { Put(v); }
  void WriteUInt(uint32_t v) override { Put(v); }
  void WriteByte(uint8_t v) override { Put(v); }
  void WriteBool(bool v) override { Put(static_cast<uint8_t>(v ? 1 : 0)); }
  void WriteParamValue(int32_t v) override { Put(v); }
  void WriteRaw(size_t count, const void* bytes) override;

  // Further forms. `units` are written exactly as given (NULs included). A form that
  // cannot hold the length is widened to the shortest one that can.
  void WriteWStringAs(std::u16string_view units, StringForm form);
  void WriteNarrowString(std::string_view bytes, LengthForm form = LengthForm::Shortest);
  void WriteQWord(uint64_t v) { Put(v); }
  void WriteBytes(std::span<const uint8_t> bytes) { WriteRaw(bytes.size(), bytes.data()); }
  // Full record: int32 resource id, module string, int32 size, bytes, path string.
  void WriteFileRecord(int32_t resourceId, std::u16string_view module, std::span<const uint8_t> bytes,
                       std::u16string_view path);
  // Short record: int32 size, bytes, path string.
  void WriteShortFileRecord(std::span<const uint8_t> bytes, std::u16string_view path);
  void WriteGuid(const Guid& guid) { WriteWString(GuidToText(guid)); }
  void WriteLevel(std::u16string_view tag, int32_t version) {
    WriteWString(tag);
    WriteInt(version);
  }

  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  size_t Size() const { return bytes_.size(); }
  std::vector<uint8_t> Take() { return std::move(bytes_); }
  void Reserve(size_t n) { bytes_.reserve(n); }

  // The read half of a writer reads nothing.
  void ReadFileData(FileData*) override {}
  void ReadFileDataShort(FileBytes*) override {}
  void ReadString(std::string*) override {}
  void ReadWString(std::u16string*) override {}
  void ReadQWord(uint64_t*) override {}
  void ReadInt64(int64_t*) override {}
  void ReadFloat(float*) override {}
  void ReadPair(Pair32*) override {}
  void ReadInt(int32_t*) override {}
  void ReadShort(int16_t*) override {}
  void ReadUInt(uint32_t*) override {}
  void ReadByte(uint8_t*) override {}
  void ReadBool(bool*) override {}
  void ReadParamValue(int32_t*) override {}
  void ReadRaw(size_t, void*) override {}
  bool Failed() const override { return false; }
  size_t Remaining() const override { return 0; }
  void Fail() override {}

 private:
  template <class T>
  void Put(T v) {
    uint8_t raw[sizeof(T)];
    std::memcpy(raw, &v, sizeof(T));
    bytes_.insert(bytes_.end(), raw, raw + sizeof(T));
  }
  void PutLength(size_t length, LengthForm form);

  std::vector<uint8_t> bytes_;
};

}  // namespace zv
