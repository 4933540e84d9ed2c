#include "particles/systems/systems_runtime.h"

namespace zv {

void InstallParticleSystemRuntime() {}

}  // namespace zv
