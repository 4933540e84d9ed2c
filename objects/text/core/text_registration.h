// The text objects built so far, for RegisterDocumentClasses (document/class_table.h):
// each class one line `r.Main<KL_...>();` in text_registration.cpp.
#pragma once

#include "document/class_table.h"

namespace zv {

void RegisterTextClasses(ClassRegistration& registration);

}  // namespace zv
