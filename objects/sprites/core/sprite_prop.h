// KL_BaseSpriteProp: the description level of every 2D sprite object. It holds the sprite
// look (image, strip animation, tint, transparency, size and its random spread, alpha
// pulsing, flips, count, blend mode) and the per-sprite contract: InitParticle places a
// sprite, UpdateParticle moves it one frame; everything else is shared. Its stored level
// begins with the whole view level, then its own fields.
//
// KL_ParticleSystemCtrl is the level whose run-time object is the sprite array; every
// sprite class derives from it (it stores nothing of its own).
#pragma once

#include <cstdint>
#include <vector>

#include "document/file_data.h"
#include "document/file_link.h"
#include "document/media_params.h"
#include "document/runtime_factory.h"
#include "render/core/declared_resources.h"
#include "document/stored_level.h"
#include "objects/sprites/core/sprite_particle.h"
#include "objects/core/view_obj_ctrl.h"

namespace zv {

// Sprites per object: the quads one 16-bit indexed part can hold. A stored count beyond
// it sizes nothing.
inline constexpr uint32_t kMaxSprites = 16384;

// What turning the images of older documents into links needs of the resource manager.
class SpriteImageRegistrar {
 public:
  virtual ~SpriteImageRegistrar() = default;
  virtual FileLinkData AddAnimatedImage(const std::vector<FileData>& frames, const std::vector<float>& delays) = 0;
  virtual FileLinkData AddImage(const FileData& record) = 0;
};

class KL_BaseSpriteProp : public StoredLevel<KL_BaseSpriteProp, KL_ViewObjCtrl> {
 public:
  static constexpr char16_t kTag[] = u"KL_BaseSpriteProp";
  static constexpr int32_t kVersion = 7;
  static constexpr auto StoredFields() {
    using C = KL_BaseSpriteProp;
    return Fields(Stored("count", &C::count), Stored("legacy_view_speed", &C::speed).Until(2),
                  Stored("size", &C::size), Stored("transparency", &C::transparency).Notified(),
                  Stored("blend_mode", &C::blend_mode), Stored("colour", &C::colour),
                  Stored("pulse_rate", &C::pulse_rate), Stored("alpha_min", &C::alpha_min),
                  Stored("alpha_max", &C::alpha_max), Stored("size_factor_min", &C::size_factor_min),
                  Stored("size_factor_max", &C::size_factor_max), Stored("image", &C::sprite_image).Since(2),
                  Stored("second_image", &C::second_image).Since(2),
                  CustomRead("legacy_frames", &C::ReadLegacyFrames).Until(1),
                  Stored("legacy_second_image", &C::legacy_second_image).Until(1),
                  Stored("reserved_count", &C::reserved_count), Stored("reserved_rate", &C::reserved_rate),
                  Stored("frame_count", &C::frame_count), Stored("frame_rate", &C::frame_rate),
                  Stored("animated_strip", &C::animated_strip),
                  CustomRead("legacy_delays", &C::ReadLegacyDelays).Until(1),
                  Stored("image_kind", &C::image_kind).Since(4), Stored("flip_v", &C::flip_v).Since(5),
                  Stored("flip_u", &C::flip_u).Since(5), Stored("still", &C::still).Since(6),
                  Stored("sprite_speed", &C::sprite_speed).Since(7))
        .BaseLevelFirst();
  }

  KL_BaseSpriteProp();
  KL_BaseSpriteProp(const KL_BaseSpriteProp& other);

  void GetPreview(PreviewInfo* out, int reserved) const override;
  void CollectImages(std::vector<const KL_ImageFileLink*>* list) const override { list->push_back(&sprite_image); }

  // Serves a recorder of the motion that the player never runs.
  virtual bool NeedsKeyFrame(int framesSinceKey) const { return framesSinceKey > 10; }
  virtual void InitParticle(SpriteParticle& sprite) {}
  virtual void UpdateParticle(SpriteParticle& sprite) {}
  // The strip frame after `index`.
  virtual uint32_t NextFrame(uint32_t index) const { return (index + 1) % StripFrames(); }
  // How many sprites, first in list order, are drawn.
  virtual uint32_t GetDrawCount() const { return count.Get(); }
  // The packed colour with its alpha scaled by the time line's value.
  virtual uint32_t ApplyAlpha(uint32_t argb) const;
  virtual KL_BaseSpriteProp* Clone() const = 0;

  // What the sprite array samples: the sprite image's frames (a module's frame list for
  // image kind 1; kind 2, the engine-side frames, is taken by the run-time object itself),
  // then the second image's current frame.
  virtual void DeclareResources(ResourceList& list) const;

  // Documents of version 1 kept the frames themselves: they become links of the resource
  // manager (nothing happens when the sprite image already links somewhere).
  void EnsureImages(SpriteImageRegistrar& registrar);

  // A new sprite from the look: placement defaults, aspect (`imageAspect` of the sprite
  // image, times the frames of an animated strip), random size factor and half extents.
  void InitialiseSprite(SpriteParticle& sprite, float imageAspect) const;
  // The class-owned state of a sprite back to its start, with a random pulse sign.
  void ResetSpriteState(SpriteParticle& sprite) const;
  // The sprite's colour from its alpha factor and the tint.
  void Pack(SpriteParticle& sprite) const { sprite.colour = PackSpriteColour(transparency.Result(), sprite.alpha_factor, colour.Get()); }
  // The alpha-factor pulse: += pulse rate x dt; above the maximum it turns back down; the
  // caller handles the fall below the minimum (returns true then).
  bool Pulse(SpriteParticle& sprite) const;

  // ApplyAlpha of the objects that sway: the time line fades them only in time mode 1
  // (by default it slows their sway instead).
  uint32_t ApplyAlphaInTimeModeOne(uint32_t argb) const {
    return timing.time_mode.Get() == 1 ? KL_BaseSpriteProp::ApplyAlpha(argb) : argb;
  }

  // Frames of the strip; a stored count of 0 counts as one frame.
  uint32_t StripFrames() const { return frame_count ? frame_count : 1; }
  uint32_t SpriteCount() const { return count.Get() < kMaxSprites ? count.Get() : kMaxSprites; }
  float SpriteClockFactor() const { return sprite_speed.Factor(); }

  MediaParamT<uint32_t> count{1};
  MediaParamT<uint32_t> size{0};              // pixels along the longer side
  UINTSclaleTo<uint8_t> transparency{0, -2.55f, 255.0f};  // percent; Result() is the alpha byte
  MediaParamT<int32_t> blend_mode{0};         // 0 alpha blending, 1 additive
  SmartCOLORREF colour{0xFFFFFF};
  float pulse_rate = 0;                       // alpha factor per second of the view clock
  float alpha_min = 0;
  float alpha_max = 1;
  float size_factor_min = 1;
  float size_factor_max = 1;
  KL_ImageFileLink sprite_image;
  KL_ImageFileLink second_image;
  uint32_t reserved_count = 1;                // stored and copied only
  float reserved_rate = 0;                    // stored and copied only
  uint32_t frame_count = 1;                   // frames side by side in the image
  float frame_rate = 0;                       // strip frames per second
  bool animated_strip = false;
  MediaParamT<int32_t> image_kind{0};         // 1 module texture set, 2 engine-side frames
  MediaParamT<int32_t> flip_v{0};
  MediaParamT<int32_t> flip_u{0};
  MediaParamT<int32_t> still{0};              // rebuild the quads only on a texture frame change
  std::vector<FileData> legacy_frames;
  std::vector<float> legacy_delays;
  FileData legacy_second_image;
  MediaSpeedParam sprite_speed;               // percent (factor x 0.01); its clock drives the texture frames
  bool changed = false;                       // a sprite turned, wrapped or was placed anew this frame

 private:
  void ReadLegacyFrames(ReadContext& ctx, int32_t version);
  void ReadLegacyDelays(ReadContext& ctx, int32_t version);
};

// The level every sprite class derives from (it stores nothing of its own). Its run-time
// object comes from the drawing layer's maker (RuntimeFactory<KL_BaseSpriteProp>, installed
// by sprites_runtime.cpp), which takes a clone: a sprite array, or for the glow and effect
// levels the object that draws through their effect. Without a maker none is made.
class KL_ParticleSystemCtrl : public KL_BaseSpriteProp {
 public:
  MRV_RenderObj* CreateRuntimeObject() override;
};

}  // namespace zv
