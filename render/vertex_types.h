// The vertex layouts the drawing interface takes, with their fixed-function formats:
// picture vertices (position, one texture pair), DX_V::PCT (position, ARGB colour, one
// texture pair: sprites and quads), DX_V::PC (position, colour) and DX_V::PNT (position,
// normal, one texture pair: meshes).
#pragma once

#include <d3d9.h>

namespace zv {

// Position and one texture coordinate pair: 20 bytes (XYZ|TEX1).
struct PictureVertex {
  float x, y, z;
  float u, v;
  static constexpr DWORD kFvf = D3DFVF_XYZ | D3DFVF_TEX1;
};
static_assert(sizeof(PictureVertex) == 20);

namespace DX_V {
// Position, diffuse colour (ARGB) and one texture coordinate pair: 24 bytes.
struct PCT {
  float x, y, z;
  D3DCOLOR color;
  float u, v;
  static constexpr DWORD kFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
};
static_assert(sizeof(PCT) == 24);

// Position and diffuse colour: 16 bytes.
struct PC {
  float x, y, z;
  D3DCOLOR color;
  static constexpr DWORD kFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;
};
static_assert(sizeof(PC) == 16);

// Position, normal and one texture coordinate pair: 32 bytes, the layout meshes load in.
struct PNT {
  float x, y, z;
  float nx, ny, nz;
  float u, v;
  static constexpr DWORD kFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
};
static_assert(sizeof(PNT) == 32);
}  // namespace DX_V

}  // namespace zv
