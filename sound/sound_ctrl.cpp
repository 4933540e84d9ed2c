/*
 * Connects a stored sound description to the slide that plays it. CreateRuntimeObject clones the
 * description and hands the clone to a KL_Sound, which loads it at once; FrameMove then passes
 * each tick to it while the object is active, and SetActive(false) stops it.
 */
#include "sound/sound_ctrl.h"

#include "document/class_registry.h"
#include "document/file_link.h"
#include "document/timeline.h"
#include "sound/core/sound_records.h"

namespace zv {

KL_Sound_Ctrl::KL_Sound_Ctrl(const KL_Sound_Ctrl& other)
    : SoundItemRecord(other), lengthHundredths(other.lengthHundredths) {}

bool KL_Sound_Ctrl::FitTimeLine(MRV_Timing* line, int) {
  if (auto* random = dynamic_cast<MRV_RandomTimeLine*>(line)) {
    // A negative length counts as 0; cast directly, -1 would become 4294967295.
    const uint32_t length = lengthHundredths > 0 ? static_cast<uint32_t>(lengthHundredths) : 0;
    random->shown.min.Assign(length);
    random->shown.max.Assign(length);
    random->fade_in.Assign(0);
    random->fade_in.NotifyControls(nullptr);
    random->fade_out.Assign(0);
    random->fade_out.NotifyControls(nullptr);
  }
  return false;
}

void KL_Sound_Ctrl::GetPreview(PreviewInfo* out, int) const {
  // Every sound item shows the same picture, so one link list serves them all.
  static const ImageLinkList* const kImages = [] {
    // The list is not freed, so the pointer placed in a PreviewInfo stays valid until the process
    // ends.
    auto* list = new ImageLinkList();
    list->push_back(std::make_unique<KL_ImageFileLink>(KL_FileLink3(kPreviewImageId, u"common_res.dll")));
    return list;
  }();
  *out = PreviewInfo{};
  out->images = kImages;
  out->scale = 1.0f;
}

MRV_RenderObj* KL_Sound_Ctrl::CreateRuntimeObject() {
  return new KL_Sound(std::unique_ptr<KL_Sound_Ctrl>(Clone()));
}

// sound_ is taken from clone_ because the parameter has already been moved into the base.
KL_Sound::KL_Sound(std::unique_ptr<KL_Sound_Ctrl> clone)
    : KL_ABObj(std::move(clone)), sound_(static_cast<KL_Sound_Ctrl*>(clone_.get())) {
  if (sound_) sound_->Load();
}

void KL_Sound::SetActive(bool on) {
  if (!on && sound_) sound_->Stop();
  playing_ = on ? 1 : 0;
  MRV_RenderObj::SetActive(on);
}

void KL_Sound::FrameMove(float time) {
  if (playing_ && sound_) sound_->Tick(time);
}

}  // namespace zv
