#include "objects/meshes/core/scattered_objects.h"

#include <algorithm>

#include "document/runtime_factory.h"
#include "objects/meshes/core/mesh_obj_ctrl.h"

namespace zv {

KL_3D_in_2D_array_Constructor::KL_3D_in_2D_array_Constructor(const KL_3D_in_2D_array_Constructor& other)
    : StoredLevel(other),
      mesh_file(other.mesh_file),
      texture_file(other.texture_file),
      count(other.count),
      drift(other.drift) {}

MRV_RenderObj* KL_3D_in_2D_array_Constructor::CreateRuntimeObject() {
  return RuntimeFactory<KL_3D_in_2D_array_Constructor>::Create(*this);
}

void ScatteredCopies::MakeCopies(float radius, Vec3 centre) {
  // A stored count sizes the copies: keep it to what a slide can show.
  const size_t n = std::min(description_.count.Get(), kMaxMeshCopies);
  // The root's child list only grows: it is rebuilt from the copies that stay.
  if (copies_.size() > n) copies_.erase(copies_.begin(), copies_.begin() + std::ptrdiff_t(copies_.size() - n));
  while (copies_.size() < n) {
    auto copy = std::make_unique<KL_Frame>();
    copy->radius = radius;
    copy->centre = centre;
    copy->local = Matrix::Translation(-centre.x, -centre.y, -centre.z);
    copy->SetController(std::make_shared<KL_LeafFallAnim>(description_.drift));
    copies_.push_back(std::move(copy));
  }
  root_ = KL_Frame();
  for (const std::unique_ptr<KL_Frame>& copy : copies_) root_.AddChild(copy.get());
}

void ScatteredCopies::FrameMove(float t) {
  DriftTime() = t;
  root_.Update(nullptr);
}

}  // namespace zv
