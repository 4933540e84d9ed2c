/*
 * Reads a whole document from memory through the layout's readers and writes one back in the same
 * order. Slides and playlist items are appended to the caller's object as they are read, so it
 * should start empty, and after false it holds only what came before the failure.
 */
#include "runtime/show_core/stored_document.h"

#include "document/resource_buffer.h"

namespace zv {

bool ReadStoredDocument(const uint8_t* data, size_t size, StoredDocument* out) {
  if (!data || size == 0) return false;
  ResourceBuffer buffer(data, size);
  KL_IOF_R<ResourceBuffer> archive(&buffer);
  ReadContext ctx{&archive};
  out->header = ReadDocumentHeader(ctx);
  const bool root = ReadSlideShowRoot(
      ctx,
      [&](ReadContext& c) {
        // The player's slides registry holds the one slide class.
        std::u16string tag;
        c.archive->ReadWString(&tag);
        const int32_t version = c.Int();
        // SlideRecord::Read starts behind the tag and version, so both are taken here. False makes
        // ReadSlideShowRoot fail the archive.
        if (c.Failed() || tag != SlideRecord::kTag) return false;
        auto slide = std::make_unique<StoredSlide>();
        if (!slide->Read(c, version)) return false;
        out->slides.push_back(std::move(slide));
        return true;
      },
      &out->playlist);
  if (!root) return false;
  out->resourcesVersion = ReadResourceManagerLevel(ctx);
  // The version decides how many maps the body has, so it must have been read whole.
  if (ctx.Failed()) return false;
  return out->resources.ReadBody(ctx, out->resourcesVersion);
}

void WriteStoredDocument(WriteContext& ctx, const StoredDocument& document) {
  WriteDocumentHeader(ctx);
  std::vector<const SlideRecord*> slides;
  slides.reserve(document.slides.size());
  for (const auto& slide : document.slides) slides.push_back(slide.get());
  WriteSlideShowRoot(ctx, slides, document.playlist);
  document.resources.Write(ctx);
}

}  // namespace zv
