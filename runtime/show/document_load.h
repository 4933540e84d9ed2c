// Loading the show document the program carries as its resource "KLR"/107: the header,
// the slide-show root with its slides and playlist, and the document's resource manager,
// which becomes the current one.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

#include "resources/doc_res_manager.h"
#include "runtime/show/slide_show.h"

namespace zv {

inline constexpr int kDocumentResourceId = 107;

struct LoadedDocument {
  std::unique_ptr<KL_SlideShow_Light> show;
  std::unique_ptr<KL_DocResManager> resources;
};

// Registers the classes the player builds (once).
void RegisterPlayerClasses();

// Reads a document from memory. On success both parts are set and the manager is current;
// on any damage (a read past the end, a slide that cannot be read, a damaged manager
// record) the result is empty and `*error` is the media failure.
LoadedDocument LoadProjectFromMemory(const uint8_t* data, size_t size, HRESULT* error);
// The same from the module's "KLR"/107; a missing or empty resource is the media failure.
LoadedDocument LoadProjectFromResource(HMODULE module, HRESULT* error);

}  // namespace zv
