#include "render/lights/core/lights_registration.h"

#include "render/core/picture_light_record.h"

namespace zv {

void RegisterPictureLightClasses(ClassRegistration& r) { r.Lights<PictureLightRecord>(); }

}  // namespace zv
