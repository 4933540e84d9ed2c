// KL_ClockConstructor: one clock whose hands show the local time, standing at the centre
// of its rectangle. The dial and the two hands are one mesh (the level's mesh link) drawn
// with two textures: the dial's (the level's texture link) and the hands'.
#pragma once

#include <cstdint>

#include "document/control_holder.h"
#include "document/media_params.h"
#include "objects/meshes/core/mesh_obj_ctrl.h"

namespace zv {

class KL_ClockConstructor : public StoredLevel<KL_ClockConstructor, KL_3D_Obj_Ctrl> {
 public:
  static constexpr char16_t kTag[] = u"KL_ClockConstructor";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() {
    using C = KL_ClockConstructor;
    return Fields(Stored("clock_rect", &C::clock_rect), Stored("hands_texture", &C::hands_texture));
  }

  // Mesh 70 with dial image 71 and hands image 72 of common_res.dll, size 400, centred in
  // the view.
  KL_ClockConstructor();
  // The rectangle's values and the links copied; the callback on its own dial link.
  KL_ClockConstructor(const KL_ClockConstructor& other);

  // The clock rectangle, corners (left, bottom), (left, top), (right, bottom), (right, top).
  ScreenQuad GetViewRect() const override;
  bool HitTest(float x, float y) const override { return clock_rect.HitTest(x, y); }

  // Slot 0 the dial, slot 1 the hands, both blended; the slots are remembered so that a new
  // dial texture is taken again.
  void BuildInstances(MeshSlots& slots) override;
  // Every tree's hands to slot 1, its dial to slot 0.
  void AssignNodes(const FrameTrees& trees, MeshSlots& slots) override;
  // The dial node, its hour hand and its minute hand.
  std::unique_ptr<FrameTree> BuildTree() override;
  void ForgetInstances() override { slots_ = nullptr; }
  bool FlagQuery() const override { return true; }

  MediaRectangle clock_rect;  // its two further values are the centre
  KL_ImageFileLink hands_texture;

 private:
  void DialChanged();
  void AttachDialCallback();

  MeshSlots* slots_ = nullptr;
  ControlHolder<KL_ClockConstructor> controls_{this};
};

}  // namespace zv
