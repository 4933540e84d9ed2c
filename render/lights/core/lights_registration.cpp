/*
 * Registers the record classes of the picture lights with the document's class registration, one
 * Lights call for each type, including the plain PictureLightRecord. A further light's record
 * needs its own call and its header here.
 */
#include "render/lights/core/lights_registration.h"

#include "render/core/picture_light_record.h"
#include "render/lights/core/flame_light.h"
#include "render/lights/core/glass_ball_light.h"
#include "render/lights/core/lake_light.h"
#include "render/lights/core/matrix_code_light.h"
#include "render/lights/core/underwater_light.h"
#include "render/lights/core/water_ring_light.h"

namespace zv {

void RegisterPictureLightClasses(ClassRegistration& r) {
  r.Lights<PictureLightRecord>();
  r.Lights<KL_GlassBallLightRecord>();
  r.Lights<KL_MatrixCodeLightRecord>();
  r.Lights<KL_LakeLightRecord>();
  r.Lights<KL_WaterRingLightRecord>();
  r.Lights<KL_FlameLightRecord>();
  r.Lights<FakeUndervaterRecord>();
}

}  // namespace zv
