// The sound area's part of the class registration (class_table.h).
#pragma once

#include "document/class_table.h"

namespace zv {

void RegisterSoundClasses(ClassRegistration& registration);

}  // namespace zv
