// The stored levels of the sound items, shared by the player's classes and by WavItemRecord,
// the device-free form of a WAV item that the document composer writes:
//   "KL_WAV_Constructor" 1: file link (wide path, 64-bit stamp)
//   "KL_Sound_Ctrl" 3:      volume, balance (unsigned 32-bit each)
//   then the KL_ABObj_Constructor level.
#pragma once

#include <cstdint>

#include "document/abobj_constructor.h"
#include "document/archive.h"
#include "document/file_link.h"
#include "document/media_param.h"

namespace zv {

inline constexpr char16_t kSoundCtrlTag[] = u"KL_Sound_Ctrl";
inline constexpr int32_t kSoundCtrlVersion = 3;
inline constexpr char16_t kWavItemTag[] = u"KL_WAV_Constructor";
inline constexpr int32_t kWavItemVersion = 1;

// Each writes its level's tag, version and fields; the caller writes the next level.
void WriteSoundCtrlFields(WriteContext& ctx, uint32_t volume, uint32_t balance);
void WriteWavItemFields(WriteContext& ctx, const KL_FileLink3& file);

class WavItemRecord final : public KL_ABObj_Constructor {
 public:
  void Write(WriteContext& ctx) const override;
  MRV_RenderObj* CreateRuntimeObject() override { return nullptr; }

  KL_FileLink3 file;
  uint32_t volume = 100;
  uint32_t balance = 50;
};

}  // namespace zv
