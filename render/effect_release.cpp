/*
 * Makes an effect and the device let go of default-pool textures in a fixed order. Effect
 * parameters are cleared first, then the device's stages, streams and indices, and last each
 * technique is begun and ended. That last step must follow the unbinding, since Begin records
 * whatever is bound at that moment.
 */
#include "render/effect_release.h"

#include "render/d3d_helpers.h"

namespace zv {
namespace {

// The pool is read from the description of level 0, through the interface that fits the texture's
// type. A description that cannot be read counts as not default pool.
bool InDefaultPool(IDirect3DBaseTexture9* texture) {
  D3DSURFACE_DESC surface{};
  D3DVOLUME_DESC volume{};
  switch (texture->GetType()) {
    case D3DRTYPE_TEXTURE:
      return SUCCEEDED(static_cast<IDirect3DTexture9*>(texture)->GetLevelDesc(0, &surface)) &&
             surface.Pool == D3DPOOL_DEFAULT;
    case D3DRTYPE_CUBETEXTURE:
      return SUCCEEDED(static_cast<IDirect3DCubeTexture9*>(texture)->GetLevelDesc(0, &surface)) &&
             surface.Pool == D3DPOOL_DEFAULT;
    case D3DRTYPE_VOLUMETEXTURE:
      return SUCCEEDED(static_cast<IDirect3DVolumeTexture9*>(texture)->GetLevelDesc(0, &volume)) &&
             volume.Pool == D3DPOOL_DEFAULT;
    default:
      return false;
  }
}

void ReleaseDefaultPoolTextures(ID3DXEffect* effect, const D3DXEFFECT_DESC& desc) {
  for (UINT i = 0; i < desc.Parameters; ++i) {
    D3DXHANDLE parameter = effect->GetParameter(nullptr, i);
    D3DXPARAMETER_DESC p{};
    if (!parameter || FAILED(effect->GetParameterDesc(parameter, &p))) continue;
    // The texture types are consecutive enum values, so a range check covers the plain, 1D, 2D, 3D
    // and cube kinds.
    if (p.Type < D3DXPT_TEXTURE || p.Type > D3DXPT_TEXTURECUBE || p.Elements > 0) continue;
    ComPtr<IDirect3DBaseTexture9> texture;
    if (FAILED(effect->GetTexture(parameter, texture.GetAddressOf())) || !texture) continue;
    // Managed textures survive a reset, so they stay set.
    if (InDefaultPool(texture.Get())) effect->SetTexture(parameter, nullptr);
  }
}

}  // namespace

void ReleaseEffectDeviceReferences(ID3DXEffect* effect, IDirect3DDevice9* device) {
  if (!effect) return;
  D3DXEFFECT_DESC desc{};
  if (FAILED(effect->GetDesc(&desc))) return;
  ReleaseDefaultPoolTextures(effect, desc);
  if (!device) return;
  D3DCAPS9 caps{};
  // If the caps query fails, the zeroed struct leads to 8 stages here and 1 stream below. Both
  // loops stop at 16.
  const DWORD stages = SUCCEEDED(device->GetDeviceCaps(&caps)) && caps.MaxSimultaneousTextures > 0
                           ? caps.MaxSimultaneousTextures
                           : 8;
  for (DWORD stage = 0; stage < stages && stage < 16; ++stage) device->SetTexture(stage, nullptr);
  const DWORD streams = caps.MaxStreams > 0 ? caps.MaxStreams : 1;
  for (DWORD stream = 0; stream < streams && stream < 16; ++stream) device->SetStreamSource(stream, nullptr, 0, 0);
  device->SetIndices(nullptr);
  // Each technique saves the state of the moment at its Begin and keeps it: with the
  // stages clear it keeps no texture.
  const D3DXHANDLE current = effect->GetCurrentTechnique();
  for (UINT t = 0; t < desc.Techniques; ++t) {
    const D3DXHANDLE technique = effect->GetTechnique(t);
    if (!technique || FAILED(effect->SetTechnique(technique))) continue;
    UINT passes = 0;
    // With flags 0, Begin saves the device state, which replaces what the technique held before.
    // End is called only after a Begin that succeeded.
    if (SUCCEEDED(effect->Begin(&passes, 0))) effect->End();
  }
  // The loop above changed the current technique, so the one found at the start is put back.
  if (current) effect->SetTechnique(current);
}

}  // namespace zv
