/*
 * Shared behaviour behind the sprite classes: copying a description, setting up and resetting
 * sprites, pulsing their alpha, and declaring the images to load. Frames and delays read from
 * older documents wait in the legacy lists until EnsureImages turns them into a link and empties
 * the lists. The sprite functions are const and write only to the sprite passed in, so one
 * description serves all its sprites.
 */
#include "objects/sprites/core/sprite_prop.h"

#include "document/crt_random.h"

namespace zv {
MRV_RenderObj* KL_ParticleSystemCtrl::CreateRuntimeObject() { return RuntimeFactory<KL_BaseSpriteProp>::Create(*this); }

KL_BaseSpriteProp::KL_BaseSpriteProp() {
  // The default 100 percent at scale 0.01 is a speed factor of 1.
  sprite_speed.SetScale(0.01f, 0.0f);
  sprite_speed.Set(100);
}

// The members are listed by hand, so a new field must be added here too or a copy starts with its
// default. The per-frame flag changed is left out on purpose of this list: a copy starts with it
// false.
KL_BaseSpriteProp::KL_BaseSpriteProp(const KL_BaseSpriteProp& other)
    : StoredLevel(other),
      count(other.count),
      size(other.size),
      transparency(other.transparency),
      blend_mode(other.blend_mode),
      colour(other.colour),
      pulse_rate(other.pulse_rate),
      alpha_min(other.alpha_min),
      alpha_max(other.alpha_max),
      size_factor_min(other.size_factor_min),
      size_factor_max(other.size_factor_max),
      sprite_image(other.sprite_image),
      second_image(other.second_image),
      reserved_count(other.reserved_count),
      reserved_rate(other.reserved_rate),
      frame_count(other.frame_count),
      frame_rate(other.frame_rate),
      animated_strip(other.animated_strip),
      image_kind(other.image_kind),
      flip_v(other.flip_v),
      flip_u(other.flip_u),
      still(other.still),
      legacy_frames(other.legacy_frames),
      legacy_delays(other.legacy_delays),
      legacy_second_image(other.legacy_second_image),
      sprite_speed(other.sprite_speed) {}

void KL_BaseSpriteProp::GetPreview(PreviewInfo* out, int) const {
  *out = PreviewInfo{};
  out->images = &sprite_image;
  out->flag = image_kind.Get() != 0;
  // The share of the image's width one strip frame takes: 4 frames give 0.25. StripFrames is at
  // least 1, so the division holds for a stored count of 0.
  out->scale = 1.0f / static_cast<float>(StripFrames());
}

uint32_t KL_BaseSpriteProp::ApplyAlpha(uint32_t argb) const {
  const float alpha = static_cast<float>(argb >> 24) * TimeLineValue();
  return (static_cast<uint32_t>(TruncateToInt32(alpha)) & 0xFFu) << 24 | (argb & 0x00FFFFFFu);
}

void KL_BaseSpriteProp::DeclareResources(ResourceList& list) const {
  // The order matters to the sprite array, which takes the first loaded image as the sprite image
  // and the last as the second one. For kind 2 only the second image is declared.
  if (image_kind.Get() != 2)
    list.Image("", sprite_image, ImageUse::kAnimatedSet, image_kind.Get() == 1 ? ImageOrigin::kModuleFrames : ImageOrigin::kDocument);
  list.Image("", second_image);
}

void KL_BaseSpriteProp::EnsureImages(SpriteImageRegistrar& registrar) {
  // An existing link wins; the legacy data is then neither used nor cleared.
  if (!sprite_image.GetPath().empty()) return;
  sprite_image.Assign(registrar.AddAnimatedImage(legacy_frames, legacy_delays));
  if (legacy_second_image.Size() > 0) second_image.Assign(registrar.AddImage(legacy_second_image));
  legacy_frames.clear();
  legacy_delays.clear();
}

void KL_BaseSpriteProp::InitialiseSprite(SpriteParticle& sprite, float imageAspect) const {
  sprite.aux = {};
  sprite.velocity = {};
  sprite.position = {100, 100, 0};
  sprite.v_range[0] = sprite.u_range[0] = 0;
  sprite.v_range[1] = sprite.u_range[1] = 1;
  sprite.x_axis = {1, 0, 0};
  sprite.y_axis = {0, 1, 0};
  // A 400 x 100 strip of 4 frames has image aspect 0.25, and 4 x 0.25 = 1 makes each sprite square
  // like one frame.
  sprite.aspect = animated_strip ? static_cast<float>(StripFrames()) * imageAspect : imageAspect;
  sprite.size_factor = RandomUnit() * (size_factor_max - size_factor_min) + size_factor_min;
  // Comes last because the half extents are computed from the aspect and size factor set just
  // above.
  ApplySizeRule(sprite, size.Get());
}

void KL_BaseSpriteProp::ResetSpriteState(SpriteParticle& sprite) const {
  sprite.last_change = 0;
  sprite.wait = 0;
  sprite.edge = -1;
  sprite.reentering = 0;
  sprite.pause_end = 0;
  sprite.pause_clock = 0;
  sprite.waiting = false;
  sprite.alpha_factor = 1;
  sprite.pulse_rate = (CrtRand() % 2 == 0 ? 1.0f : -1.0f) * pulse_rate;
  // Packed after the reset so that the colour matches the alpha factor of 1.
  Pack(sprite);
}

bool KL_BaseSpriteProp::Pulse(SpriteParticle& sprite) const {
  sprite.alpha_factor += sprite.pulse_rate * time_step;
  // The factor stays below the minimum and the rate keeps its sign, so a caller that does nothing
  // on true sees it fall further. Pulse leaves the packed colour alone as well: a new factor shows
  // only after Pack.
  if (sprite.alpha_factor < alpha_min) return true;
  if (sprite.alpha_factor > alpha_max) {
    sprite.alpha_factor = alpha_max;
    sprite.pulse_rate = -sprite.pulse_rate;
  }
  return false;
}

void KL_BaseSpriteProp::ReadLegacyFrames(ReadContext& ctx, int32_t) { ReadFileDataList(ctx, &legacy_frames); }

void KL_BaseSpriteProp::ReadLegacyDelays(ReadContext& ctx, int32_t) {
  ReadList(ctx, 4, [&] {
    float delay = 0;
    ctx.archive->ReadFloat(&delay);
    legacy_delays.push_back(delay);
  });
}

}  // namespace zv
