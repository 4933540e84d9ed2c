#include "runtime/show/document_load.h"

#include "document/class_table.h"
#include "document/resource_buffer.h"
#include "effects/brush_obj.h"
#include "effects/core/fx_registration.h"
#include "objects/object_view_size.h"
#include "particles/core/particles_registration.h"
#include "particles/particles_obj.h"
#include "render/render_obj.h"
#include "sound/sound_registration.h"

namespace zv {

namespace {
constexpr HRESULT kMediaFailure = HRESULT(kDocumentLoadFailure);

void RegisterShowClasses(ClassRegistration& r) {
  r.Lights<KL_2D_Light>();
  r.Slides<KL_SlideContainer>();
}
}  // namespace

void RegisterPlayerClasses() {
  // Every area that builds document classes is listed here once.
  static constexpr AreaRegistrar kAreas[] = {RegisterShowClasses, RegisterEffectClasses, RegisterParticleClasses,
                                             RegisterSoundClasses};
  RegisterDocumentClasses(kAreas);
  InstallDocumentEngineHooks();
  InstallEffectRuntime();
  InstallParticleRuntime();
  InstallObjectViewSize();
}

LoadedDocument LoadProjectFromMemory(const uint8_t* data, size_t size, HRESULT* error) {
  *error = kMediaFailure;
  if (!data || size == 0) return {};
  RegisterPlayerClasses();
  ResourceBuffer buffer(data, size);
  KL_IOF_R<ResourceBuffer> archive(&buffer);
  ReadContext ctx{&archive};

  ReadDocumentHeader(ctx);
  auto show = std::make_unique<KL_SlideShow_Light>();
  const bool rootRead = ReadSlideShowRoot(
      ctx,
      [&](ReadContext& c) {
        KL_SlideContainer* slide = KL_SlideContainer::ReadTagged(c);
        if (!slide) return false;  // its body cannot be skipped
        show->slides().emplace_back(slide);
        return true;
      },
      &show->playlist());
  if (!rootRead) return {};
  std::unique_ptr<KL_DocResManager> resources = KL_DocResManager::ReadTagged(ctx);
  if (!resources || ctx.Failed()) return {};
  resources->MakeCurrent();
  *error = S_OK;
  return {std::move(show), std::move(resources)};
}

LoadedDocument LoadProjectFromResource(HMODULE module, HRESULT* error) {
  *error = kMediaFailure;
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(kDocumentResourceId), L"KLR");
  if (!found) return {};
  const DWORD size = SizeofResource(module, found);
  HGLOBAL loaded = size ? LoadResource(module, found) : nullptr;
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) return {};
  return LoadProjectFromMemory(static_cast<const uint8_t*>(data), size, error);
}

}  // namespace zv
