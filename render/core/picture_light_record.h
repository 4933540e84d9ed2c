// The stored record of a picture renderer: the record of the plain renderer KL_2D_Light
// (its background picture and its camera) and the level every picture light's record
// derives from. The lights registry creates these records (portable, so the composer,
// the fuzzer and the native tests read and write them); the renderer's device side is
// made from a record by RuntimeFactory<PictureLightRecord, KL_2D_Light> (render/lights).
#pragma once

#include <cstdint>

#include "document/archive.h"
#include "document/file_link.h"
#include "document/stored_level.h"
#include "render/core/camera.h"

namespace zv {

class PictureLightRecord : public StoredLevel<PictureLightRecord, KL_IOF_Item> {
 public:
  static constexpr char16_t kTag[] = u"KL_2D_Light";
  static constexpr int32_t kVersion = 3;
  // Versions 0 and 1 keep the defaults, 2 adds the picture, 3 and up the camera.
  static constexpr auto StoredFields() {
    return Fields(Stored("picture", &PictureLightRecord::picture).Since(2),
                  Custom("camera", &PictureLightRecord::ReadCamera, &PictureLightRecord::WriteCamera).Since(3));
  }

  PictureLightRecord() : picture(KL_FileLink3(5, u"common_res.dll")) {}
  PictureLightRecord(const PictureLightRecord&) = default;
  PictureLightRecord& operator=(const PictureLightRecord&) = default;

  // A copy of the most derived record (light records each add their own level).
  virtual PictureLightRecord* Clone() const { return new PictureLightRecord(*this); }

  KL_ImageFileLink picture;
  KLV_Camera camera;

 private:
  // The camera's tag and version, then a camera read at that version whose fields replace
  // this one's (a camera that cannot be read leaves this one as it was).
  void ReadCamera(ReadContext& ctx, int32_t version);
  // The camera's whole record.
  void WriteCamera(WriteContext& ctx) const { camera.Write(ctx); }
};

}  // namespace zv
