// The picture lights' records, for RegisterDocumentClasses (document/class_table.h): the
// plain renderer's record "KL_2D_Light" and, as they are built, each light's record.
#pragma once

#include "document/class_table.h"

namespace zv {

void RegisterPictureLightClasses(ClassRegistration& registration);

}  // namespace zv
