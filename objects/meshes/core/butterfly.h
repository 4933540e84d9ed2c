// KL_ButterflyConstructor: a number of butterflies flying about the view rectangle, each a
// body mesh with two flapping wings steered by the flight model (butterfly_flight.h). The
// level's own mesh and texture links (KL_3D_Obj_Ctrl) are the wing's; the body has links of
// its own.
#pragma once

#include <cstdint>

#include "document/media_params.h"
#include "objects/meshes/core/mesh_obj_ctrl.h"

namespace zv {

class KL_ButterflyConstructor : public StoredLevel<KL_ButterflyConstructor, KL_3D_Obj_Ctrl> {
 public:
  static constexpr char16_t kTag[] = u"KL_ButterflyConstructor";
  static constexpr int32_t kVersion = 2;
  // Version 1 had no wing scale.
  static constexpr auto StoredFields() {
    using C = KL_ButterflyConstructor;
    return Fields(Stored("body_texture", &C::body_texture), Stored("body_mesh", &C::body_mesh),
                  Stored("value_a", &C::value_a).Notified(), Stored("value_b", &C::value_b).Notified(),
                  Stored("wing_scale", &C::wing_scale).Since(2));
  }

  // Body image 6 and mesh 68, wing mesh 69 of common_res.dll; no wing texture; size 100.
  KL_ButterflyConstructor();
  KL_ButterflyConstructor(const KL_ButterflyConstructor& other) = default;

  // Slot 0 the body, slot 1 the wings (blended).
  void BuildInstances(MeshSlots& slots) override;
  // Every tree's wings to slot 1, its body to slot 0.
  void AssignNodes(const FrameTrees& trees, MeshSlots& slots) override;
  // The body node (the flight model) with its two wing nodes.
  std::unique_ptr<FrameTree> BuildTree() override;

  KL_ImageFileLink body_texture;
  KL_MeshFile body_mesh;
  UINTSclaleTo<float> value_a{50, 1.0f, 0.0f};  // stored and copied; the player does not use it
  UINTSclaleTo<float> value_b{50, 1.0f, 0.0f};  // the same
  float wing_scale = 1.0f;
};

}  // namespace zv
