/*
 * Walks a stored document front to back over one forward archive. Nothing here seeks, so the
 * header, the root and the resource manager's level must be read in that order, each starting
 * where the one before stopped. Slide bodies go to the caller's reader, while playlist items are
 * built here.
 */
#include "runtime/show_core/document_layout.h"

#include "runtime/show_core/slide_record.h"

namespace zv {

std::u16string ReadDocumentHeader(ReadContext& ctx) { return ctx.WString(); }

bool ReadSlideShowRoot(ReadContext& ctx, const SlideReader& readSlide, Playlist* playlist) {
  ReadLevelVersion(ctx);
  bool inStep = true;
  ReadList(ctx, kMinLevelBytes, [&] {
    if (inStep && !readSlide(ctx)) {
      // Slide bodies carry no length: after one that cannot be read nothing else can be.
      inStep = false;
      ctx.archive->Fail();
    }
  });
  if (!inStep || ctx.Failed()) return false;
  ReadList(ctx, kMinLevelBytes + kMinWStringBytes + kMinShortFileRecordBytes, [&] {
    const int32_t version = ReadLevelVersion(ctx);
    KL_SafePtr<KL_AudioFile> item(new KL_AudioFile());
    item->Read(ctx, version);
    // The item is kept whatever its read did. Only the archive's state after the list decides the
    // result, so on false the playlist may already hold items.
    playlist->push_back(std::move(item));
  });
  return !ctx.Failed();
}

int32_t ReadResourceManagerLevel(ReadContext& ctx) { return ReadLevelVersion(ctx); }

void WriteDocumentHeader(WriteContext& ctx) { ctx.archive->WriteWString(kDocumentHeader); }

void WriteSlideShowRoot(WriteContext& ctx, std::span<const SlideRecord* const> slides, const Playlist& playlist) {
  WriteLevelHeader(ctx, kSlideShowTag, kSlideShowVersion);
  ctx.archive->WriteInt(static_cast<int32_t>(slides.size()));
  for (const SlideRecord* slide : slides) slide->Write(ctx);
  ctx.archive->WriteInt(static_cast<int32_t>(playlist.size()));
  for (const auto& item : playlist) item->Write(ctx);
}

}  // namespace zv
