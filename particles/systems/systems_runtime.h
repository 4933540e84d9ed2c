// The particle systems' run-time side (the engine family): the maker of the family's run-time objects,
// installed here with RuntimeFactory<Description>::Install (document/runtime_factory.h)
// once the family's description base and run-time object exist.
#pragma once

namespace zv {

// Installs the family's makers (program start-up and tests).
void InstallParticleSystemRuntime();

}  // namespace zv
