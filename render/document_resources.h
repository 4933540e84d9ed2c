// DocumentResources: what the engine and the scene objects take from the current
// document's resources, without reaching up into the resource layer that keeps them (the
// document's resource manager implements it; Engine().resourceManager is the current one).
// Everything it hands out lives as long as the document.
#pragma once

#include <d3d9.h>

#include <cstdint>

#include "document/file_data.h"
#include "document/file_link.h"
#include "render/core/resource_keys.h"
#include "render/d3d_helpers.h"
#include "render/mesh_record.h"
#include "render/render_target_pair.h"
#include "render/texture_set.h"

struct ID3DXEffect;

namespace zv {

class DocumentResources {
 public:
  // The link's set: the document's images, or a module's picture (".dll" or an empty path).
  virtual TextureSet& GetTextureSet(const KL_FileLink3& link) = 0;
  // A module's "KLR" frame list (delays and one file record per frame) as a set.
  virtual TextureSet& GetResourceTextureSet(const KL_FileLink3& link) = 0;
  // The engine-side frames of a link (sprites drawn from them), each decoded into a texture
  // with the image's extent inside it; an empty state when nothing decodes.
  virtual AnimatedTextureState& GetEngineFrames(const KL_FileLink3& link) = 0;
  // The link's X mesh with `vertexSize`-byte vertices; empty when none can be made.
  virtual const MeshRecord& GetMesh(const KL_FileLink3& link, uint32_t vertexSize) = 0;
  // The compiled effect; null when none can be made.
  virtual ComPtr<ID3DXEffect> GetEffect(const KL_FileLink3& link) = 0;
  // The render-target pair kept under the key.
  virtual RenderTargetPair* GetRenderTarget(const GuidKey& key) = 0;
  // The texture kept under a GUID (masks); null when the document stores none.
  virtual IDirect3DTexture9* GuidTexture(const GuidKey& key) const = 0;
  // The link's first file record; null when none.
  virtual const FileData* GetFileRecord(const KL_FileLink3& link) = 0;
  // A texture and an X mesh made from a file record a description embeds itself (not kept
  // here): its bytes when it has any, else its module's resource or its file.
  virtual TextureRecord TextureFromRecord(const FileData& record) = 0;
  virtual MeshRecord MeshFromRecord(const FileData& record, uint32_t vertexSize) = 0;
  // The restore pass after a device reset (losable objects, effects, targets).
  virtual void RestoreDeviceObjects() = 0;

 protected:
  ~DocumentResources() = default;
};

}  // namespace zv
