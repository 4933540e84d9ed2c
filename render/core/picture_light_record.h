// The stored half of the picture renderer KL_2D_Light: its background picture and its
// camera. The renderer (render/) holds one and adds the device side; the document
// composer writes one directly.
#pragma once

#include <cstdint>

#include "document/archive.h"
#include "document/file_link.h"
#include "render/core/camera.h"

namespace zv {

struct PictureLightRecord {
  static constexpr char16_t kTag[] = u"KL_2D_Light";
  static constexpr int32_t kVersion = 3;

  PictureLightRecord() : picture(KL_FileLink3(5, u"common_res.dll")) {}

  // Body at a stored version: 0 and 1 keep the defaults, 2 adds the picture, 3 and up the
  // camera (its tag and version, then a camera read at that version whose fields replace
  // this one's).
  bool Read(ReadContext& ctx, int32_t version);
  // Tag, version 3, picture link, the camera's whole record.
  void Write(WriteContext& ctx) const;

  KL_ImageFileLink picture;
  KLV_Camera camera;
};

}  // namespace zv
