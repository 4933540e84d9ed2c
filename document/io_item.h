// Serialisable items: the root of every stored class, the counted handle through which
// shared document objects are held, GUID text, lists and the playlist item.
//
// A class stores itself as levels: its tag and version, its own fields, then its base
// class's level, down to the last level above KL_IOF_Item. Readers accept every older
// version; a version above the newest known reads as the newest layout.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/archive.h"
#include "document/file_data.h"
#include "document/guid.h"

namespace zv {

// One stored field as ListFields gives it (stored_fields.h).
struct FieldInfo {
  std::string_view name;
  std::string_view encoding;
  bool text = false;  // has a text form, so SetField can set it
};

class KL_IOF_Item {
 public:
  virtual ~KL_IOF_Item() = default;
  // Writes the object's whole level chain.
  virtual void Write(WriteContext& ctx) const = 0;
  // The tag of the most derived stored level (its class name); empty for hand-written levels.
  virtual std::u16string_view Tag() const { return {}; }

  // Stored fields by their short names, for the composer and tests; a class whose levels
  // list their fields (stored_level.h) answers for the whole chain, own level first.
  // SetField: false when there is no field of that name or the text does not fit it.
  virtual bool SetField(std::string_view name, std::string_view text) { return false; }
  virtual std::optional<std::string> FieldText(std::string_view name) const { return std::nullopt; }
  virtual void ListFields(std::vector<FieldInfo>* fields) const {}
  // An embedded file record (FileData) by its field's name, which no text can carry; false
  // when there is no such field.
  virtual bool SetFileField(std::string_view name, const FileData& file) { return false; }
};

// Counted handle: a shared holder {object, count}. Not thread-safe (one thread).
// An empty handle has no holder, or a holder whose object is null.
template <class T, class Deleter>
class SafePtrBase {
 public:
  SafePtrBase() = default;
  explicit SafePtrBase(T* object) : holder_(new Holder{object, 1}) {}
  SafePtrBase(const SafePtrBase& other) : holder_(other.holder_) {
    if (holder_) ++holder_->count;
  }
  SafePtrBase(SafePtrBase&& other) noexcept : holder_(other.holder_) { other.holder_ = nullptr; }
  SafePtrBase& operator=(const SafePtrBase& other) {
    if (holder_ != other.holder_) {
      Release();
      holder_ = other.holder_;
      if (holder_) ++holder_->count;
    }
    return *this;
  }
  SafePtrBase& operator=(SafePtrBase&& other) noexcept {
    if (this != &other) {
      Release();
      holder_ = other.holder_;
      other.holder_ = nullptr;
    }
    return *this;
  }
  ~SafePtrBase() { Release(); }

  void Release() {
    if (!holder_) return;
    if (--holder_->count <= 0) Destroy(holder_);
    holder_ = nullptr;
  }
  void Reset(T* object) {
    Release();
    holder_ = new Holder{object, 1};
  }

  T* Get() const { return holder_ ? holder_->object : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  int32_t UseCount() const { return holder_ ? holder_->count : 0; }
  friend bool operator==(const SafePtrBase& a, const SafePtrBase& b) { return a.Get() == b.Get(); }

 private:
  struct Holder {
    T* object;
    int32_t count;
  };
  // Out of line: inlined, GCC's use-after-free analysis cannot see that a holder is freed
  // only at count 0 and warns at every later use of a still-shared handle.
  [[gnu::noinline]] static void Destroy(Holder* holder) {
    if (holder->object) Deleter{}(holder->object);
    delete holder;
  }
  Holder* holder_ = nullptr;
};

struct DeleteObject {
  template <class T>
  void operator()(T* p) const { delete p; }
};
struct DeleteArray {
  void operator()(uint8_t* p) const { delete[] p; }
};

template <class T>
using KL_SafePtr = SafePtrBase<T, DeleteObject>;
// A shared plain byte buffer (freed with the array form of delete).
using SharedBuffer = SafePtrBase<uint8_t, DeleteArray>;

// GUIDs are stored as their braced text. A text that is not a braced GUID reads as the
// null GUID.
void ReadGuid(ReadContext& ctx, Guid* guid);
void WriteGuid(WriteContext& ctx, const Guid& guid);

// Lists: int32 count, then the elements. The count is checked against the bytes left
// (each element needs at least `minBytesEach`) before anything is allocated.
template <class ReadOne>
void ReadList(ReadContext& ctx, size_t minBytesEach, ReadOne&& readOne) {
  const int32_t count = ctx.Int();
  if (!ctx.archive->AcceptCount(count, minBytesEach)) return;
  for (int32_t i = 0; i < count && !ctx.Failed(); ++i) readOne();
}

// A list of full file records.
void ReadFileDataList(ReadContext& ctx, std::vector<FileData>* list);
void WriteFileDataList(WriteContext& ctx, const std::vector<FileData>& list);

// Smallest stored sizes, for count checks.
inline constexpr size_t kMinWStringBytes = 4;
inline constexpr size_t kMinLevelBytes = kMinWStringBytes + 4;
inline constexpr size_t kMinShortFileRecordBytes = 4 + kMinWStringBytes;
inline constexpr size_t kMinFileRecordBytes = 4 + kMinWStringBytes + kMinShortFileRecordBytes;

// One item of the music playlist: a name and an embedded file.
class KL_AudioFile : public KL_IOF_Item {
 public:
  static constexpr char16_t kTag[] = u"KL_AudioFile";
  static constexpr int32_t kVersion = 1;

  std::u16string name;
  FileBytes file;

  // Body only: the caller has read the tag and the version.
  bool Read(ReadContext& ctx, int32_t version);
  void Write(WriteContext& ctx) const override;
};

}  // namespace zv
