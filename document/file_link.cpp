/*
 * Builds the pair of path and 64-bit stamp that identifies a file, and reads and writes it in a
 * document. The constructor used decides what the stamp means: a modification time, a resource
 * number, or a number from the process-wide counter. Reading takes the stored stamp as it is,
 * without asking the disk.
 */
#include "document/file_link.h"

#include "document/io_item.h"
#include "document/platform.h"

namespace zv {
namespace {
int64_t g_embedded_link_counter = 0;
}

void ResetEmbeddedLinkCounter() { g_embedded_link_counter = 0; }

KL_FileLink3::KL_FileLink3(std::u16string path) : data_{std::move(path), 0} {
  // Reads data_.path, because the parameter has been moved from by now.
  data_.stamp = CurrentDocumentPlatform().FileModificationTime(data_.path).value_or(0);
}

KL_FileLink3::KL_FileLink3(const FileData& record) {
  // Resource id 0 stands for none. Two embedded records with the same path still get different
  // keys, with stamps 0 and 1 after a counter reset.
  if (record.ResourceId() != 0) {
    data_ = {record.Module(), static_cast<int64_t>(record.ResourceId())};
  } else {
    data_ = {record.Path(), g_embedded_link_counter++};
  }
}

std::u16string KL_FileLink3::GetFileName() const {
  const size_t slash = data_.path.rfind(u'\\');
  return slash == std::u16string::npos ? std::u16string() : data_.path.substr(slash + 1);
}

std::u16string KL_FileLink3::GetExtension() const {
  const size_t dot = data_.path.rfind(u'.');
  if (dot == std::u16string::npos) return {};
  std::u16string ext = data_.path.substr(dot);
  for (char16_t& c : ext)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return ext;
}

void ReadFileLink(ReadContext& ctx, KL_FileLink3* link) {
  FileLinkData data = link->Data();
  ctx.archive->ReadWString(&data.path);
  ctx.archive->ReadInt64(&data.stamp);
  link->Assign(std::move(data));
}

void WriteFileLink(WriteContext& ctx, const KL_FileLink3& link) {
  ctx.archive->WriteWString(link.Data().path);
  ctx.archive->WriteInt64(link.Data().stamp);
}

void ReadImageLinks(ReadContext& ctx, ImageLinkList* list) {
  // A link takes at least 12 bytes, so a count of 100 needs 1200 bytes left.
  ReadList(ctx, kMinWStringBytes + 8, [&] {
    auto link = std::make_unique<KL_ImageFileLink>();
    ReadFileLink(ctx, link.get());
    // A link whose read failed is appended too; the loop stops before the next.
    list->push_back(std::move(link));
  });
}

void WriteImageLinks(WriteContext& ctx, const ImageLinkList& list) {
  ctx.archive->WriteInt(static_cast<int32_t>(list.size()));
  for (const auto& link : list) WriteFileLink(ctx, *link);
}

}  // namespace zv
