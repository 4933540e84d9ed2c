/*
 * Turns a description into a drawable object: the constructor takes over the description, loads
 * its texture and mesh, scatters the copies and hangs their nodes under the single mesh, so
 * drawing that mesh's frame tree reaches them.
 */
#include "objects/meshes/scattered_array.h"

#include "render/document_resources.h"
#include "render/engine_context.h"

namespace zv {

KL_3D_in_2D_array::KL_3D_in_2D_array(std::unique_ptr<KL_3D_in_2D_array_Constructor> clone)
    : KL_ABObj(std::move(clone)),
      description_(static_cast<KL_3D_in_2D_array_Constructor*>(clone_.get())),
      copies_(*description_) {
  description_->runtime = this;
  if (DocumentResources* resources = Engine().resourceManager) {
    mesh_.texture = resources->TextureFromRecord(description_->texture_file).texture;
    const MeshRecord record = resources->MeshFromRecord(description_->mesh_file, sizeof(DX_V::PNT));
    // A record without either buffer leaves the mesh fields at their defaults; the copies below
    // are still made, from the default radius and centre.
    if (!record.empty() && record.vertexBuffer && record.indexBuffer) {
      mesh_.vertexBuffer = record.vertexBuffer;
      mesh_.indexBuffer = record.indexBuffer;
      mesh_.vertexCount = record.vertexCount;
      mesh_.primitiveCount = mesh_.indexedPrimitiveCount = record.faceCount;
      mesh_.radius = record.radius;
      mesh_.centre = record.centre;
    }
  }
  copies_.MakeCopies(mesh_.radius, mesh_.centre);
  for (KL_Frame* copy : copies_.root().children()) mesh_.AddChild(copy);
}

KL_3D_in_2D_array::~KL_3D_in_2D_array() {
  // The base still owns the description while this body runs, so clearing its back pointer is
  // valid here.
  if (description_) description_->runtime = nullptr;
}

MRV_RenderObj* Make3DIn2DArray(std::unique_ptr<KL_3D_in_2D_array_Constructor> clone) {
  if (!clone) return nullptr;
  return new KL_3D_in_2D_array(std::move(clone));
}

}  // namespace zv
