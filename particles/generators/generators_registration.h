// The generator leaves of this folder in the main class registry.
#pragma once

#include "document/class_table.h"

namespace zv {

void RegisterGeneratorClasses(ClassRegistration& r);

}  // namespace zv
