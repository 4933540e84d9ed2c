/*
 * Plays a stored WAV file through a DirectSound buffer that is made once and then reused. Load
 * fills the buffer and sets its levels, and Tick compares the buffer's playing status with the
 * time line's state to decide whether to start or stop it.
 */
#include "sound/wav_item.h"

#include "render/engine_context.h"
#include "render/document_resources.h"
#include "sound/core/sound_levels.h"
#include "sound/core/sound_records.h"
#include "sound/sound_device.h"
#include "sound/wave_buffer.h"
#include "sound/wave_memory.h"

namespace zv {



void KL_WAV_Constructor::GetPreview(PreviewInfo* out, int start) const {
  if (start) {
    // Listening to a preview is the one time a description makes itself ready.
    auto* self = const_cast<KL_WAV_Constructor*>(this);
    if (!buffer_) self->Load();
    if (buffer_) {
      buffer_->SetCurrentPosition(0);
      buffer_->Play(0, 0, 0);
    }
  }
  KL_Sound_Ctrl::GetPreview(out, start);
}

void KL_WAV_Constructor::Parse() {
  DocumentResources* resources = Engine().resourceManager;
  const FileData* record = resources ? resources->GetFileRecord(file) : nullptr;
  if (!record || !record->Data() || record->Size() <= 0) return;
  WaveSound sound;
  // A failed read returns before the length and the time span are touched.
  if (!ReadWaveFromMemory(record->Data(), static_cast<size_t>(record->Size()), &sound)) return;
  lengthHundredths =
      LengthHundredths(static_cast<uint32_t>(sound.samples.size()), sound.format.averageBytesPerSecond);
  timing.span[0] = 0;
  // Hundredths become seconds: a length of 250 gives 2.5.
  timing.span[1] = static_cast<float>(lengthHundredths) * 0.01f;
  timing.span[2] = 0;
  buffer_ = CreateWaveBuffer(SoundDevice(), sound);
}

void KL_WAV_Constructor::Load() {
  // Without a buffer, a later Load parses the file again; with one, it only sets the levels.
  if (!buffer_) Parse();
  if (buffer_) {
    buffer_->SetVolume(VolumeToLevel(volume.Get()));
    buffer_->SetPan(BalanceToPan(balance.Get()));
  }
  timing.flags |= kWavLoadedFlags;
}

void KL_WAV_Constructor::Stop() {
  if (buffer_) buffer_->Stop();
}

void KL_WAV_Constructor::Tick(float) {
  MRV_Timing* line = timing.TimeLine();
  if (!buffer_ || !line) return;
  DWORD status = 0;
  if (FAILED(buffer_->GetStatus(&status))) return;
  const bool playing = status & DSBSTATUS_PLAYING;
  const int32_t state = line->GetState();
  if (!playing && state == kShown) {
    // Stop leaves the play position where it was, so without this a stopped loop would resume in
    // the middle. Copies of the item share the buffer and therefore its position.
    buffer_->SetCurrentPosition(0);
    buffer_->Play(0, 0, timing.Kind() == kContinuous ? DSBPLAY_LOOPING : 0);
  } else if (playing && (status & DSBSTATUS_LOOPING) && state == kHidden) {
    // A sound played once is left to finish.
    buffer_->Stop();
  }
}

}  // namespace zv
