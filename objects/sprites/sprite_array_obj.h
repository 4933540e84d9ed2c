// KL_SpriteArrayObj: the run-time object of the 2D sprite objects. It owns the clone of
// its description, the sprites with their quads (in vertex buffers) and its copy of the
// sprite image's frames with their delays, moves everything once a frame and draws through
// the renderer's sprite-array pass.
//
// Device loss: the buffers live in the managed pool and the textures belong to the
// resource manager, whose passes restore them.
#pragma once

#include <d3d9.h>

#include <memory>
#include <vector>

#include "objects/sprites/core/sprite_array_frame.h"
#include "objects/sprites/core/sprite_prop.h"
#include "objects/sprites/sprite_quad_buffers.h"
#include "render/loaded_resources.h"
#include "render/render_obj.h"
#include "render/sprite_array.h"
#include "render/texture_set.h"

namespace zv {

class KL_SpriteArrayObj final : public KL_ABObj, public SpriteArraySource {
 public:
  explicit KL_SpriteArrayObj(std::unique_ptr<KL_BaseSpriteProp> clone);

  void Render(KL_ABRender& renderer) override;
  void FrameMove(float time) override;
  void Reset() override;
  void Notify(int32_t, int32_t) override {}
  void Refresh() override { description_->UpdatePixelRect(); }
  bool HitTest(float x, float y) const override { return description_->HitTest(x, y); }
  // Each sprite's bounds.
  void AddCoveredRect(std::vector<CoveredRect>* list) const override { frame_.set().AppendBounds(list); }

  // SpriteArraySource.
  const ParticleGeomArray& Geometry() const override { return quads_.geometry; }
  IDirect3DTexture9* CurrentTexture() const override;
  IDirect3DTexture9* GetSecondTexture() const override;
  int BlendMode() const override { return description_->blend_mode.Get(); }

  KL_BaseSpriteProp& description() const { return *description_; }
  const SpriteSet& sprites() const { return frame_.set(); }
  const AnimatedTextureState& texture() const { return texture_; }
  uint32_t texture_frame() const { return frame_.texture_clock().index; }

 private:
  KL_BaseSpriteProp* description_;  // the clone, owned by the KL_ABObj part
  LoadedResources resources_;
  AnimatedTextureState texture_;    // before the sprites: their aspect comes from it
  SpriteQuadBuffers quads_;
  SpriteArrayFrame frame_;
};

// The family's maker (sprites_runtime.cpp installs it): the sprite array, or for the glow
// and effect levels the object that draws through their effect.
MRV_RenderObj* MakeSpriteObj(std::unique_ptr<KL_BaseSpriteProp> clone);

}  // namespace zv
