/*
 * Ties a particle system's clone to the device resources of its looks. LoadLook fills one
 * LookResources per look, and Render gives the clone a fresh ParticleDeviceTarget that finds those
 * resources again through ResourcesOf. The match is by the look's address, so a loaded look must
 * stay where it is in memory.
 */
#include "particles/systems/particle_system_mech.h"

#include "particles/systems/particle_device_target.h"
#include "render/engine_context.h"
#include "render/picture_view.h"
#include "render/document_resources.h"

namespace zv {

MRV_RenderObj* MakeParticleSystemMech(std::unique_ptr<MRV_ParticleSystemCtrl> clone) {
  return new MRV_ParticleSystemMech(std::move(clone));
}

namespace {

// The glow's blur targets are the size of the picture on the screen.
void SizeGlow(MRV_BlurSurface& glow) {
  // Without a view the size is 0 x 0 and no targets are made; BeginGlow tries again later.
  const PictureView* view = Engine().pictureView;
  const uint32_t w = view ? static_cast<uint32_t>(view->math().rectWidth) : 0;
  const uint32_t h = view ? static_cast<uint32_t>(view->math().rectHeight) : 0;
  glow.SetBaseSize(w, h);
  if (w != 0 && h != 0) glow.Recreate();
}

}  // namespace

IDirect3DTexture9* LookResources::Frame(size_t i) const {
  if (!look || i >= sets.size() || i >= look->sprites.size() || !sets[i]) return nullptr;
  const std::vector<ComPtr<IDirect3DTexture9>>& textures = sets[i]->textures;
  if (textures.empty()) return nullptr;
  const uint32_t frame = look->sprites[i].clock.frame;
  // A frame number past the end falls back to the first texture: with 4 textures, frame 4 shows
  // texture 0.
  return textures[frame < textures.size() ? frame : 0].Get();
}

MRV_ParticleSystemMech::MRV_ParticleSystemMech(std::unique_ptr<MRV_ParticleSystemCtrl> clone)
    : KL_ABObj(std::move(clone)), system_(static_cast<MRV_ParticleSystemCtrl*>(clone_.get())) {
  // Attached in the body, when parts_ and looks_ are already built and Parts and LoadLook can be
  // called.
  system_->AttachMech(this);
  system_->Reset();
}

LookResources* MRV_ParticleSystemMech::ResourcesOf(const ParticleProps& look) const {
  for (const auto& r : looks_)
    if (r->look == &look) return r.get();
  return nullptr;
}

void MRV_ParticleSystemMech::LoadLook(ParticleProps& look) {
  // A look loaded again (the system attached once more) starts over.
  std::erase_if(looks_, [&](const std::unique_ptr<LookResources>& r) { return r->look == &look; });
  auto r = std::make_unique<LookResources>();
  r->look = &look;
  look.sprites.clear();
  if (DocumentResources* manager = Engine().resourceManager) {
    r->effect = manager->GetEffect(look.effect);
    for (const auto& link : look.images) {
      TextureSet& set = manager->GetTextureSet(*link);
      // sets and sprites grow together, so one index means the same image in both, as Frame
      // expects.
      r->sets.push_back(&set);
      SpriteFrames s;
      s.width = set.width;
      s.height = set.height;
      s.aspect = set.aspect;
      s.delays = set.delays;
      s.texture_count = set.textures.size();
      look.sprites.push_back(std::move(s));
    }
    r->blurEffect = manager->GetEffect(KL_FileLink3(202, u"common_res.dll"));
  }
  // The base size is still 0 here, so the quality set by this call makes no targets; SizeGlow then
  // makes them once.
  r->glow.FollowQuality(look.blur_quality);
  r->glow.SetEffect(r->blurEffect.Get());
  SizeGlow(r->glow);
  // Held by pointer, so the address given out by ResourcesOf survives growth of the list.
  looks_.push_back(std::move(r));
}

void MRV_ParticleSystemMech::Render(KL_ABRender& renderer) {
  ParticleDeviceTarget target(renderer, *this);
  system_->Render(target);
}

}  // namespace zv
