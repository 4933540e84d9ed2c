/*
 * Runs sprites that are drawn through an effect. Construction takes over the description's clone,
 * builds the sprites on the object's own quad buffers and loads what the description declares.
 * Each frame moves the sprites, rebuilds the quads and sets the draw count; Render then wraps the
 * renderer, resources and quads in a short-lived target and lets the description issue the
 * drawing.
 */
#include "objects/sprites/fx_sprite_objs.h"

#include "objects/sprites/sprite_draw_target.h"
#include "render/core/link_keys.h"
#include "render/document_resources.h"
#include "render/engine_context.h"

namespace zv {

void LoadDeclared(KL_FXParticleSystemCtrl& description, LoadedResources* resources) {
  // Runs before the declaration, which may depend on what the description settles here.
  description.LoadResources();
  ResourceList declared;
  description.DeclareResources(declared);
  resources->Load(declared, Engine().resourceManager);
}

// ---- the glowing object

KL_GlowingObj::KL_GlowingObj(std::unique_ptr<KL_GlowEffectCtrl> clone)
    : KL_ABObj(std::move(clone)),
      description_(static_cast<KL_GlowEffectCtrl*>(clone_.get())),
      key_(KeyOf(NewGuid(), {}, true)),
      sprites_(*description_, quads_) {
  LoadDeclared(*description_, &resources_);
  // Without a manager the target stays null, and NeedsBackground then returns false. The manager
  // owns the target, so this object never deletes it.
  if (DocumentResources* manager = Engine().resourceManager) {
    target_ = manager->GetRenderTarget(key_);
    if (target_) target_->Create(KL_GlowEffectCtrl::kTargetSize, KL_GlowEffectCtrl::kTargetSize);
  }
}

void KL_GlowingObj::FrameMove(float time) {
  description_->FrameHook();
  sprites_.AdvanceSprites(time);
  sprites_.BuildQuads();
  quads_.geometry.drawCount = sprites_.DrawCount();
}

void KL_GlowingObj::Render(KL_ABRender& renderer) {
  SpriteDrawTarget target(renderer, resources_, quads_.geometry, target_);
  description_->RenderGlow(target);
}

// ---- the effect object

KL_FXObj::KL_FXObj(std::unique_ptr<KL_BaseFXCtrl> clone)
    : KL_ABObj(std::move(clone)), description_(static_cast<KL_BaseFXCtrl*>(clone_.get())), sprites_(*description_, quads_) {
  LoadDeclared(*description_, &resources_);
}

void KL_FXObj::FrameMove(float time) {
  sprites_.AdvanceSprites(time);
  sprites_.BuildQuads();
  quads_.geometry.drawCount = sprites_.DrawCount();
}

void KL_FXObj::Render(KL_ABRender& renderer) {
  SpriteDrawTarget target(renderer, resources_, quads_.geometry);
  description_->RenderEffect(target);
}

}  // namespace zv
