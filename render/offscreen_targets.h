// The off-screen pair the slides' picture renderers draw the scene into while an object
// reads the scene drawn so far. Only the current slide draws, so every renderer on one
// device shares one pair: a long show holds one pair, not one per slide it has shown, and a
// slide that becomes current keeps the pair the slide before it left (its textures are
// made again only after a device reset or for another back-buffer size).
#pragma once

#include <d3d9.h>

#include <cstdint>
#include <memory>

#include "render/render_target_pair.h"

namespace zv {

struct OffscreenTargets {
  // The one set of the device; every holder shares it, and it goes with the last holder.
  static std::shared_ptr<OffscreenTargets> For(IDirect3DDevice9* device);

  IDirect3DDevice9* device = nullptr;  // whose textures the pair holds
  RenderTargetPair pair;
  // The back-buffer size the pair was made for (0 x 0: not made since the last release),
  // and the multiple of it that was asked for.
  uint32_t madeForWidth = 0, madeForHeight = 0;
  uint32_t madeForMultiple = 0;
};

}  // namespace zv
