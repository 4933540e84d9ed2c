/*
 * Runs one slide of the show: its stored descriptions become run-time objects, which are then
 * advanced and drawn through the slide's picture renderer. Reading comes first, then a single
 * build that consumes the descriptions, then a move and a draw per frame. The renderer may be
 * absent; objects and sounds still advance then, but nothing is drawn.
 */
#include "runtime/show/slide_container.h"

#include "document/class_registry.h"
#include "render/engine_context.h"
#include "sound/sound_ctrl.h"

namespace zv {

KL_SlideContainer::~KL_SlideContainer() = default;

KL_SlideContainer* KL_SlideContainer::ReadTagged(ReadContext& ctx) {
  KL_SlideContainer* slide = SlidesClassRegistry().ReadTagged(ctx);
  // A slide can come back even though its data ran out, so it is deleted here and callers see
  // either a complete slide or null.
  if (slide && ctx.Failed()) {
    delete slide;
    return nullptr;
  }
  return slide;
}

bool KL_SlideContainer::ReadRenderer(ReadContext& ctx) {
  // An unregistered renderer gives no object: the slide then draws nothing. A light whose
  // renderer is not built draws as the plain renderer (the lights' family maker).
  std::unique_ptr<PictureLightRecord> record(LightsClassRegistry().ReadTagged(ctx));
  // A null record by itself is accepted; only a failed read rejects the slide.
  if (ctx.Failed()) return false;
  renderer_.Reset(RuntimeFactory<PictureLightRecord, KL_2D_Light>::Adopt(std::move(record)));
  return true;
}

void KL_SlideContainer::WriteRenderer(WriteContext& ctx) const {
  if (renderer_) renderer_->Write(ctx);
}

// Descriptions that yield no object are left out, so the built lists can be shorter than the
// stored ones. A second call adds no objects, because the descriptions are gone.
void KL_SlideContainer::BuildRuntime() {
  if (KL_2D_Light* r = renderer_.Get()) {
    r->RestoreDeviceObjects();
    r->FitPicture(ScreenQuad::FromRect(0, 0, 1, 1));
  }
  for (auto& description : objectDescriptions) {
    if (!description) continue;
    if (MRV_RenderObj* object = description->CreateRuntimeObject()) objects_.emplace_back(object);
  }
  for (auto& description : soundDescriptions) {
    // Sound items of another class are skipped and then dropped with the rest.
    auto* sound = dynamic_cast<KL_Sound_Ctrl*>(description.get());
    if (!sound) continue;
    if (MRV_RenderObj* object = sound->CreateRuntimeObject()) sounds_.emplace_back(object);
  }
  // Timing is bound in a separate pass, once all the scene objects exist.
  for (auto& object : objects_) object->BindTiming();
  objectDescriptions.clear();
  soundDescriptions.clear();
}

void KL_SlideContainer::SetPicturePosition(int position) {
  if (KL_2D_Light* r = renderer_.Get()) r->SetViewMode(position);
}

void KL_SlideContainer::FrameMove(float t) {
  if (KL_2D_Light* r = renderer_.Get()) r->FrameMove(t);
  for (auto& object : objects_)
    if (object) object->Update(t);
  for (auto& sound : sounds_)
    if (sound) sound->Update(t);
}

void KL_SlideContainer::Draw(bool keep) {
  KL_2D_Light* r = renderer_.Get();
  if (!r) return;
  // Counts the users of the offscreen pass: a renderer that needs it plus two objects that need
  // the background give 3. With 0 the pass is not begun, and DrawObjects receives the count either
  // way.
  int n = r->NeedsOffscreenPass() ? 1 : 0;
  for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
    if (*it && (*it)->NeedsBackground()) ++n;
  if (n > 0) {
    r->BeginOffscreenPass();
    if (IDirect3DDevice9* device = Engine().device) device->SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
  }
  r->RenderPicture(keep);
  r->DrawObjects(objects_, n);
  r->FinishFrame(keep);
}

void KL_SlideContainer::RestoreSlide() {
  // Objects restart before the renderer sets its states, so those states are the last ones
  // applied.
  for (auto& object : objects_)
    if (object) object->Reset();
  if (KL_2D_Light* r = renderer_.Get()) r->SetRenderStates();
}

void KL_SlideContainer::SetSoundsActive(bool on) {
  for (auto& sound : sounds_)
    if (sound) sound->SetActive(on);
}

void KL_SlideContainer::InvalidateDeviceObjects() {
  if (KL_2D_Light* r = renderer_.Get()) r->InvalidateDeviceObjects();
}

}  // namespace zv
