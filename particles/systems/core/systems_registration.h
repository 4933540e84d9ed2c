// The particle systems (the engine family) built so far, for RegisterDocumentClasses (document/class_table.h):
// each class one line `r.Main<KL_...>();` in systems_registration.cpp.
#pragma once

#include "document/class_table.h"

namespace zv {

void RegisterParticleSystemClasses(ClassRegistration& registration);

}  // namespace zv
