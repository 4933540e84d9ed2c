/*
 * Registers a callback that reads the viewport's fitted picture size when called, so a later refit
 * needs no new registration.
 */
#include "objects/object_view_size.h"

#include "objects/core/view_size.h"
#include "render/engine_context.h"

namespace zv {
namespace {

ViewSize PublishedPicture() {
  const ScreenViewport& viewport = ScreenViewport::Get();
  return {static_cast<float>(viewport.pictureWidth()), static_cast<float>(viewport.pictureHeight())};
}

}  // namespace

void InstallObjectViewSize() { SetViewSizeSource(&PublishedPicture); }

}  // namespace zv
