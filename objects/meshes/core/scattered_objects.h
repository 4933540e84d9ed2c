// KL_3D_in_2D_array_Constructor: many copies of one small textured mesh (leaves, petals,
// flakes) scattered over the whole picture, drifting one way with some sway while each
// tumbles about its own axes (KL_LeafFallAnim). It is no view object: it lives on the
// scene-object base and carries its mesh and its texture as embedded files.
//
// ScatteredCopies is the device-free half of its run-time object: the root node whose
// children are the copies, each with its falling-leaf component, and the frame move that
// hands them the drift time.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/abobj_constructor.h"
#include "document/file_data.h"
#include "document/media_param.h"
#include "document/stored_level.h"
#include "objects/meshes/core/drift_anim.h"
#include "render/core/transform_node.h"

namespace zv {

class KL_3D_in_2D_array_Constructor
    : public StoredLevel<KL_3D_in_2D_array_Constructor, KL_ABObj_Constructor> {
 public:
  static constexpr char16_t kTag[] = u"KL_3D_in_2D_array_Constructor";
  static constexpr int32_t kVersion = 1;
  // The level begins with the object's name (the base level stores it again after).
  static constexpr auto StoredFields() {
    using C = KL_3D_in_2D_array_Constructor;
    return Fields(Stored("name", &KL_ABObj_Constructor::name), Stored("count", &C::count),
                  Stored("mesh_file", &C::mesh_file), Stored("texture_file", &C::texture_file),
                  Stored("drift_size", &C::drift, &DriftParams::size),
                  Stored("drift_speed", &C::drift, &DriftParams::speed),
                  Stored("drift_sway", &C::drift, &DriftParams::sway),
                  Stored("drift_turn_rate", &C::drift, &DriftParams::turn_rate),
                  Stored("drift_spin", &C::drift, &DriftParams::spin),
                  Stored("drift_angle", &C::drift, &DriftParams::angle).Notified());
  }

  KL_3D_in_2D_array_Constructor() = default;
  // The base level, the file records, the count and the whole drift block.
  KL_3D_in_2D_array_Constructor(const KL_3D_in_2D_array_Constructor& other);

  // The run-time object around a copy (none without a device half).
  MRV_RenderObj* CreateRuntimeObject() override;
  virtual KL_3D_in_2D_array_Constructor* Clone() const { return new KL_3D_in_2D_array_Constructor(*this); }

  MRV_RenderObj* runtime = nullptr;  // set by the run-time object; not stored
  FileData mesh_file;
  FileData texture_file;
  MediaParamT<uint32_t> count{0};
  DriftParams drift;
};

class ScatteredCopies {
 public:
  // No copies yet: they are made once the mesh's sphere is known.
  explicit ScatteredCopies(KL_3D_in_2D_array_Constructor& description) : description_(description) {}
  ScatteredCopies(const ScatteredCopies&) = delete;
  ScatteredCopies& operator=(const ScatteredCopies&) = delete;

  // Copies to the description's count (at most kMaxMeshCopies), each centred on the mesh's
  // bounding sphere and falling like a leaf; extra copies are removed oldest first.
  void MakeCopies(float radius, Vec3 centre);
  // The drift time becomes t, and every copy moves.
  void FrameMove(float t);

  // The node whose children are the copies.
  const KL_Frame& root() const { return root_; }
  KL_Frame& root() { return root_; }
  size_t size() const { return copies_.size(); }

 private:
  KL_3D_in_2D_array_Constructor& description_;
  KL_Frame root_;
  std::vector<std::unique_ptr<KL_Frame>> copies_;
};

}  // namespace zv
