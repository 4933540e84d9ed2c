// The 3D mesh objects' run-time side: the maker of the family's run-time objects,
// installed here with RuntimeFactory<Description>::Install (document/runtime_factory.h)
// once the family's description base and run-time object exist.
#pragma once

namespace zv {

// Installs the family's makers (program start-up and tests).
void InstallMeshRuntime();

}  // namespace zv
