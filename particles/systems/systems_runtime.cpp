/*
 * Registers the maker that turns a particle system's description into its run-time object.
 */
#include "particles/systems/systems_runtime.h"

#include "document/runtime_factory.h"
#include "particles/systems/particle_system_mech.h"

namespace zv {

void InstallParticleSystemRuntime() { RuntimeFactory<MRV_ParticleSystemCtrl>::Install(&MakeParticleSystemMech); }

}  // namespace zv
