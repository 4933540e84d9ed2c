#include "objects/meshes/meshes_runtime.h"

namespace zv {

void InstallMeshRuntime() {}

}  // namespace zv
