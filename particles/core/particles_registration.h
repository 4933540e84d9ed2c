// The generator classes built so far, for RegisterDocumentClasses (document/class_table.h).
#pragma once

#include "document/class_table.h"

namespace zv {

void RegisterParticleClasses(ClassRegistration& registration);

}  // namespace zv
