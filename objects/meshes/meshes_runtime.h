// The 3D mesh objects' run-time side: the makers of KL_3DObjArray (butterflies, clocks)
// and KL_3D_in_2D_array (scattered objects), installed with RuntimeFactory::Install
// (document/runtime_factory.h).
#pragma once

namespace zv {

// Installs the family's makers (program start-up and tests).
void InstallMeshRuntime();

}  // namespace zv
