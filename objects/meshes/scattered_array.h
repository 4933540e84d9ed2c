// KL_3D_in_2D_array: the run-time object of the scattered 3D objects. One mesh, made from
// the description's embedded mesh and texture files, is drawn from both sides at every
// copy of the device-free half (ScatteredCopies), whose nodes are the mesh's children.
#pragma once

#include <cstdint>
#include <memory>

#include "objects/meshes/core/scattered_objects.h"
#include "render/ab_render.h"
#include "render/mesh_instance.h"
#include "render/render_obj.h"

namespace zv {

class KL_3D_in_2D_array : public KL_ABObj {
 public:
  // Takes the copy; the mesh and texture come from the current resource manager, and the
  // copies are made to the description's count around the mesh's bounding sphere.
  explicit KL_3D_in_2D_array(std::unique_ptr<KL_3D_in_2D_array_Constructor> clone);
  ~KL_3D_in_2D_array() override;

  void Render(KL_ABRender& renderer) override { renderer.DrawFrameTree(mesh_); }
  void FrameMove(float time) override { copies_.FrameMove(time); }
  void Notify(int32_t, int32_t) override {}
  void Refresh() override {}

  const MeshInstance& mesh() const { return mesh_; }
  const ScatteredCopies& copies() const { return copies_; }

 private:
  KL_3D_in_2D_array_Constructor* description_;  // the copy, owned by the base
  ScatteredCopies copies_;
  MeshInstance mesh_;
};

MRV_RenderObj* Make3DIn2DArray(std::unique_ptr<KL_3D_in_2D_array_Constructor> clone);

}  // namespace zv
