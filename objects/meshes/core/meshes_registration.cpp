#include "objects/meshes/core/meshes_registration.h"

namespace zv {

void RegisterMeshClasses(ClassRegistration&) {}

}  // namespace zv
