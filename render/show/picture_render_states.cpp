/*
 * Sets the fixed-function state that the drawing of a picture starts from, and draws two kinds of
 * screen-space quad on top of it. The base state makes stage 0 pass its first argument through;
 * both batches count on that, change the stage for one draw and then put it back. Blending is
 * switched on by the batches and stays on after them.
 */
#include "render/show/picture_render_states.h"

#include "render/screen_quads.h"

namespace zv {

void ApplyPictureRenderStates(IDirect3DDevice9* device) {
  if (!device) return;
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_MIRROR);
  device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_MIRROR);
  device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
  device->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
  // The net effect of the stored sequence: stage 0 selects the texture, stage 1 is off.
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  // The factors have no effect until alpha blending is enabled, a switch this function leaves as
  // it was.
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

void DrawColorBatch(IDirect3DDevice9* device, const ColorQuad* quad) {
  if (!device || !quad) return;
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  // Stage 0 passes argument 1 on, so pointing it at the vertex colour takes the texture out of the
  // result.
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
  quad->Draw();
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
}

void DrawBlendBatch(IDirect3DDevice9* device, const TexturedQuad* quad) {
  if (!device || !quad) return;
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  // Multiplies the two alpha arguments: a texture alpha of 0.5 and a vertex alpha of 0.5 give
  // 0.25.
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  quad->Draw();
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
}

}  // namespace zv
