// The effect classes built so far, for RegisterDocumentClasses (document/class_table.h).
#pragma once

#include "document/class_table.h"

namespace zv {

void RegisterEffectClasses(ClassRegistration& registration);

}  // namespace zv
