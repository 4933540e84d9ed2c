// The particle systems' run-time side (the engine family): every system's description makes
// an MRV_ParticleSystemMech (particle_system_mech.h), installed here with
// RuntimeFactory<MRV_ParticleSystemCtrl>::Install (document/runtime_factory.h).
#pragma once

namespace zv {

// Installs the family's maker (program start-up and tests).
void InstallParticleSystemRuntime();

}  // namespace zv
