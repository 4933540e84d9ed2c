// Every stored class the scene-object families build, registered once: the document
// model's, then each family's (its device-free core's registration function). The player
// adds its slides and sound items (runtime/show/document_load.h); the composer, the
// fuzzers and the native tests call this alone.
#pragma once

#include "document/class_table.h"

namespace zv {

// The families' registration functions, in the order they register.
extern const AreaRegistrar kSceneClassAreas[7];

void RegisterSceneClasses();

}  // namespace zv
