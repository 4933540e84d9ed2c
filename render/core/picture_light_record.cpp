#include "render/core/picture_light_record.h"

namespace zv {

bool PictureLightRecord::Read(ReadContext& ctx, int32_t version) {
  if (version >= 2) ReadFileLink(ctx, &picture);
  if (version >= 3) {
    const int32_t cameraVersion = ReadLevelVersion(ctx);
    KLV_Camera stored;
    if (!stored.Read(ctx, cameraVersion)) return false;
    camera = stored;
  }
  return !ctx.Failed();
}

void PictureLightRecord::Write(WriteContext& ctx) const {
  WriteLevelHeader(ctx, kTag, kVersion);
  WriteFileLink(ctx, picture);
  camera.Write(ctx);
}

}  // namespace zv
