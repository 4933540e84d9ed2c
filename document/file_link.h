// File links: a parameter naming a file by a wide path and a 64-bit stamp (modification
// time on disk, the resource number in a module, or a run-unique number for an embedded
// file). The pair is the key under which the resource manager keeps what it loads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/archive.h"
#include "document/file_data.h"
#include "document/media_param.h"

namespace zv {

struct FileLinkData {
  std::u16string path;
  int64_t stamp = 0;
  friend bool operator==(const FileLinkData&, const FileLinkData&) = default;
};

class KL_FileLink3 : public MediaParam {
 public:
  KL_FileLink3() = default;
  // Stamp from the file's modification time (0 when the file cannot be examined).
  explicit KL_FileLink3(std::u16string path);
  KL_FileLink3(int32_t resourceNumber, std::u16string modulePath)
      : data_{std::move(modulePath), static_cast<int64_t>(resourceNumber)} {}
  explicit KL_FileLink3(FileLinkData data) : data_(std::move(data)) {}
  // A record with a resource id links to (module, id); otherwise to (path, next run-unique number).
  explicit KL_FileLink3(const FileData& record);
  KL_FileLink3(const KL_FileLink3& other) : MediaParam(), data_(other.data_) {}
  // Copies path and stamp and tells nobody.
  KL_FileLink3& operator=(const KL_FileLink3& other) {
    data_ = other.data_;
    return *this;
  }

  const FileLinkData& Data() const { return data_; }
  std::u16string GetPath() const { return data_.path; }
  int64_t Stamp() const { return data_.stamp; }
  // Text after the last backslash; empty without one.
  std::u16string GetFileName() const;
  // From the last '.' to the end, lower case; empty without a '.'.
  std::u16string GetExtension() const;
  void Assign(FileLinkData data) { data_ = std::move(data); }

 protected:
  FileLinkData data_;
};

class KL_HLSLEffectFile : public KL_FileLink3 {
 public:
  using KL_FileLink3::KL_FileLink3;
};

class KL_MeshFile : public KL_FileLink3 {
 public:
  using KL_FileLink3::KL_FileLink3;
};

class KL_ImageFileLink : public KL_FileLink3 {
 public:
  KL_ImageFileLink() : undo_(this) { undo_.Attach(*this); }
  explicit KL_ImageFileLink(const KL_FileLink3& link) : KL_FileLink3(link), undo_(this) { undo_.Attach(*this); }
  KL_ImageFileLink(const KL_ImageFileLink& other) : KL_FileLink3(other), undo_(this) { undo_.Attach(*this); }
  KL_ImageFileLink& operator=(const KL_ImageFileLink& other) {
    data_ = other.data_;
    return *this;
  }

  const FileLinkData& UndoValue() const { return data_; }
  void UndoAssign(const FileLinkData& v, MediaControl* source) {
    data_ = v;
    NotifyControls(source);
  }
  using UndoImage = UndoCtrlT<FileLinkData, KL_ImageFileLink>;
  const UndoImage& Undo() const { return undo_; }

 private:
  UndoImage undo_;
};

// Stored form of every link, inline: the path, then the 64-bit stamp. Read without notifying.
void ReadFileLink(ReadContext& ctx, KL_FileLink3* link);
void WriteFileLink(WriteContext& ctx, const KL_FileLink3& link);

// int32 count, then path and stamp per image link.
using ImageLinkList = std::vector<std::unique_ptr<KL_ImageFileLink>>;
void ReadImageLinks(ReadContext& ctx, ImageLinkList* list);
void WriteImageLinks(WriteContext& ctx, const ImageLinkList& list);

// The process-wide counter behind links to embedded files without a resource number.
void ResetEmbeddedLinkCounter();

}  // namespace zv
