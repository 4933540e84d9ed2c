#include "sound/core/sound_records.h"

namespace zv {

void WriteSoundCtrlFields(WriteContext& ctx, uint32_t volume, uint32_t balance) {
  WriteLevelHeader(ctx, kSoundCtrlTag, kSoundCtrlVersion);
  ctx.archive->WriteUInt(volume);
  ctx.archive->WriteUInt(balance);
}

void WriteWavItemFields(WriteContext& ctx, const KL_FileLink3& file) {
  WriteLevelHeader(ctx, kWavItemTag, kWavItemVersion);
  WriteFileLink(ctx, file);
}

void WavItemRecord::Write(WriteContext& ctx) const {
  WriteWavItemFields(ctx, file);
  WriteSoundCtrlFields(ctx, volume, balance);
  KL_ABObj_Constructor::WriteLevel(ctx);
}

}  // namespace zv
