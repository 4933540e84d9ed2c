// The quad parts of a run-time object that draws quads: mesh parts with how many quads of
// each are drawn, their texture coordinates over an animated image, and the effect draw.
#pragma once

#include <d3d9.h>
#include <d3dx9effect.h>

#include <cstdint>
#include <vector>

#include "render/mesh_parts.h"

namespace zv {

class PictureView;

// The part of the texture the quads show (the u and v scale of an animated image) and
// the description's mirror flags.
struct QuadTexExtent {
  float u = 1, v = 1;
  bool mirrorH = false, mirrorV = false;
};

class QuadPartSet {
 public:
  std::vector<KL_IndexedMesh<DX_V::PCT>> parts;
  std::vector<uint32_t> quadCounts;

  void Resize(size_t count);
  // Part i draws n quads. Its buffers grow geometrically and never past the 16-bit index
  // limit; the stored count is what the buffers hold. Returns that count.
  uint32_t SetPartQuadCount(uint8_t i, uint32_t n, const QuadTexExtent& frames);
  // Texture coordinates of every quad the part holds; nothing for an unknown part or a
  // failed lock.
  void SetPartTexCoords(uint8_t i, const QuadTexExtent& frames);
  // "wvpMatrix" = composed world x view x projection; then every pass of `technique`
  // draws the part's quads. A null effect draws nothing.
  void RenderPartWithEffect(ID3DXEffect* effect, const char* technique, uint8_t i,
                            const PictureView& view) const;
  void ClearParts();
};

}  // namespace zv
