// libFuzzer target: the player's own document reader, over the device-free forms of what it
// reads (stored_document.h): the header, the root, every slide with its timing, its picture
// renderer's record and camera, its scene objects (every class that the portable
// libraries register: effects, generators, sound items, time lines) and the playlist, then
// the resource manager's record. A document that reads is then used as the player would:
// its dependent time lines find their masters by GUID, every object's clock and time line
// run for a number of frames, every slide's camera moves, and the whole is written again.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "document/class_table.h"
#include "document/document_writer.h"
#include "document/engine_hooks.h"
#include "document/timeline.h"
#include "effects/core/fx_registration.h"
#include "objects/sprites/core/fx_sprite_levels.h"
#include "objects/sprites/core/sprite_set.h"
#include "objects/core/view_size.h"
#include "particles/core/particles_registration.h"
#include "runtime/show_core/stored_document.h"
#include "sound/core/sound_records.h"
#include "runtime/show_core/scene_classes.h"

namespace {

// The run-time objects by GUID, as the player's map holds them once the slide is built.
std::map<zv::Guid, zv::MRV_SmartTiming*, zv::GuidByteOrder>* g_objects = nullptr;

zv::MRV_SmartTiming* FindTiming(const zv::Guid& guid) {
  if (!g_objects) return nullptr;
  const auto it = g_objects->find(guid);
  return it == g_objects->end() ? nullptr : it->second;
}

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "fault: %s\n", what);
  std::abort();
}

// Every description of a slide that has a timing block: its scene objects and sounds.
template <class Visit>
void ForEachDescription(zv::StoredSlide& slide, Visit&& visit) {
  for (auto& d : slide.objectDescriptions) visit(*d);
  for (auto& item : slide.soundDescriptions)
    if (auto* d = dynamic_cast<zv::KL_ABObj_Constructor*>(item.get())) visit(*d);
}

bool FinitePath(const zv::KLV_Camera& camera) {
  for (int i = 0; i < camera.path.GetCount(); ++i) {
    const zv::Vec3 p = camera.path.GetPoint(i)->position.Get();
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zv::RegisterSceneClasses();  // every family's portable classes
  static constexpr zv::AreaRegistrar kAreas[] = {zv::RegisterSoundRecordClasses};
  zv::RegisterDocumentClasses(kAreas);
  zv::EngineHooks().find_timing = &FindTiming;
  zv::SetViewSizeSource([] { return zv::ViewSize{1920, 1080}; });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv::StoredDocument doc;
  if (!zv::ReadStoredDocument(data, size, &doc)) return 0;

  std::map<zv::Guid, zv::MRV_SmartTiming*, zv::GuidByteOrder> objects;
  g_objects = &objects;
  for (auto& slide : doc.slides)
    ForEachDescription(*slide, [&](zv::KL_ABObj_Constructor& d) { objects.emplace(d.guid, &d.timing); });
  for (auto& slide : doc.slides) {
    ForEachDescription(*slide, [&](zv::KL_ABObj_Constructor& d) {
      if (zv::MRV_Timing* line = d.timing.TimeLine()) {
        line->Reset();
        line->ResolveMaster();
      }
    });
    zv::KLV_Camera& camera = slide->renderer->camera;
    camera.enabled.Assign(1);
    float width = 0, height = 0;
    camera.WindowSize(1920, 1080, 1, &width, &height);
    camera.Reset();
    const bool finitePath = FinitePath(camera);
    for (int frame = 1; frame <= 40; ++frame) {
      const float t = static_cast<float>(frame) * 0.25f;
      const zv::CameraPose pose = camera.FrameMove(t);
      if (finitePath && !(std::isfinite(pose.centre.x) && std::isfinite(pose.centre.y) && std::isfinite(pose.scale)))
        Fault("a camera over finite points gave a pose that is not finite");
      ForEachDescription(*slide, [&](zv::KL_ABObj_Constructor& d) {
        const float local = d.timing.AdvanceClock(t);
        zv::MRV_Timing* line = d.timing.TimeLine();
        if (!line) return;
        const float value = line->GetValue();
        line->GetState();
        line->GetCycleLength();
        if (!std::isfinite(value)) Fault("a time line's value is not finite");
        if (!std::isfinite(local)) Fault("an object's clock is not finite");
      });
    }
  }
  g_objects = nullptr;

  // The sprite objects' sprites made and moved as their run-time objects move them.
  for (auto& slide : doc.slides)
    ForEachDescription(*slide, [&](zv::KL_ABObj_Constructor& d) {
      auto* sprites = dynamic_cast<zv::KL_BaseSpriteProp*>(&d);
      if (!sprites) return;
      auto* glow = dynamic_cast<zv::KL_GlowEffectCtrl*>(sprites);
      if (auto* fx = dynamic_cast<zv::KL_FXParticleSystemCtrl*>(sprites)) fx->LoadResources();
      zv::MemorySpriteQuads quads;
      zv::SpriteSet set(*sprites, quads);
      for (int frame = 1; frame <= 10; ++frame) {
        if (glow) glow->FrameHook();
        set.AdvanceSprites(static_cast<float>(frame) * 0.1f);
        set.BuildQuads();
      }
    });

  zv::DocumentWriter writer;
  zv::WriteContext ctx = writer.Context();
  zv::WriteStoredDocument(ctx, doc);
  return 0;
}
