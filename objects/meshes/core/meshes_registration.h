// The 3D mesh objects, for RegisterDocumentClasses (document/class_table.h): the butterflies,
// the clock and the scattered objects, one line `r.Main<KL_...>();` each in meshes_registration.cpp.
#pragma once

#include "document/class_table.h"

namespace zv {

void RegisterMeshClasses(ClassRegistration& registration);

}  // namespace zv
