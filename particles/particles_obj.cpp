#include "particles/particles_obj.h"

#include "particles/core/air_brush.h"
#include "render/core/link_keys.h"
#include "render/engine_context.h"
#include "resources/doc_res_manager.h"

namespace zv {
namespace {

std::vector<const KL_FileLink3*> LinksOf(const ImageLinkList& images) {
  std::vector<const KL_FileLink3*> links;
  links.reserve(images.size());
  for (const auto& link : images) links.push_back(link.get());
  return links;
}

MRV_RenderObj* MakeParticlesObj(KL_ParticleGenerator* clone) {
  return new KL_ParticlesObj(std::unique_ptr<KL_ParticleGenerator>(clone));
}

}  // namespace

KL_ParticlesObj::KL_ParticlesObj(std::unique_ptr<KL_ParticleGenerator> generator)
    : KL_ABObj(std::move(generator)), generator_(static_cast<KL_ParticleGenerator*>(clone_.get())) {
  auto* textured = dynamic_cast<KL_TexParticleGenerator*>(generator_);
  if (textured) TakeResources(*textured);
  if (auto* custom = dynamic_cast<KL_CustomAirBrush*>(generator_)) {
    // A still sprite is one frame that never switches.
    std::vector<float> delays;
    float aspect = 1.0f;
    if (resources_.sprite && !resources_.sprite->textures.empty()) {
      delays = resources_.sprite->delays.empty() ? std::vector<float>{0.0f} : resources_.sprite->delays;
      aspect = resources_.sprite->aspect;
    }
    custom->PrepareSprite(&layers_, std::move(delays), aspect);
  } else {
    generator_->PrepareRuntime(&layers_);
  }
}

void KL_ParticlesObj::TakeResources(KL_TexParticleGenerator& textured) {
  KL_DocResManager* manager = Engine().resourceManager;
  if (!manager) return;
  const std::vector<const KL_FileLink3*> links = LinksOf(textured.images);
  resources_.textures =
      textured.texture_source != 0 ? manager->GetResourceTextureSets(links) : manager->GetTextureSets(links);
  resources_.effect = manager->GetEffect(textured.effect_file);
  if (auto* custom = dynamic_cast<KL_CustomAirBrush*>(&textured)) {
    resources_.sprite = &manager->GetTextureSet(custom->sprite_image);
  }
  // Every generator of this family draws through its off-screen target, sized as the back
  // buffer so that it holds the scene at screen resolution.
  resources_.target = manager->GetRenderTarget(KeyOf(textured.target_guid, textured.target_name, textured.target_flag));
  const D3DSURFACE_DESC back = GetBackBufferDesc();
  if (resources_.target && back.Width > 0 && back.Height > 0 &&
      (resources_.target->width() != back.Width || resources_.target->height() != back.Height ||
       !resources_.target->current()))
    resources_.target->Create(back.Width, back.Height);
}

void KL_ParticlesObj::Render(KL_ABRender& renderer) {
  DeviceGeneratorTarget target(renderer, resources_, layers_);
  generator_->Render(target, layers_);
}

void KL_ParticlesObj::AddCoveredRect(std::vector<CoveredRect>* list) const {
  std::vector<QuadRect> rects;
  layers_.AppendRects(&rects);
  for (const QuadRect& r : rects) list->push_back({r.x, r.y, r.x + r.width, r.y + r.height});
}

void InstallParticlesObjFactory() { SetParticlesObjFactory(MakeParticlesObj); }

}  // namespace zv
