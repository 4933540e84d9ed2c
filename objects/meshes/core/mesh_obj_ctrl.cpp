/*
 * Keeps one transform tree per copy and refills the slots' draw lists each time the count is set.
 * The description chooses its meshes before the count callback is attached, since that callback
 * fills lists in those slots. A frame advances the description's clock before the trees update.
 */
#include "objects/meshes/core/mesh_obj_ctrl.h"

#include <algorithm>

#include "document/runtime_factory.h"

namespace zv {

KL_3D_Obj_Ctrl::KL_3D_Obj_Ctrl() { speed.Assign(50); }

KL_3D_Obj_Ctrl::KL_3D_Obj_Ctrl(const KL_3D_Obj_Ctrl& other)
    : StoredLevel(other), count(other.count), size(other.size), texture(other.texture), mesh(other.mesh) {}

MRV_RenderObj* KL_3D_Obj_Ctrl::CreateRuntimeObject() { return RuntimeFactory<KL_3D_Obj_Ctrl>::Create(*this); }

MeshObjectCopies::MeshObjectCopies(KL_3D_Obj_Ctrl& description) : description_(description) {
  description_.BuildInstances(slots_);
  controls_.AttachValueCallback(description_.count, &MeshObjectCopies::SetCount);
}

MeshObjectCopies::~MeshObjectCopies() {
  // The count belongs to the description, so its callback is detached before the slots go.
  controls_.Destroy();
  description_.ForgetInstances();
}

void MeshObjectCopies::SetCount(uint32_t n) {
  // A stored count sizes the trees: keep it to what a slide can show.
  n = std::min(n, kMaxMeshCopies);
  while (trees_.size() < n) {
    std::unique_ptr<FrameTree> tree = description_.BuildTree();
    if (!tree) break;
    trees_.push_back(std::move(tree));
  }
  while (trees_.size() > n) trees_.pop_front();
  // The lists hold bare node pointers; without this refill they would still name nodes of removed
  // trees.
  description_.AssignNodes(trees_, slots_);
  ++assignments_;
}

void MeshObjectCopies::FrameMove(float t) {
  description_.AdvanceTime(t);
  for (const std::unique_ptr<FrameTree>& tree : trees_) tree->root().Update(nullptr);
}

}  // namespace zv
