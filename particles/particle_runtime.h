// The particle generators' run-time side: every generator runs as a KL_ParticlesObj.
#pragma once

namespace zv {

// Installs the family's maker (program start-up and tests).
void InstallParticleRuntime();

}  // namespace zv
