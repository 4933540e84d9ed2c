/*
 * Turns the stored show document into live slides, a playlist and a resource manager. Loading from
 * the module only locates the bytes and passes them to the memory loader, which registers the
 * classes, then reads header, slide-show root and resource manager in stored order. The error
 * starts as the media failure and becomes S_OK only after the last check, so every early return
 * already reports correctly.
 */
#include "runtime/show/document_load.h"

#include "document/class_table.h"
#include "document/resource_buffer.h"
#include "effects/effect_runtime.h"
#include "objects/meshes/meshes_runtime.h"
#include "objects/object_view_size.h"
#include "objects/sprites/sprites_runtime.h"
#include "objects/text/text_runtime.h"
#include "particles/particle_runtime.h"
#include "particles/systems/systems_runtime.h"
#include "render/lights/lights_runtime.h"
#include "render/render_obj.h"
#include "runtime/show_core/scene_classes.h"
#include "sound/sound_registration.h"

namespace zv {

namespace {
constexpr HRESULT kMediaFailure = HRESULT(kDocumentLoadFailure);

void RegisterShowClasses(ClassRegistration& r) { r.Slides<KL_SlideContainer>(); }
}  // namespace

void RegisterPlayerClasses() {
  // The families' stored classes (runtime/show_core/scene_classes.h), then the player's own;
  // every family's device half installs its makers.
  RegisterSceneClasses();
  static constexpr AreaRegistrar kAreas[] = {RegisterShowClasses, RegisterSoundClasses};
  RegisterDocumentClasses(kAreas);
  InstallDocumentEngineHooks();
  InstallPictureLightRuntime();
  InstallEffectRuntime();
  InstallParticleRuntime();
  InstallObjectViewSize();
  InstallParticleSystemRuntime();
  InstallSpriteRuntime();
  InstallTextRuntime();
  InstallMeshRuntime();
}

LoadedDocument LoadProjectFromMemory(const uint8_t* data, size_t size, HRESULT* error) {
  *error = kMediaFailure;
  if (!data || size == 0) return {};
  // Must come before the first read, because stored tags are turned into objects through the class
  // registries filled here.
  RegisterPlayerClasses();
  ResourceBuffer buffer(data, size);
  KL_IOF_R<ResourceBuffer> archive(&buffer);
  ReadContext ctx{&archive};

  ReadDocumentHeader(ctx);
  auto show = std::make_unique<KL_SlideShow_Light>();
  const bool rootRead = ReadSlideShowRoot(
      ctx,
      [&](ReadContext& c) {
        // A null slide makes the callback return false, which ends the load: without a reader for
        // that slide there is no way to find where the next one starts.
        KL_SlideContainer* slide = KL_SlideContainer::ReadTagged(c);
        if (!slide) return false;  // its body cannot be skipped
        show->slides().emplace_back(slide);
        return true;
      },
      &show->playlist());
  // Returning here destroys the partly filled show together with the slides read so far.
  if (!rootRead) return {};
  std::unique_ptr<KL_DocResManager> resources = KL_DocResManager::ReadTagged(ctx);
  // A manager object alone does not prove success, so the context's failure state is tested as
  // well.
  if (!resources || ctx.Failed()) return {};
  // Done only after all checks have passed, so that a damaged document does not get its manager
  // made current here.
  resources->MakeCurrent();
  *error = S_OK;
  return {std::move(show), std::move(resources)};
}

LoadedDocument LoadProjectFromResource(HMODULE module, HRESULT* error) {
  *error = kMediaFailure;
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(kDocumentResourceId), L"KLR");
  if (!found) return {};
  const DWORD size = SizeofResource(module, found);
  // A size of zero skips the load, leaving both pointers null, and ends in the media failure
  // below.
  HGLOBAL loaded = size ? LoadResource(module, found) : nullptr;
  // The locked bytes belong to the loaded module and need no release, but they are valid only
  // while it stays loaded.
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) return {};
  return LoadProjectFromMemory(static_cast<const uint8_t*>(data), size, error);
}

}  // namespace zv
