/*
 * Passes the concrete mesh object classes to the registration; KL_3D_Obj_Ctrl, being abstract, is
 * not among them.
 */
#include "objects/meshes/core/meshes_registration.h"

#include "objects/meshes/core/butterfly.h"
#include "objects/meshes/core/clock.h"
#include "objects/meshes/core/scattered_objects.h"

namespace zv {

void RegisterMeshClasses(ClassRegistration& r) {
  r.Main<KL_3D_in_2D_array_Constructor>();
  r.Main<KL_ButterflyConstructor>();
  r.Main<KL_ClockConstructor>();
}

}  // namespace zv
