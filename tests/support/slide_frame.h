// One frame of a picture and its run-time objects as the slide draws it, read back: the
// off-screen pass when an object reads the scene, the picture, then the objects.
#pragma once

#include <d3d9.h>

#include <vector>

#include "render/render_obj.h"
#include "render/show/picture_render_states.h"
#include "render/show/picture_renderer.h"
#include "support/d3d_test_device.h"

namespace zv::test {

// The frame drawn, not read back (what a steady-state frame does); false when no scene began.
inline bool DrawSlide(IDirect3DDevice9* dev, IDirect3DSurface9* target, KL_2D_Light& light,
                      const std::vector<KL_SafePtr<MRV_RenderObj>>& objects) {
  int n = 0;
  for (const auto& o : objects) n += o->NeedsBackground() ? 1 : 0;
  // A presented back buffer holds nothing reliable (an older frame, or garbage): a colour
  // the picture never has stands for it, so that what the frame leaves undrawn shows.
  dev->SetRenderTarget(0, target);
  dev->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(255, 0, 255), 1.0f, 0);
  if (FAILED(dev->BeginScene())) return false;
  if (n > 0) light.BeginOffscreenPass();
  ApplyPictureRenderStates(dev);
  light.RenderPicture(false);
  light.DrawObjects(objects, n);
  dev->EndScene();
  return true;
}

inline PixelImage DrawSlideFrame(TestDevice& device, IDirect3DSurface9* target, KL_2D_Light& light,
                                 const std::vector<KL_SafePtr<MRV_RenderObj>>& objects) {
  if (!DrawSlide(device.device(), target, light, objects)) return {};
  return device.Read(target);
}

}  // namespace zv::test
