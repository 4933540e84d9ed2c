// KL_3DObjArray: the run-time object of the 3D mesh objects (butterflies, clocks). Around
// the device-free copies (MeshObjectCopies: the trees, the slots and their draw lists) it
// keeps one mesh with its buffers and texture per slot, taken from the document's
// resources, and draws each at the nodes of its slot's list.
//
// Meshes live in the managed pool and textures belong to the resource manager, so nothing
// here needs restoring after a device reset.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "objects/meshes/core/mesh_obj_ctrl.h"
#include "render/ab_render.h"
#include "render/mesh_instance.h"
#include "render/render_obj.h"

namespace zv {

class DocumentResources;

// Gives `instance` the current frame of `texture` and the X mesh of `mesh` (32-byte
// vertices, a triangle list of its faces, its bounding sphere); an empty link or a missing
// resource leaves that part empty, and a mesh without buffers draws nothing.
void LoadMeshInstance(MeshInstance& instance, const KL_FileLink3* texture, const KL_FileLink3* mesh,
                      DocumentResources* resources);

class KL_3DObjArray : public KL_ABObj {
 public:
  // Takes the clone; its meshes are loaded from the current resource manager.
  explicit KL_3DObjArray(std::unique_ptr<KL_3D_Obj_Ctrl> clone);

  // Every mesh in slot order at the nodes of its list.
  void Render(KL_ABRender& renderer) override;
  void FrameMove(float time) override;
  void Notify(int32_t, int32_t) override {}
  void Refresh() override {}
  bool HitTest(float x, float y) const override { return description_->HitTest(x, y); }

  const std::vector<MeshInstance>& instances() const { return instances_; }
  const MeshObjectCopies& copies() const { return copies_; }

 private:
  // Takes again what a slot chose anew, and copies the draw lists after a change of count.
  void Follow();

  KL_3D_Obj_Ctrl* description_;  // the clone, owned by the base
  MeshObjectCopies copies_;
  std::vector<MeshInstance> instances_;
  std::vector<uint32_t> loaded_;  // each slot's loads when its mesh was last taken
  uint32_t listed_ = 0;           // the copies' assignments when the lists were last copied
};

// The family's maker (meshes_runtime.cpp installs it).
MRV_RenderObj* Make3DObjArray(std::unique_ptr<KL_3D_Obj_Ctrl> clone);

}  // namespace zv
