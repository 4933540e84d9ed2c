// A double-buffered render target: one texture is drawn while the other is read.
#pragma once

#include <d3d9.h>

#include <cstdint>

#include "render/d3d_helpers.h"

namespace zv {

class RenderTargetPair {
 public:
  // Two A8R8G8B8 default-pool render-target textures; false on a zero size or a failure.
  bool Create(uint32_t width, uint32_t height);
  // Create, then copy level 0 of `source` (when given) into the current texture.
  bool CreateFrom(IDirect3DTexture9* source, uint32_t width, uint32_t height);
  // Switches to the other texture, makes it render target 0 cleared to opaque black, and
  // returns the texture just drawn.
  IDirect3DTexture9* Flip();
  // Draws into the current texture (no depth surface) until End.
  void Begin();
  void End();
  void ReleaseTextures();

  IDirect3DTexture9* current() const { return current_.Get(); }
  IDirect3DTexture9* texture(int i) const { return textures_[i & 1].Get(); }
  uint32_t width() const { return width_; }
  uint32_t height() const { return height_; }
  int index() const { return index_; }

 private:
  ComPtr<IDirect3DTexture9> current_;
  ComPtr<IDirect3DTexture9> textures_[2];
  SavedTarget savedTarget_;
  uint32_t width_ = 0, height_ = 0;
  int index_ = 0;
};

}  // namespace zv
