/*
 * Makes MakeParticlesObj the maker installed in the runtime factory for KL_ParticleGenerator.
 */
#include "particles/particle_runtime.h"

#include "particles/particles_obj.h"

namespace zv {

void InstallParticleRuntime() { RuntimeFactory<KL_ParticleGenerator>::Install(&MakeParticlesObj); }

}  // namespace zv
