// A whole document in its device-free forms, read in the order and with the readers the
// player uses: the header, the slide-show root with its slides (StoredSlide: the picture
// renderer's record with its camera, the scene objects and sound items of the classes
// registered) and its playlist, then the resource manager's record. The native checks of
// composed documents and the document fuzzer read through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/show_core/doc_res_record.h"
#include "runtime/show_core/document_layout.h"
#include "runtime/show_core/slide_record.h"

namespace zv {

struct StoredDocument {
  std::u16string header;
  std::vector<std::unique_ptr<StoredSlide>> slides;
  Playlist playlist;
  int32_t resourcesVersion = 0;
  DocResRecord resources;
};

// False when the player could not read it (and would show its media message): a slide of
// another class or that cannot be read, a damaged resource record, bytes missing.
bool ReadStoredDocument(const uint8_t* data, size_t size, StoredDocument* out);
// The same document as the current writers store it.
void WriteStoredDocument(WriteContext& ctx, const StoredDocument& document);

}  // namespace zv
