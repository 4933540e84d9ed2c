// The document archive: the interface through which every document object reads and
// writes its fields (one operation per primitive), the player's reading archive over a
// block of memory, and the contexts handed to Read/Write.
//
// Byte format (little-endian, no padding): see resource_buffer.h for the read side and
// document_writer.h for the write side. Bounds: the reading archive knows the block's end;
// a read that would pass it fails the archive, and from then on every read yields nothing
// (destinations keep their values, the cursor stays at the end). Callers check Failed()
// once at the end of a load and report the document failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "document/file_data.h"

namespace zv {

// Failure code of a document that cannot be read ("Could not load required media.").
inline constexpr uint32_t kDocumentLoadFailure = 0x8200000Bu;

// Two 32-bit values, first then second (points and other two-component fields).
struct Pair32 {
  int32_t first = 0;
  int32_t second = 0;
  friend bool operator==(const Pair32&, const Pair32&) = default;
};

class KL_IOF_Virtual {
 public:
  virtual ~KL_IOF_Virtual() = default;

  // Write half: the base does nothing (the player's archive only reads).
  virtual void WriteFileData(const FileData&) {}
  virtual void WriteFileDataShort(const FileBytes&) {}
  virtual void WriteWString(std::u16string_view) {}
  virtual void WriteInt64(int64_t) {}
  virtual void WriteFloat(float) {}
  virtual void WritePair(const Pair32&) {}
  virtual void WriteInt(int32_t) {}
  virtual void WriteShort(int16_t) {}
  virtual void WriteUInt(uint32_t) {}
  virtual void WriteByte(uint8_t) {}
  virtual void WriteBool(bool) {}
  virtual void WriteParamValue(int32_t) {}
  virtual void WriteRaw(size_t, const void*) {}

  // Read half.
  virtual void ReadFileData(FileData* record) = 0;
  virtual void ReadFileDataShort(FileBytes* record) = 0;
  virtual void ReadString(std::string* destination) = 0;
  virtual void ReadWString(std::u16string* destination) = 0;
  virtual void ReadQWord(uint64_t* destination) = 0;
  virtual void ReadInt64(int64_t* destination) = 0;
  virtual void ReadFloat(float* destination) = 0;
  virtual void ReadPair(Pair32* destination) = 0;
  virtual void ReadInt(int32_t* destination) = 0;
  virtual void ReadShort(int16_t* destination) = 0;
  virtual void ReadUInt(uint32_t* destination) = 0;
  virtual void ReadByte(uint8_t* destination) = 0;
  virtual void ReadBool(bool* destination) = 0;
  virtual void ReadParamValue(int32_t* destination) = 0;
  virtual void ReadRaw(size_t count, void* destination) = 0;

  // Bounds of the read half.
  virtual bool Failed() const = 0;
  virtual size_t Remaining() const = 0;
  virtual void Fail() = 0;

  // A stored element count is usable when it is not negative and `count` elements of at
  // least `minBytesEach` bytes fit in what is left; otherwise the archive fails (before the
  // caller allocates anything) and false is returned.
  bool AcceptCount(int32_t count, size_t minBytesEach);
};

struct ReadContext {
  KL_IOF_Virtual* archive = nullptr;

  // Convenience reads returning the value (0, empty, false when the archive has failed).
  int32_t Int() { int32_t v = 0; archive->ReadInt(&v); return v; }
  uint32_t UInt() { uint32_t v = 0; archive->ReadUInt(&v); return v; }
  int32_t ParamValue() { int32_t v = 0; archive->ReadParamValue(&v); return v; }
  float Float() { float v = 0; archive->ReadFloat(&v); return v; }
  int64_t Int64() { int64_t v = 0; archive->ReadInt64(&v); return v; }
  bool Bool() { bool v = false; archive->ReadBool(&v); return v; }
  std::u16string WString() { std::u16string v; archive->ReadWString(&v); return v; }
  bool Failed() const { return archive->Failed(); }
};

struct WriteContext {
  KL_IOF_Virtual* archive = nullptr;
};

// KL_IOF_R<Source>: the player's archive over a source that it does not own (the memory
// buffer of resource_buffer.h). Every write does nothing; every read forwards.
template <class Source>
class KL_IOF_R final : public KL_IOF_Virtual {
 public:
  explicit KL_IOF_R(Source* source) : source_(source) {}

  void ReadFileData(FileData* r) override { source_->ReadFileData(r); }
  void ReadFileDataShort(FileBytes* r) override { source_->ReadFileDataShort(r); }
  void ReadString(std::string* d) override { source_->ReadString(d); }
  void ReadWString(std::u16string* d) override { source_->ReadWString(d); }
  void ReadQWord(uint64_t* d) override { source_->ReadFixed(d); }
  void ReadInt64(int64_t* d) override { source_->ReadFixed(d); }
  void ReadFloat(float* d) override { source_->ReadFixed(d); }
  void ReadPair(Pair32* d) override { source_->ReadPair(d); }
  void ReadInt(int32_t* d) override { source_->ReadFixed(d); }
  void ReadShort(int16_t* d) override { source_->ReadFixed(d); }
  void ReadUInt(uint32_t* d) override { source_->ReadFixed(d); }
  void ReadByte(uint8_t* d) override { source_->ReadFixed(d); }
  void ReadBool(bool* d) override { source_->ReadBool(d); }
  void ReadParamValue(int32_t* d) override { source_->ReadFixed(d); }
  void ReadRaw(size_t count, void* d) override { source_->ReadRaw(count, d); }

  bool Failed() const override { return source_->Failed(); }
  size_t Remaining() const override { return source_->Remaining(); }
  void Fail() override { source_->Fail(); }

 private:
  Source* source_;
};

// Level framing: a level starts with its class tag (wide string) and its version (int32).
// Reading returns the version; inner tags are read and not compared.
int32_t ReadLevelVersion(ReadContext& ctx);
void WriteLevelHeader(WriteContext& ctx, std::u16string_view tag, int32_t version);

}  // namespace zv
