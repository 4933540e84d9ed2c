// What a compiled effect holds of the device between frames, and the release pass that
// lets go of it before a device reset. A reset fails while anything still holds a texture
// of the default pool (an off-screen target), and an effect holds them in two places: the
// textures last set on its parameters, and the state each technique saved at its last
// Begin (D3DX keeps that state block, with the textures bound at the time). Every drawing
// sets its textures again, so none is missed after the reset.
#pragma once

#include <d3d9.h>
#include <d3dx9.h>

namespace zv {

// Sets to null every texture parameter of `effect` whose texture lives in the default
// pool; unbinds the device's texture stages and streams and lets every technique save its
// state afresh (Begin and End), so that no saved state holds a texture. Keeps the effect's
// current technique. Nothing is drawn.
void ReleaseEffectDeviceReferences(ID3DXEffect* effect, IDirect3DDevice9* device);

}  // namespace zv
