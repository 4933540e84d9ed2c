/*
 * Fills the factory that turns picture light records into renderers: the plain renderer for
 * records without their own, then six light classes, each registered under its record's tag.
 */
#include "render/lights/lights_runtime.h"

#include "render/lights/flame_light.h"
#include "render/lights/glass_ball_light.h"
#include "render/lights/lake_light.h"
#include "render/lights/matrix_code_light.h"
#include "render/lights/underwater_light.h"
#include "render/lights/water_ring_light.h"

namespace zv {

void InstallPictureLightRuntime() {
  RuntimeFactory<PictureLightRecord, KL_2D_Light>::Install(&MakePictureRenderer);
  InstallLight<KL_GlassBallLight>();
  InstallLight<KL_MatrixCodeLight>();
  InstallLight<FakeLake2D>();
  InstallLight<KL_WaterRingLight>();
  InstallLight<KL_FlameLight>();
  InstallLight<FakeUndervater>();
}

}  // namespace zv
