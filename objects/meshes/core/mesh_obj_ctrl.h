// KL_3D_Obj_Ctrl: the description level of the scene objects that draw textured 3D meshes
// inside a view rectangle (butterflies, a clock). It adds a count of copies, a size whose
// use is the subclass's, and one texture and one mesh link. A subclass says which meshes
// make up its model (BuildInstances), builds the transform tree of one copy with its
// animation components (BuildTree), and tells each mesh at which nodes it is drawn
// (AssignNodes).
//
// MeshObjectCopies is the device-free half of the run-time object: the copies' trees, the
// meshes' slots with their draw lists, and the count callback that keeps one tree per copy.
// The device half (objects/meshes/mesh_obj_array.h) turns each slot into a mesh with its
// buffers and texture and draws it at the nodes of its list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "document/control_holder.h"
#include "document/file_link.h"
#include "document/media_param.h"
#include "objects/core/view_obj_ctrl.h"
#include "render/core/transform_node.h"

namespace zv {

// The most copies an object keeps, whatever its stored count says.
inline constexpr uint32_t kMaxMeshCopies = 4096;

// One mesh of the model, as the description chose it: the links its texture and mesh come
// from, whether it is drawn blended (and a second time with the other faces), and the
// nodes it is drawn at. `loads` counts the times the links were (re)chosen, so the device
// half knows when to take the texture and mesh again; `assignments` the times the draw
// list was filled.
struct MeshSlot {
  const KL_FileLink3* texture = nullptr;
  const KL_FileLink3* mesh = nullptr;
  bool transparent = false;
  std::vector<const KL_Frame*> drawList;
  uint32_t loads = 0;

  void Choose(const KL_FileLink3& textureLink, const KL_FileLink3& meshLink, bool blended) {
    texture = &textureLink;
    mesh = &meshLink;
    transparent = blended;
    ++loads;
  }
};
using MeshSlots = std::vector<MeshSlot>;

// The transform tree of one copy: it owns its nodes, the root first.
class FrameTree {
 public:
  FrameTree() { nodes_.push_back(std::make_unique<KL_Frame>()); }
  FrameTree(const FrameTree&) = delete;
  FrameTree& operator=(const FrameTree&) = delete;

  KL_Frame& root() { return *nodes_.front(); }
  const KL_Frame& root() const { return *nodes_.front(); }
  // A new node, appended to `parent`'s children.
  KL_Frame& AddChild(KL_Frame& parent) {
    nodes_.push_back(std::make_unique<KL_Frame>());
    parent.AddChild(nodes_.back().get());
    return *nodes_.back();
  }
  // Node i in the order made (0 the root).
  const KL_Frame& node(size_t i) const { return *nodes_.at(i); }
  size_t size() const { return nodes_.size(); }

 private:
  std::vector<std::unique_ptr<KL_Frame>> nodes_;
};
using FrameTrees = std::deque<std::unique_ptr<FrameTree>>;

class KL_3D_Obj_Ctrl : public StoredLevel<KL_3D_Obj_Ctrl, KL_ViewObjCtrl> {
 public:
  static constexpr char16_t kTag[] = u"KL_3D_Obj_Ctrl";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() {
    using C = KL_3D_Obj_Ctrl;
    return Fields(Stored("count", &C::count), Stored("size", &C::size), Stored("texture", &C::texture),
                  Stored("mesh", &C::mesh));
  }

  KL_3D_Obj_Ctrl();
  KL_3D_Obj_Ctrl(const KL_3D_Obj_Ctrl& other);

  // The run-time object of the family around a clone (none without a device half).
  MRV_RenderObj* CreateRuntimeObject() override;

  // Makes the model's meshes.
  virtual void BuildInstances(MeshSlots& slots) = 0;
  // Fills each slot's draw list from the trees; nothing in the base.
  virtual void AssignNodes(const FrameTrees& trees, MeshSlots& slots) {}
  // A new transform tree for one copy, with its animation components.
  virtual std::unique_ptr<FrameTree> BuildTree() = 0;
  // The slots handed to BuildInstances are about to go away.
  virtual void ForgetInstances() {}
  // True for the clock; the player never asks.
  virtual bool FlagQuery() const { return false; }
  virtual KL_3D_Obj_Ctrl* Clone() const = 0;

  MediaParamT<uint32_t> count{1};
  MediaParamT<uint32_t> size{50};
  KL_ImageFileLink texture;
  KL_MeshFile mesh;
};

class MeshObjectCopies {
 public:
  // The description's meshes, then one tree per copy (the count callback runs at once).
  explicit MeshObjectCopies(KL_3D_Obj_Ctrl& description);
  ~MeshObjectCopies();
  MeshObjectCopies(const MeshObjectCopies&) = delete;
  MeshObjectCopies& operator=(const MeshObjectCopies&) = delete;

  // The description's view clock to slide time t, then every tree from its root.
  void FrameMove(float t);

  const MeshSlots& slots() const { return slots_; }
  const FrameTrees& trees() const { return trees_; }
  // Counts the fillings of the draw lists.
  uint32_t assignments() const { return assignments_; }

 private:
  // Adds copies at the end and removes the oldest first, then fills the draw lists.
  void SetCount(uint32_t n);

  KL_3D_Obj_Ctrl& description_;
  FrameTrees trees_;
  MeshSlots slots_;
  uint32_t assignments_ = 0;
  ControlHolder<MeshObjectCopies> controls_{this};  // first to go: it watches the count
};

}  // namespace zv
