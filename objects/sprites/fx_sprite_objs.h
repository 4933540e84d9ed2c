// The run-time objects of the effect-drawn sprites: KL_GlowingObj (the glow level: the
// discharge) and KL_FXObj (the effect level: the explosion, the newer text objects). Each
// owns its description's clone and the sprites with their quads, takes what the
// description declared (its effect and images) from the current resource manager once,
// and draws through the description's sequence on a SpriteDrawTarget.
//
// Without the effect (common_res.dll missing, a damaged effect) nothing is drawn and the
// glowing object no longer asks for the scene behind it, so the picture stays as it is.
// The glow's 512 x 512 target belongs to the resource manager (kept under the object's
// GUID key), whose release and restore passes reach it around a device reset.
#pragma once

#include <memory>

#include "objects/sprites/core/fx_sprite_levels.h"
#include "objects/sprites/core/sprite_set.h"
#include "objects/sprites/sprite_quad_buffers.h"
#include "render/core/resource_keys.h"
#include "render/loaded_resources.h"
#include "render/render_obj.h"
#include "render/render_target_pair.h"

namespace zv {

class KL_GlowingObj final : public KL_ABObj {
 public:
  explicit KL_GlowingObj(std::unique_ptr<KL_GlowEffectCtrl> clone);

  void Render(KL_ABRender& renderer) override;
  // It redraws the scene behind with its glow, when it can draw it at all.
  bool NeedsBackground() const override {
    return active_ && resources_.effect != nullptr && target_ && target_->current();
  }
  void FrameMove(float time) override;
  void Notify(int32_t, int32_t) override {}
  void Refresh() override { description_->UpdatePixelRect(); }
  void AddCoveredRect(std::vector<CoveredRect>* list) const override { sprites_.AppendBounds(list); }

  KL_GlowEffectCtrl& description() const { return *description_; }
  const SpriteSet& sprites() const { return sprites_; }
  const LoadedResources& resources() const { return resources_; }
  RenderTargetPair* target() const { return target_; }

 private:
  KL_GlowEffectCtrl* description_;  // the clone, owned by the KL_ABObj part
  GuidKey key_;
  SpriteQuadBuffers quads_;
  SpriteSet sprites_;
  LoadedResources resources_;
  RenderTargetPair* target_ = nullptr;
};

class KL_FXObj final : public KL_ABObj {
 public:
  explicit KL_FXObj(std::unique_ptr<KL_BaseFXCtrl> clone);

  void Render(KL_ABRender& renderer) override;
  void FrameMove(float time) override;
  void Notify(int32_t, int32_t) override {}
  void Refresh() override { description_->UpdatePixelRect(); }
  void AddCoveredRect(std::vector<CoveredRect>* list) const override { sprites_.AppendBounds(list); }

  KL_BaseFXCtrl& description() const { return *description_; }
  const SpriteSet& sprites() const { return sprites_; }
  const LoadedResources& resources() const { return resources_; }

 private:
  KL_BaseFXCtrl* description_;  // the clone, owned by the KL_ABObj part
  SpriteQuadBuffers quads_;
  SpriteSet sprites_;
  LoadedResources resources_;
};

// What the description settles, then what it declares, loaded from the current resources.
void LoadDeclared(KL_FXParticleSystemCtrl& description, LoadedResources* resources);

}  // namespace zv
