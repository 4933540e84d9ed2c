// KL_ABRender: the drawing interface through which run-time objects draw (the picture
// renderer KL_2D_Light implements it, render/show/picture_renderer.h). It hands them the
// current background, the picture size and the full-screen quad, pushes and pops views for
// render targets, and runs the passes of the effect the caller has set up for each kind of
// geometry. This header brings the interface and the vertex layouts it takes, without the
// renderer or D3DX.
#pragma once

#include <d3d9.h>

#include <cstdint>
#include <vector>

#include "render/mesh_parts.h"
#include "render/vertex_types.h"

struct ID3DXEffect;

namespace zv {

class ColorQuad;
class TexturedQuad;
struct MeshInstance;
class SpriteArraySource;
class TexturedMeshPart;
struct CoveredRect;

class KL_ABRender {
 public:
  virtual ~KL_ABRender() = default;
  // For a caller that made its own render target current: views of that target until Pop.
  virtual void PushTargetView(uint32_t width, uint32_t height, int mode) = 0;
  virtual void PopTargetView() = 0;
  virtual void DrawIndexed(const KL_IndexedMesh<PictureVertex>& part, ID3DXEffect* effect) = 0;
  virtual void DrawPrimitives(const KL_SimpleMesh<PictureVertex>& part, ID3DXEffect* effect) = 0;
  // Quads first .. first + count - 1; without an effect, alpha-blended texture x diffuse.
  virtual void DrawQuadRange(const KL_IndexedMesh<DX_V::PCT>& part, ID3DXEffect* effect, uint32_t first,
                             uint32_t count) = 0;
  virtual void DrawIndexedColored(const KL_IndexedMesh<DX_V::PCT>& part, ID3DXEffect* effect) = 0;
  // The instance at every node of its draw list, each node culled as its flag says.
  virtual void DrawMeshInstances(const MeshInstance& instance) = 0;
  virtual void DrawSpriteArray(const SpriteArraySource& array) = 0;
  // The instance at every child of its own node, both faces.
  virtual void DrawFrameTree(const MeshInstance& mesh) = 0;
  // The part prepares itself with `value`, then draws with mirrored addressing.
  virtual void DrawMeshPart(TexturedMeshPart& part, float value) = 0;
  // The picture, or while an object that reads the background draws, the scene so far.
  virtual IDirect3DTexture9* GetBackgroundTexture() const = 0;
  virtual const KL_SimpleMesh<PictureVertex>& GetPictureQuad() const = 0;
  virtual uint32_t GetPictureWidth() const = 0;
  virtual uint32_t GetPictureHeight() const = 0;
  // Constant answers that no renderer changes.
  virtual int32_t ReservedQuery1() const = 0;
  virtual int32_t ReservedQuery2() const = 0;
  virtual bool ReservedQuery3() const = 0;
  virtual bool ReservedQuery4() const = 0;
  virtual void DrawColorBatch(const ColorQuad* part) = 0;
  virtual void DrawBlendBatch(const TexturedQuad* part) = 0;
  // Adds the screen area the renderer itself draws over every frame; false when none.
  virtual bool CollectCoveredRect(std::vector<CoveredRect>* list) const = 0;
};

}  // namespace zv
