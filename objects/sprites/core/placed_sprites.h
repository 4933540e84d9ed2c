// Placed sprites: a sprite at one fixed point of the picture, turned by an angle (a lamp,
// a sign, a sun). Its rectangle is its own, always enclosing the turned sprite; that is
// what it reports as its view rectangle and what a hit is tested against. The flower
// sways about its foot; the discharge shows its strip frames in random order.
#pragma once

#include <cstdint>

#include "document/media_params.h"
#include "document/stored_level.h"
#include "objects/sprites/core/sprite_prop.h"
#include "render/core/matrix.h"

namespace zv {

class KL_StatObjConstructor : public StoredLevel<KL_StatObjConstructor, KL_ParticleSystemCtrl, KL_BaseSpriteProp> {
 public:
  static constexpr char16_t kTag[] = u"KL_StatObjConstructor";
  static constexpr int32_t kVersion = 2;
  // Version 1 kept the sprite level's flips here.
  static constexpr auto StoredFields() {
    using C = KL_StatObjConstructor;
    return Fields(Stored("placement", &C::placement), Stored("angle", &C::angle),
                  Stored("legacy_flip_v", &C::flip_v).Until(1), Stored("legacy_flip_u", &C::flip_u).Until(1));
  }

  // Unplaced (a description made rather than read) it moves to the view's centre first.
  MRV_RenderObj* CreateRuntimeObject() override;
  ScreenQuad GetViewRect() const override;
  bool HitTest(float x, float y) const override { return placement.HitTest(x, y); }
  bool NeedsKeyFrame(int) const override { return false; }
  void InitParticle(SpriteParticle& sprite) override;

  float CentreX() const { return static_cast<float>(placement.extra1.Get()); }
  float CentreY() const { return static_cast<float>(placement.extra2.Get()); }
  void SetCentre(int32_t x, int32_t y) {
    placement.extra1.Assign(x);
    placement.extra2.Assign(y);
  }

  // Left, right, top, bottom: the turned sprite's bounding box; extra1, extra2: its centre.
  MediaRectangle placement;
  MediaParamT<uint32_t> angle{0};  // degrees, counter-clockwise on the screen
  Matrix turn;                     // about z by -angle, made by InitParticle
};

class KL_FlowerConstructor : public StoredLevel<KL_FlowerConstructor, KL_StatObjConstructor> {
 public:
  static constexpr char16_t kTag[] = u"KL_FlowerConstructor";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() { return Fields(Stored("sway_amplitude", &KL_FlowerConstructor::sway_amplitude)); }

  KL_FlowerConstructor();
  // Leans about the foot on the sprite clock.
  void UpdateParticle(SpriteParticle& sprite) override;
  uint32_t ApplyAlpha(uint32_t argb) const override { return ApplyAlphaInTimeModeOne(argb); }

  float sway_amplitude = 1.5f;  // degrees
};

class KL_DischargeConstructor : public StoredLevel<KL_DischargeConstructor, KL_StatObjConstructor> {
 public:
  static constexpr char16_t kTag[] = u"KL_DischargeConstructor";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() { return Fields(); }

  // Any frame but the current one (frame 0 for a strip of fewer than two).
  uint32_t NextFrame(uint32_t index) const override;
};

}  // namespace zv
