/*
 * Turns a screen rectangle into the view's matrices and mask corners, then hands them to the
 * device. Setup measures the current render target, so the target has to be bound before it runs;
 * the Set and Draw methods only read what it stored. The masks need ResetBorders for their buffers
 * and either method for their corners.
 */
#include "render/picture_view.h"

#include "render/engine_context.h"

namespace zv {

void PictureView::SetupForRect(const ScreenQuad& rect, float pictureWidth, float pictureHeight,
                               float windowWidth, float windowHeight, int mode,
                               bool inTargetView) {
  // With corner 0 at x 100, corner 1 at y 50, corner 3 at x 900 and corner 2 at y 650, this gives
  // left 100, top 50, width 800 and height 600.
  const FloatRect r{rect.c[0].x, rect.c[1].y, rect.c[3].x - rect.c[0].x,
                    rect.c[2].y - rect.c[1].y};
  Setup(r, {0, 0, windowWidth, windowHeight}, mode);
  math_.pictureWidth = pictureWidth;
  math_.pictureHeight = pictureHeight;
  if (camera_) camera_->Arrange(r.width, r.height, pictureWidth, pictureHeight, mode, inTargetView);
}

void PictureView::Setup(const FloatRect& rect, const FloatRect& window, int mode) {
  const D3DSURFACE_DESC target = GetRenderTargetDesc();
  math_.Setup(rect, window, mode, float(target.Width), float(target.Height));
  const auto corners = math_.Borders();
  for (int i = 0; i < 4; ++i)
    borders_[i].SetCorners(corners[i][0], corners[i][1], corners[i][2], corners[i][3]);
}

void PictureView::SetWorld(const Matrix& m) const {
  if (IDirect3DDevice9* device = Engine().device)
    SetTransform(device, D3DTS_WORLD, ComposeWorld(m));
}

void PictureView::SetTransforms(const Matrix& object) const {
  IDirect3DDevice9* device = Engine().device;
  if (!device) return;
  SetTransform(device, D3DTS_WORLD, ComposeWorld(object));
  SetTransform(device, D3DTS_VIEW, math_.view);
  SetTransform(device, D3DTS_PROJECTION, math_.projection);
}

void PictureView::ResetBorders() {
  for (SolidQuad& quad : borders_) {
    quad.Create();
    quad.Set({0, 0, 0, 0}, D3DCOLOR_ARGB(255, 0, 0, 0));
  }
  // Set has just emptied the quads, so the corners from the last Setup are put back here;
  // otherwise the masks would cover nothing until the next Setup.
  const auto corners = math_.Borders();
  for (int i = 0; i < 4; ++i)
    borders_[i].SetCorners(corners[i][0], corners[i][1], corners[i][2], corners[i][3]);
}

void PictureView::DrawBorders() const {
  IDirect3DDevice9* device = Engine().device;
  if (!device) return;
  SetTransform(device, D3DTS_VIEW, math_.view);
  SetTransform(device, D3DTS_PROJECTION, math_.projection);
  SetTransform(device, D3DTS_WORLD, math_.borderWorld);
  // The masks show their own vertex colour, so stage 0 must take colour and alpha from the diffuse
  // value instead of a bound texture.
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
  device->SetFVF(DX_V::PC::kFvf);
  for (const SolidQuad& quad : borders_) {
    if (!quad.vertexBuffer) continue;
    device->SetStreamSource(0, quad.vertexBuffer.Get(), 0, sizeof(DX_V::PC));
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
  }
  // Stage 0 goes back to reading the texture, as a fixed setting and not as the state found on
  // entry.
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
}

}  // namespace zv
