/*
 * Sends a sprite effect's draws to the scene or to the object's own target. BeginTarget redirects
 * rendering until EndTarget restores the view; when it cannot begin, the layers up to EndTarget
 * are dropped instead of landing on the scene.
 */
#include "objects/sprites/sprite_draw_target.h"

#include "render/engine_context.h"

namespace zv {

void SpriteDrawTarget::SetTexture(const char* name, TextureRef texture) {
  // values_ is built without the target, so that one reference is resolved here; null replaces it
  // when it is not ready.
  if (texture.kind != TextureRef::kTarget) return values_.SetTexture(name, texture);
  if (ID3DXEffect* effect = resources_.effect.Get()) effect->SetTexture(name, TargetReady() ? target_->current() : nullptr);
}

void SpriteDrawTarget::DrawPictureQuad() {
  ID3DXEffect* effect = resources_.effect.Get();
  // With a target of its own the object lays it over the scene: without it, nothing.
  if (!effect || (target_ && !TargetReady())) return;
  renderer_.DrawPrimitives(renderer_.GetPictureQuad(), effect);
}

void SpriteDrawTarget::DrawLayer(size_t layer, bool withEffect, uint32_t first, uint32_t count) {
  ID3DXEffect* effect = resources_.effect.Get();
  if (layer != 0 || targetMissing_ || count == 0 || (withEffect && !effect)) return;
  // Never more than the quads written this frame.
  const uint32_t held = quads_.GetDrawCount() < quads_.quadCapacity() ? quads_.GetDrawCount() : quads_.quadCapacity();
  if (first >= held) return;
  // Compared by subtraction because first + count could wrap. With 10 held, first 8 and count 5
  // draw 2.
  if (count > held - first) count = held - first;
  renderer_.DrawQuadRange(quads_, withEffect ? effect : nullptr, first, count);
}

void SpriteDrawTarget::BeginTarget(uint32_t argb) {
  IDirect3DDevice9* device = Engine().device;
  if (inTarget_ || targetMissing_) return;
  if (!device || !TargetReady()) {
    targetMissing_ = true;
    return;
  }
  target_->Begin();
  renderer_.PushTargetView(target_->width(), target_->height(), 3);
  device->Clear(0, nullptr, D3DCLEAR_TARGET, argb, 1.0f, 0);
  inTarget_ = true;
}

void SpriteDrawTarget::EndTarget() {
  // Cleared before the early return, so a failed BeginTarget stops blocking layers here.
  targetMissing_ = false;
  if (!inTarget_) return;
  inTarget_ = false;
  target_->End();
  renderer_.PopTargetView();
}

}  // namespace zv
