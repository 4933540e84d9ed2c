/*
 * Turns the copies' slots into mesh instances and draws them in slot order. A frame moves the
 * trees first; Follow then compares the slots' and copies' counters with the values last seen, to
 * decide which meshes to load again and whether to copy the draw lists. Instance and slot share
 * one index.
 */
#include "objects/meshes/mesh_obj_array.h"

#include "render/document_resources.h"
#include "render/engine_context.h"

namespace zv {
namespace {

// A link without a path but with a nonzero stamp is not empty and is still looked up.
bool IsEmptyLink(const KL_FileLink3& link) { return link.GetPath().empty() && link.Stamp() == 0; }

}  // namespace

void LoadMeshInstance(MeshInstance& instance, const KL_FileLink3* texture, const KL_FileLink3* mesh,
                      DocumentResources* resources) {
  // Cleared before any early return, so a failed load leaves zero counts and not the previous
  // mesh.
  instance.texture.Reset();
  instance.vertexBuffer.Reset();
  instance.indexBuffer.Reset();
  instance.vertexCount = instance.primitiveCount = instance.indexedPrimitiveCount = 0;
  if (!resources) return;
  if (texture && !IsEmptyLink(*texture)) instance.texture = resources->GetTextureSet(*texture).Current();
  if (!mesh || IsEmptyLink(*mesh)) return;
  const MeshRecord& record = resources->GetMesh(*mesh, sizeof(DX_V::PNT));
  if (record.empty() || !record.vertexBuffer || !record.indexBuffer) return;
  instance.vertexBuffer = record.vertexBuffer;
  instance.indexBuffer = record.indexBuffer;
  instance.vertexCount = record.vertexCount;
  instance.primitiveType = D3DPT_TRIANGLELIST;
  instance.primitiveCount = instance.indexedPrimitiveCount = record.faceCount;
  instance.radius = record.radius;
  instance.centre = record.centre;
}

KL_3DObjArray::KL_3DObjArray(std::unique_ptr<KL_3D_Obj_Ctrl> clone)
    : KL_ABObj(std::move(clone)), description_(static_cast<KL_3D_Obj_Ctrl*>(clone_.get())), copies_(*description_) {
  instances_.resize(copies_.slots().size());
  // Choose raises loads to at least 1, so starting from 0 makes the first Follow load every chosen
  // slot.
  loaded_.assign(instances_.size(), 0);
  Follow();
}

void KL_3DObjArray::Follow() {
  const MeshSlots& slots = copies_.slots();
  for (size_t i = 0; i < slots.size() && i < instances_.size(); ++i) {
    if (loaded_[i] == slots[i].loads) continue;
    LoadMeshInstance(instances_[i], slots[i].texture, slots[i].mesh, Engine().resourceManager);
    instances_[i].transparent = slots[i].transparent;
    loaded_[i] = slots[i].loads;
  }
  // With listed_ at 1, a new count makes assignments 2 and the lists are copied once; later frames
  // return here until the next change.
  if (listed_ == copies_.assignments() && listed_ != 0) return;
  for (size_t i = 0; i < slots.size() && i < instances_.size(); ++i) instances_[i].drawList = slots[i].drawList;
  listed_ = copies_.assignments();
}

void KL_3DObjArray::FrameMove(float time) {
  copies_.FrameMove(time);
  Follow();
}

void KL_3DObjArray::Render(KL_ABRender& renderer) {
  for (const MeshInstance& instance : instances_) renderer.DrawMeshInstances(instance);
}

MRV_RenderObj* Make3DObjArray(std::unique_ptr<KL_3D_Obj_Ctrl> clone) {
  if (!clone) return nullptr;
  return new KL_3DObjArray(std::move(clone));
}

}  // namespace zv
