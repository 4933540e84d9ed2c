#include "objects/sprites/core/fx_sprite_levels.h"

#include "objects/core/view_size.h"

namespace zv {

void KL_GlowEffectCtrl::BlendColor(float out[4]) const {
  const uint32_t c = glow_colour.Get();
  out[0] = static_cast<float>(c & 0xFFu) / 255.0f;
  out[1] = static_cast<float>((c >> 8) & 0xFFu) / 255.0f;
  out[2] = static_cast<float>((c >> 16) & 0xFFu) / 255.0f;
  out[3] = TimeLineValue() * glow_strength.Result();
}

void KL_GlowEffectCtrl::DeclareResources(ResourceList& list) const {
  KL_FXParticleSystemCtrl::DeclareResources(list);
  list.Image("", second_image);
  list.Image("", sprite_image);
}

void KL_GlowEffectCtrl::RenderGlow(DrawTarget& target) const {
  if (!target.HasEffect()) return;
  float blend[4];
  BlendColor(blend);
  // Images load in declaration order: the glow's first, then the sprites'. A pass over an
  // image that did not load is left out (a glow of nothing would darken the scene round
  // the sprites, sprites without their image would be plain squares).
  const size_t loaded = target.TextureCount();
  const uint32_t n = GetDrawCount();
  // The sprites with the glow image, max-blended into the cleared target.
  target.SetTexture("Texture1", TextureRef::Image(kGlowImage));
  target.SetTechnique("Blend_Max");
  const bool glowing = loaded > kGlowImage;
  if (glowing) {
    target.BeginTarget(0x00000000);
    target.DrawLayer(0, true, 0, n);
    target.EndTarget();
  } else {
    blend[3] = 0;
  }
  // The background with the glow blended over it.
  target.SetTechnique(blend_mode.Get() == 1 ? "Blend_Screen" : "Blend_Normal");
  target.SetFloatArray("BlendColor", blend, 4);
  target.SetTexture("Texture1", TextureRef::Background());
  target.SetTexture("Texture2", glowing ? TextureRef::Target() : TextureRef::Background());
  target.DrawPictureQuad();
  // The sprites themselves on top.
  if (loaded <= kSpriteImage) return;
  target.SetTechnique("Common");
  target.SetTexture("Texture1", TextureRef::Image(kSpriteImage));
  target.DrawLayer(0, true, 0, n);
}

void KL_BaseFXCtrl::RenderEffect(DrawTarget& target) {
  if (!target.HasEffect()) return;
  if (SetEffectParams(target)) target.DrawLayer(0, true, 0, GetDrawCount());
}

KL_StatBaseFXCtrl::KL_StatBaseFXCtrl() {
  const ViewSize view = CurrentViewSize();
  position.Assign({view.width * 0.5f, view.height * 0.5f, 0});
}

void KL_StatBaseFXCtrl::LoadResources() {
  KL_BaseFXCtrl::LoadResources();
  if (placed != 0) return;
  const ViewSize view = CurrentViewSize();
  position.Assign({view.width * 0.5f, view.height * 0.5f, 0});
  placed = 1;
}

}  // namespace zv
