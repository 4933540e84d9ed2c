/*
 * Describes a butterfly as a tree of three nodes and sorts the nodes of all trees into two shared
 * mesh slots. AssignNodes relies on the order in which BuildTree creates them: the body is node 0,
 * the wings are 1 and 2.
 */
#include "objects/meshes/core/butterfly.h"

#include "objects/meshes/core/butterfly_flight.h"

namespace zv {
namespace {
constexpr char16_t kModule[] = u"common_res.dll";
}  // namespace

KL_ButterflyConstructor::KL_ButterflyConstructor()
    : body_texture(KL_FileLink3(6, kModule)), body_mesh(68, kModule) {
  mesh = KL_MeshFile(69, kModule);
  view_flag = true;
  size.Assign(100);
}

void KL_ButterflyConstructor::BuildInstances(MeshSlots& slots) {
  slots.resize(2);
  slots[0].Choose(body_texture, body_mesh, false);
  slots[1].Choose(texture, mesh, true);
}

void KL_ButterflyConstructor::AssignNodes(const FrameTrees& trees, MeshSlots& slots) {
  if (slots.size() < 2) return;
  // The lists hold plain pointers into the trees, so they are refilled from scratch and must not
  // be used after their trees are gone.
  slots[0].drawList.clear();
  slots[1].drawList.clear();
  for (const std::unique_ptr<FrameTree>& tree : trees) {
    slots[1].drawList.push_back(&tree->node(1));
    slots[1].drawList.push_back(&tree->node(2));
    slots[0].drawList.push_back(&tree->node(0));
  }
}

std::unique_ptr<FrameTree> KL_ButterflyConstructor::BuildTree() {
  auto tree = std::make_unique<FrameTree>();
  // The flight model keeps a reference to this object, which must therefore outlive the tree.
  auto flight = std::make_shared<ZO_Butterfly>(*this);
  KL_Frame& body = tree->root();
  body.local = UniformScaling(0.5f) * RotationYDegrees(90);
  body.SetController(flight);
  for (const auto& wing : {flight->wing1(), flight->wing2()}) {
    KL_Frame& node = tree->AddChild(body);
    node.local = UniformScaling(wing_scale);
    node.SetController(wing);
  }
  return tree;
}

}  // namespace zv
