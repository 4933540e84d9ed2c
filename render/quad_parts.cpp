/*
 * Keeps the number of quads a part draws apart from the number its buffers can hold.
 * SetPartQuadCount grows the buffers when needed and fills in their texture coordinates, and
 * RenderPartWithEffect draws just the stored count. Positions and colours are not written here,
 * and the two vectors share one index.
 */
#include "render/quad_parts.h"

#include <d3dx9.h>

#include <algorithm>
#include <utility>

#include "render/picture_view.h"

namespace zv {

void QuadPartSet::Resize(size_t count) {
  parts.resize(count);
  quadCounts.resize(count, 0);
}

uint32_t QuadPartSet::SetPartQuadCount(uint8_t i, uint32_t n, const QuadTexExtent& frames) {
  if (i >= parts.size()) return 0;
  if (quadCounts.size() < parts.size()) quadCounts.resize(parts.size(), 0);
  KL_IndexedMesh<DX_V::PCT>& part = parts[i];
  // Fresh buffers hold no texture coordinates, so these are written for the whole capacity after
  // growing. A count that still fits touches no buffer.
  if (part.quadCapacity() < n || !part.indexBuffer) {
    part.EnsureQuadCapacity(n);
    SetPartTexCoords(i, frames);
  }
  // If a part holds 16 quads, asking for 10 stores 10. When the buffers could not be made the
  // capacity is 0, and the part then draws nothing.
  quadCounts[i] = std::min(n, part.quadCapacity());
  return quadCounts[i];
}

void QuadPartSet::SetPartTexCoords(uint8_t i, const QuadTexExtent& frames) {
  if (i >= parts.size()) return;
  KL_IndexedMesh<DX_V::PCT>& part = parts[i];
  if (!part.vertexBuffer) return;
  void* data = nullptr;
  if (FAILED(part.vertexBuffer->Lock(0, 0, &data, 0)) || !data) return;
  // With u = 0.5 and mirrorH set, uL becomes 0.5 and uR 0, so vertices 0 and 1 take the far edge
  // of the used area.
  float uL = 0, uR = frames.u, vT = 0, vB = frames.v;
  if (frames.mirrorH) std::swap(uL, uR);
  if (frames.mirrorV) std::swap(vT, vB);
  auto* v = static_cast<DX_V::PCT*>(data);
  const uint32_t quads = std::min(part.quadCapacity(), part.vertexCount / 4);
  for (uint32_t q = 0; q < quads; ++q, v += 4) {
    v[0].u = uL; v[0].v = vB;
    v[1].u = uL; v[1].v = vT;
    v[2].u = uR; v[2].v = vB;
    v[3].u = uR; v[3].v = vT;
  }
  part.vertexBuffer->Unlock();
}

void QuadPartSet::RenderPartWithEffect(ID3DXEffect* effect, const char* technique, uint8_t i,
                                       const PictureView& view) const {
  IDirect3DDevice9* device = Engine().device;
  if (!effect || !device || i >= parts.size() || i >= quadCounts.size()) return;
  const KL_IndexedMesh<DX_V::PCT>& part = parts[i];
  if (!part.vertexBuffer || !part.indexBuffer || quadCounts[i] == 0) return;
  const Matrix wvp = view.ComposeWorld(part.world) * view.math().view * view.math().projection;
  const D3DMATRIX m = ToD3D(wvp);
  // Set before Begin, because a parameter changed inside an active pass needs CommitChanges to
  // reach the device.
  effect->SetMatrix("wvpMatrix", reinterpret_cast<const D3DXMATRIX*>(&m));
  effect->SetTechnique(technique);
  UINT passes = 0;
  if (FAILED(effect->Begin(&passes, 0))) return;
  for (UINT p = 0; p < passes; ++p) {
    if (FAILED(effect->BeginPass(p))) continue;
    device->SetIndices(part.indexBuffer.Get());
    device->SetFVF(DX_V::PCT::kFvf);
    device->SetStreamSource(0, part.vertexBuffer.Get(), 0, sizeof(DX_V::PCT));
    // Two triangles make a quad, so a stored count of 10 draws 20 triangles however many more the
    // buffers hold.
    device->DrawIndexedPrimitive(part.primitiveType, 0, 0, part.vertexCount, 0,
                                 2 * quadCounts[i]);
    effect->EndPass();
  }
  effect->End();
}

void QuadPartSet::ClearParts() {
  parts.clear();
  parts.shrink_to_fit();
}

}  // namespace zv
