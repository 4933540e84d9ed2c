#include "particles/systems/core/systems_registration.h"

namespace zv {

void RegisterParticleSystemClasses(ClassRegistration&) {}

}  // namespace zv
