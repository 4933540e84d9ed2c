/*
 * Stores GUIDs, lists of file records and the playlist item through the archive of a context. Each
 * read takes its fields in the order the matching write puts them.
 */
#include "document/io_item.h"

namespace zv {

void ReadGuid(ReadContext& ctx, Guid* guid) {
  std::u16string text;
  ctx.archive->ReadWString(&text);
  // A failed read leaves the caller's GUID as it was, whereas readable text of another shape sets
  // the null GUID.
  if (ctx.Failed()) return;
  *guid = ParseBracedGuid(text).value_or(Guid{});
}

void WriteGuid(WriteContext& ctx, const Guid& guid) { ctx.archive->WriteWString(GuidToText(guid)); }

void ReadFileDataList(ReadContext& ctx, std::vector<FileData>* list) {
  ReadList(ctx, kMinFileRecordBytes, [&] {
    list->emplace_back();
    ctx.archive->ReadFileData(&list->back());
  });
}

void WriteFileDataList(WriteContext& ctx, const std::vector<FileData>& list) {
  ctx.archive->WriteInt(static_cast<int32_t>(list.size()));
  for (const FileData& r : list) ctx.archive->WriteFileData(r);
}

// The version is not looked at, so every version reads as this layout. The result is true even
// when the archive failed; a failure shows in the context.
bool KL_AudioFile::Read(ReadContext& ctx, int32_t) {
  ctx.archive->ReadWString(&name);
  ctx.archive->ReadFileDataShort(&file);
  return true;
}

void KL_AudioFile::Write(WriteContext& ctx) const {
  WriteLevelHeader(ctx, kTag, kVersion);
  ctx.archive->WriteWString(name);
  ctx.archive->WriteFileDataShort(file);
}

}  // namespace zv
