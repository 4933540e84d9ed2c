/*
 * Builds a clock from one mesh used three times: as the dial and, squeezed by the local matrices
 * of their nodes, as the two hands. BuildInstances gives dial and hands separate slots because
 * their textures differ. AssignNodes then sorts the nodes by the order in which BuildTree added
 * them. The view rectangle comes straight from clock_rect, in pixels.
 */
#include "objects/meshes/core/clock.h"

#include "objects/core/view_size.h"
#include "objects/meshes/core/clock_hands.h"

namespace zv {
namespace {

constexpr char16_t kModule[] = u"common_res.dll";

void CopyRectangle(const MediaRectangle& from, MediaRectangle& to) {
  to.left.Assign(from.left.Get());
  to.right.Assign(from.right.Get());
  to.top.Assign(from.top.Get());
  to.bottom.Assign(from.bottom.Get());
  to.extra1.Assign(from.extra1.Get());
  to.extra2.Assign(from.extra2.Get());
}

}  // namespace

KL_ClockConstructor::KL_ClockConstructor() : hands_texture(KL_FileLink3(72, kModule)) {
  mesh = KL_MeshFile(70, kModule);
  texture = KL_ImageFileLink(KL_FileLink3(71, kModule));
  size.Assign(400);
  const ViewSize view = CurrentViewSize();
  // Halves the whole-pixel size: a width of 1025 gives 512, and a view without size gives 0.
  clock_rect.extra1.Assign(static_cast<int32_t>(view.width) / 2);
  clock_rect.extra2.Assign(static_cast<int32_t>(view.height) / 2);
  AttachDialCallback();
}

KL_ClockConstructor::KL_ClockConstructor(const KL_ClockConstructor& other)
    : StoredLevel(other), hands_texture(other.hands_texture) {
  // slots_ is not taken over, since those slots were built for the other object.
  CopyRectangle(other.clock_rect, clock_rect);
  AttachDialCallback();
}

void KL_ClockConstructor::AttachDialCallback() { controls_.AppendCallback(texture, &KL_ClockConstructor::DialChanged); }

ScreenQuad KL_ClockConstructor::GetViewRect() const {
  return ScreenQuad::FromRect(static_cast<float>(clock_rect.left.Get()), static_cast<float>(clock_rect.top.Get()),
                              static_cast<float>(clock_rect.right.Get()), static_cast<float>(clock_rect.bottom.Get()));
}

void KL_ClockConstructor::BuildInstances(MeshSlots& slots) {
  slots.resize(2);
  slots[0].Choose(texture, mesh, true);
  slots[1].Choose(hands_texture, mesh, true);
  // Kept so that DialChanged can refresh the dial later; the slots must stay alive as long as the
  // texture can change.
  slots_ = &slots;
}

void KL_ClockConstructor::DialChanged() {
  // Before BuildInstances there is nothing to refresh, as that call reads the current texture
  // itself.
  if (slots_ && !slots_->empty()) (*slots_)[0].Choose(texture, mesh, true);
}

void KL_ClockConstructor::AssignNodes(const FrameTrees& trees, MeshSlots& slots) {
  if (slots.size() < 2) return;
  slots[0].drawList.clear();
  slots[1].drawList.clear();
  for (const std::unique_ptr<FrameTree>& tree : trees) {
    slots[1].drawList.push_back(&tree->node(1));
    slots[1].drawList.push_back(&tree->node(2));
    slots[0].drawList.push_back(&tree->node(0));
  }
}

std::unique_ptr<FrameTree> KL_ClockConstructor::BuildTree() {
  auto tree = std::make_unique<FrameTree>();
  KL_Frame& dial = tree->root();
  dial.local = UniformScaling(0.01f) * RotationXDegrees(90);
  dial.SetController(std::make_shared<ZO_Static>(clock_rect, size));
  KL_Frame& hour = tree->AddChild(dial);
  // Scaling comes before the shift, so the offset of 10 is not shrunk: a mesh point at z 50 lands
  // at 25, and at 32 on the minute hand.
  hour.local = Matrix::Scaling(0.01f, 1, 0.3f) * Matrix::Translation(0, 0, 10);
  hour.SetController(std::make_shared<ZO_ClockArrow>(ZO_ClockArrow::kHour));
  KL_Frame& minute = tree->AddChild(dial);
  minute.local = Matrix::Scaling(0.01f, 1, 0.38f) * Matrix::Translation(0, 0, 13);
  minute.SetController(std::make_shared<ZO_ClockArrow>(ZO_ClockArrow::kMinute));
  return tree;
}

}  // namespace zv
