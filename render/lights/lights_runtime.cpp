#include "render/lights/lights_runtime.h"

namespace zv {

void InstallPictureLightRuntime() {
  RuntimeFactory<PictureLightRecord, KL_2D_Light>::Install(&MakePictureRenderer);
}

}  // namespace zv
