// The 3D mesh objects built so far, for RegisterDocumentClasses (document/class_table.h):
// each class one line `r.Main<KL_...>();` in meshes_registration.cpp.
#pragma once

#include "document/class_table.h"

namespace zv {

void RegisterMeshClasses(ClassRegistration& registration);

}  // namespace zv
