// KL_WAV_Constructor: a sound item whose WAV file is stored with the document. Its first
// Load reads the file from the resource manager into a DirectSound buffer; each tick starts
// the buffer when the item's time line shows it and stops a looping one when it hides it.
// A file that cannot be read or a buffer that cannot be made leaves the item silent.
#pragma once

#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>
#include <wrl/client.h>

#include "document/file_link.h"
#include "sound/sound_ctrl.h"

namespace zv {

class KL_WAV_Constructor final : public StoredLevel<KL_WAV_Constructor, KL_Sound_Ctrl> {
 public:
  static constexpr char16_t kTag[] = u"KL_WAV_Constructor";
  static constexpr int32_t kVersion = WavItemLevel::kVersion;
  static constexpr auto StoredFields() { return WavItemLevel::Fields<KL_WAV_Constructor>(); }

  KL_WAV_Constructor() = default;
  // Shares the buffer (one more reference).
  KL_WAV_Constructor(const KL_WAV_Constructor& other) = default;

  // With `start`: loads if needed and plays the sound once from its beginning.
  void GetPreview(PreviewInfo* out, int start) const override;

  // Reads the sound when there is no buffer yet, then sets its volume and pan.
  void Load() override;
  void Stop() override;
  void Tick(float time) override;
  void MarkRead(ReadContext&, int32_t) { timing.flags |= kWavReadFlag; }

  IDirectSoundBuffer8* buffer() const { return buffer_.Get(); }

  KL_FileLink3 file;

 private:
  // The file's bytes from the current resource manager into a new buffer; sets the length
  // and the timing span even when no buffer can be made.
  void Parse();

  Microsoft::WRL::ComPtr<IDirectSoundBuffer8> buffer_;
};

}  // namespace zv
