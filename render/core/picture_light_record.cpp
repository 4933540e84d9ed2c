/*
 * Reads the camera's level version, then the camera into a temporary that replaces the member only
 * on success.
 */
#include "render/core/picture_light_record.h"

namespace zv {

void PictureLightRecord::ReadCamera(ReadContext& ctx, int32_t) {
  const int32_t cameraVersion = ReadLevelVersion(ctx);
  KLV_Camera stored;
  if (stored.Read(ctx, cameraVersion)) camera = stored;
}

}  // namespace zv
