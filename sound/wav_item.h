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

// Bits of the item's timing flags: 0x1 set on every item read from a document, the other
// three once it has been loaded.
inline constexpr int32_t kWavReadFlag = 0x1;
inline constexpr int32_t kWavLoadedFlags = 0x2 | 0x4 | 0x8;

class KL_WAV_Constructor final : public KL_Sound_Ctrl {
 public:
  static constexpr char16_t kTag[] = u"KL_WAV_Constructor";
  static constexpr int32_t kVersion = 1;

  KL_WAV_Constructor() = default;
  // Shares the buffer (one more reference).
  KL_WAV_Constructor(const KL_WAV_Constructor& other) = default;

  // With `start`: loads if needed and plays the sound once from its beginning.
  void GetPreview(PreviewInfo* out, int start) const override;

  // Reads the sound when there is no buffer yet, then sets its volume and pan.
  void Load() override;
  void Stop() override;
  void Tick(float time) override;
  KL_Sound_Ctrl* Clone() const override { return new KL_WAV_Constructor(*this); }

  bool Read(ReadContext& ctx, int32_t version);
  void WriteLevel(WriteContext& ctx) const;
  void Write(WriteContext& ctx) const override { WriteLevel(ctx); }

  IDirectSoundBuffer8* buffer() const { return buffer_.Get(); }

  KL_FileLink3 file;

 private:
  // The file's bytes from the current resource manager into a new buffer; sets the length
  // and the timing span even when no buffer can be made.
  void Parse();

  Microsoft::WRL::ComPtr<IDirectSoundBuffer8> buffer_;
};

}  // namespace zv
