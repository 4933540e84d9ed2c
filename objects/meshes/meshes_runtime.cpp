/*
 * Puts the maker functions of both mesh object kinds into RuntimeFactory, each under the
 * description type it builds from.
 */
#include "objects/meshes/meshes_runtime.h"

#include "document/runtime_factory.h"
#include "objects/meshes/mesh_obj_array.h"
#include "objects/meshes/scattered_array.h"

namespace zv {

void InstallMeshRuntime() {
  RuntimeFactory<KL_3D_Obj_Ctrl>::Install(&Make3DObjArray);
  RuntimeFactory<KL_3D_in_2D_array_Constructor>::Install(&Make3DIn2DArray);
}

}  // namespace zv
