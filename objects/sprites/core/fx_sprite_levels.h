// The effect-drawn sprite levels: sprite objects drawn through a compiled effect instead of
// the renderer's fixed sprite pass. They keep the sprite look, list and quads and add:
//   KL_FXParticleSystemCtrl  the effect link;
//   KL_GlowEffectCtrl        a glow colour and strength; its run-time object (the
//                            drawing layer's maker makes it for this level) draws the
//                            sprites into a 512 x 512 target, blends that over the
//                            background and draws the sprites on top;
//   KL_BaseFXCtrl            its run-time object lets the description set the effect's
//                            values and draws the sprites through it;
//   KL_StatBaseFXCtrl        a position, height and width for objects at one place.
// The levels declare what they sample (declared_resources.h) and draw against DrawTarget
// (draw_target.h): layer 0 is the sprites' quads, the target the glow's own.
#pragma once

#include <cstdint>

#include "document/file_link.h"
#include "document/media_params.h"
#include "document/stored_level.h"
#include "render/core/declared_resources.h"
#include "render/core/draw_target.h"
#include "objects/sprites/core/sprite_prop.h"

namespace zv {

class KL_FXParticleSystemCtrl
    : public StoredLevel<KL_FXParticleSystemCtrl, KL_ParticleSystemCtrl, KL_BaseSpriteProp> {
 public:
  static constexpr char16_t kTag[] = u"KL_FXParticleSystemCtrl";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() { return Fields(Stored("effect", &KL_FXParticleSystemCtrl::effect_link)); }

  // What the description settles before its run-time object takes what it declares
  // (placement, links chosen at load).
  virtual void LoadResources() {}
  // The effect; the levels below add their images.
  void DeclareResources(ResourceList& list) const override { list.Effect(effect_link); }

  KL_HLSLEffectFile effect_link;
};

class KL_GlowEffectCtrl : public StoredLevel<KL_GlowEffectCtrl, KL_FXParticleSystemCtrl> {
 public:
  static constexpr char16_t kTag[] = u"KL_GlowEffectCtrl";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() {
    using C = KL_GlowEffectCtrl;
    return Fields(Stored("glow_colour", &C::glow_colour), Stored("glow_strength", &C::glow_strength).Notified());
  }
  static constexpr uint32_t kTargetSize = 512;
  // The declared images, by index: the glow's (the second image), then the sprites'.
  static constexpr size_t kGlowImage = 0, kSpriteImage = 1;

  void DeclareResources(ResourceList& list) const override;

  // Once per frame before the sprites move.
  virtual void FrameHook() {}

  // (R, G, B) / 255 of the glow colour and the time line's value x the strength.
  void BlendColor(float out[4]) const;
  // The glow over the background, then the sprites over it. Without a target or a glow
  // image the background is still redrawn (the object reads it), with no glow; without a
  // sprite image the sprites are left out.
  void RenderGlow(DrawTarget& target) const;

  SmartCOLORREF glow_colour{0};
  UINTSclaleTo<float> glow_strength{100, 0.01f};  // percent
};

class KL_BaseFXCtrl : public StoredLevel<KL_BaseFXCtrl, KL_FXParticleSystemCtrl> {
 public:
  static constexpr char16_t kTag[] = u"KL_BaseFXCtrl";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() { return Fields(); }

  // Binds the technique and values of the effect; whether to draw the sprites through it.
  virtual bool SetEffectParams(DrawTarget& target) = 0;
  // A frame: the values, then the sprites through the effect. Nothing without the effect.
  void RenderEffect(DrawTarget& target);
};

class KL_StatBaseFXCtrl : public StoredLevel<KL_StatBaseFXCtrl, KL_BaseFXCtrl> {
 public:
  static constexpr char16_t kTag[] = u"KL_StatBaseFXCtrl";
  static constexpr int32_t kVersion = 2;
  static constexpr auto StoredFields() {
    using C = KL_StatBaseFXCtrl;
    return Fields(Stored("position", &C::position), Stored("height", &C::height).Since(2),
                  Stored("width", &C::width).Since(2));
  }

  KL_StatBaseFXCtrl();
  // Unplaced, the object moves to the view's centre.
  void LoadResources() override;

  MediaParamT<Vec3> position;       // centre in pixels
  MediaParamT<uint32_t> height{0};  // pixels (text objects)
  MediaParamT<uint32_t> width{0};
};

}  // namespace zv
