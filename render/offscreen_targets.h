// The off-screen pairs the slides' picture renderers draw the scene into while an object
// reads the scene drawn so far. Only the current slide draws, so every renderer on one
// device shares them: a long show holds one pair of each size, not one per slide it has
// shown, and a slide that becomes current keeps the pair the slide before it left (its
// textures are made again only after a device reset or for another back-buffer size).
// Renderers draw through the sharp pair, at the engine's multiple of the back buffer; a
// light that sends the whole frame through a last pass of its own draws through the pair
// at the screen's size.
#pragma once

#include <d3d9.h>

#include <cstdint>
#include <memory>

#include "render/render_target_pair.h"

namespace zv {

struct OffscreenTargets {
  // The one set of the device; every holder shares it, and it goes with the last holder.
  static std::shared_ptr<OffscreenTargets> For(IDirect3DDevice9* device);

  struct Sized {
    RenderTargetPair pair;
    // The back-buffer size the pair was made for (0 x 0: not made since the last release).
    uint32_t madeForWidth = 0, madeForHeight = 0;
    void Release() {
      pair.ReleaseTextures();
      madeForWidth = madeForHeight = 0;
    }
  };

  // The pair for a multiple of the back buffer: the sharp one above 1.
  Sized& ForMultiple(uint32_t multiple) { return multiple > 1 ? sharp : screen; }

  IDirect3DDevice9* device = nullptr;  // whose textures the pairs hold
  Sized sharp;
  Sized screen;
};

}  // namespace zv
