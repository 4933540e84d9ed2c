/*
 * Holds a coloured strip of four vertices in a CPU array and copies it whole into a vertex buffer
 * after each change, and builds textured grids from a vertex buffer and a 16-bit index buffer. The
 * quad's setters edit the array first, so values set while there is no buffer are kept and reach
 * the device once Create succeeds. A grid has to be created before it is filled or drawn, because
 * both steps rely on the buffers and cell counts stored there.
 */
#include "render/solid_quad.h"

#include <cstring>

namespace zv {

// The strip's counts are set even when the buffer could not be made, so a draw has to test the
// buffer and not the counts.
bool SolidQuad::Create() {
  const bool made = MakeVertexBuffer(4);
  vertexCount = 4;
  primitiveType = D3DPT_TRIANGLESTRIP;
  primitiveCount = 2;
  if (made) Upload();
  return made;
}

void SolidQuad::Upload() {
  if (!vertexBuffer) return;
  void* data = nullptr;
  if (SUCCEEDED(vertexBuffer->Lock(0, 0, &data, 0)) && data) {
    std::memcpy(data, vertices_, sizeof(vertices_));
    vertexBuffer->Unlock();
  }
}

void SolidQuad::Set(const FloatRect& rect, D3DCOLOR argb) {
  if (!vertexBuffer) Create();
  // Colours go in without an upload of their own, since SetRect ends in one that sends positions
  // and colours together.
  for (DX_V::PC& v : vertices_) v.color = argb;
  SetRect(rect.x, rect.y, rect.width, rect.height);
}

void SolidQuad::SetRect(float x, float y, float w, float h) {
  // For x 10, y 20, w 100, h 50 the corners are (10, 70), (10, 20), (110, 70), (110, 20), the
  // zigzag order a strip needs.
  SetCorners({x, y + h, 0}, {x, y, 0}, {x + w, y + h, 0}, {x + w, y, 0});
}

void SolidQuad::SetCorners(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3) {
  const Vec3 p[4] = {p0, p1, p2, p3};
  for (int i = 0; i < 4; ++i) {
    vertices_[i].x = p[i].x;
    vertices_[i].y = p[i].y;
    vertices_[i].z = p[i].z;
  }
  Upload();
}

void SolidQuad::SetRgb(uint32_t rgb) {
  for (DX_V::PC& v : vertices_) v.color = (v.color & 0xFF000000u) | (rgb & 0x00FFFFFFu);
  Upload();
}

void SolidQuad::SetAlphas(float a, float b, float c, float d) {
  // a and b belong to the edge at y + h, c and d to the edge at y, so (1, 1, 0, 0) fades across
  // the height.
  const float alpha[4] = {a, c, b, d};  // by vertex 0, 1, 2, 3
  for (int i = 0; i < 4; ++i) {
    // Truncates, so 0.5 gives 127. The mask keeps the low byte without clamping, hence fractions
    // must stay within 0..1.
    const uint32_t byte = uint32_t(int64_t(alpha[i] * 255.0f)) & 0xFFu;
    vertices_[i].color = (vertices_[i].color & 0x00FFFFFFu) | (byte << 24);
  }
  Upload();
}

void DrawSolidQuad(const SolidQuad& quad) {
  IDirect3DDevice9* device = Engine().device;
  if (!device || !quad.vertexBuffer) return;
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
  device->SetFVF(DX_V::PC::kFvf);
  device->SetStreamSource(0, quad.vertexBuffer.Get(), 0, sizeof(DX_V::PC));
  device->DrawPrimitive(quad.primitiveType, 0, quad.primitiveCount);
  // Textured draws that follow expect the stage to read the texture again; alpha blending stays
  // on.
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
}

bool VertexBuffer::Create(uint32_t n, DWORD usage, D3DPOOL pool) {
  // Dropping the old buffer and count first means a failed call leaves an empty object.
  buffer_.Reset();
  count_ = 0;
  IDirect3DDevice9* device = Engine().device;
  if (!device || n == 0) return false;
  if (FAILED(device->CreateVertexBuffer(UINT(n * sizeof(GridVertexPT)), usage,
                                        GridVertexPT::kFvf, pool, &buffer_, nullptr))) {
    buffer_.Reset();
    return false;
  }
  count_ = n;
  return true;
}

GridIndexBuffer CreateGridIndexBuffer(uint32_t columns, uint32_t rows) {
  GridIndexBuffer out;
  IDirect3DDevice9* device = Engine().device;
  const std::vector<uint16_t> indices = GridIndices(columns, rows);
  if (!device || indices.empty()) return out;
  if (FAILED(device->CreateIndexBuffer(UINT(indices.size() * sizeof(uint16_t)),
                                       D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                       &out.buffer, nullptr)))
    return {};
  void* data = nullptr;
  if (FAILED(out.buffer->Lock(0, 0, &data, 0)) || !data) return {};
  std::memcpy(data, indices.data(), indices.size() * sizeof(uint16_t));
  out.buffer->Unlock();
  out.triangleCount = GridTriangles(columns, rows);
  return out;
}

bool QuadGrid::Create(uint32_t columns, uint32_t rows, DWORD usage, D3DPOOL pool) {
  columns_ = columns;
  rows_ = rows;
  indices_ = {};
  // 16-bit indices reach 65536 vertices: 255 x 255 cells need exactly that many and pass, 256 x
  // 255 need 65792 and are refused.
  if (columns == 0 || rows == 0 || uint64_t(columns + 1) * (rows + 1) > 65536) return false;
  if (!vertices_.Create((columns + 1) * (rows + 1), usage, pool)) return false;
  // The index builder counts vertices, not cells, hence the extra one each way.
  indices_ = CreateGridIndexBuffer(columns + 1, rows + 1);
  return indices_.buffer != nullptr;
}

bool QuadGrid::FillFromCorners(const GridVertex& c0, const GridVertex& c1, const GridVertex& c2,
                               const GridVertex& c3) {
  IDirect3DVertexBuffer9* vb = vertices_.buffer();
  if (!vb) return false;
  void* data = nullptr;
  if (FAILED(vb->Lock(0, 0, &data, 0)) || !data) return false;
  FillGridFromCorners(static_cast<GridVertex*>(data), columns_, rows_, c0, c1, c2, c3);
  vb->Unlock();
  return true;
}

void QuadGrid::Draw() const {
  IDirect3DDevice9* device = Engine().device;
  if (!device || !vertices_.buffer() || !indices_.buffer) return;
  device->SetFVF(GridVertexPT::kFvf);
  device->SetStreamSource(0, vertices_.buffer(), 0, sizeof(GridVertexPT));
  device->SetIndices(indices_.buffer.Get());
  device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, vertices_.count(), 0,
                               indices_.triangleCount);
}

}  // namespace zv
