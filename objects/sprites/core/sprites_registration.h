// The sprite objects built so far, for RegisterDocumentClasses (document/class_table.h):
// each class one line `r.Main<KL_...>();` in sprites_registration.cpp.
#pragma once

#include "document/class_table.h"

namespace zv {

void RegisterSpriteClasses(ClassRegistration& registration);

}  // namespace zv
