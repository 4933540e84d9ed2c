// Sound items: KL_Sound_Ctrl is the description every kind of sound item derives from (WAV
// and MP3); KL_Sound is the run-time object a slide holds for one, owning a clone of the
// description and starting, ticking and stopping it.
//
// A kind supplies Load (make the sound ready, called once on the clone), Stop, Tick (time:
// start or stop by the item's time line) and Clone, and adds its own stored level before
// this one. The stored level ("KL_Sound_Ctrl") is SoundItemRecord's (sound/core).
#pragma once

#include <cstdint>
#include <memory>

#include "document/abobj_constructor.h"
#include "document/media_param.h"
#include "render/render_obj.h"
#include "sound/core/sound_records.h"

namespace zv {

class KL_Sound_Ctrl : public SoundItemRecord {
 public:
  // Resource of "common_res.dll" that stands for every sound item in a preview.
  static constexpr int32_t kPreviewImageId = 2016;

  KL_Sound_Ctrl() = default;
  KL_Sound_Ctrl(const KL_Sound_Ctrl& other);

  // Sets two unsigned values of a random time line (its shown range) to the sound's length.
  bool FitTimeLine(MRV_Timing* line, int reserved) override;
  // The one shared image link of the sound picture, no texture.
  void GetPreview(PreviewInfo* out, int reserved) const override;
  // A KL_Sound around Clone(), playing, with the clone loaded.
  MRV_RenderObj* CreateRuntimeObject() override;

  virtual void Load() = 0;
  virtual void Stop() = 0;
  virtual void Tick(float time) = 0;
  virtual KL_Sound_Ctrl* Clone() const = 0;

  int32_t lengthHundredths = 0;  // 0 until loaded
};

class KL_Sound final : public KL_ABObj {
 public:
  explicit KL_Sound(std::unique_ptr<KL_Sound_Ctrl> clone);

  void Render(KL_ABRender&) override {}
  bool NeedsBackground() const override { return false; }
  // Off stops the sound at once; on lets the next ticks start it again.
  void SetActive(bool on) override;
  void FrameMove(float time) override;
  void Notify(int32_t, int32_t) override {}
  void Refresh() override {}

  bool playing() const { return playing_ != 0; }
  KL_Sound_Ctrl* sound() const { return sound_; }

 private:
  KL_Sound_Ctrl* sound_;  // the clone, owned by the KL_ABObj part
  uint8_t playing_ = 1;
};

}  // namespace zv
