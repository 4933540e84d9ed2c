/*
 * Turns a declared list of effect, images and render target into live device resources and answers
 * lookups on them. Load fills everything in one pass and keeps the images in declared order, so an
 * index in a TextureRef means the same image afterwards. Facts reports what was found, while Find
 * and Resolve read the loaded entries by name or reference.
 */
#include "render/loaded_resources.h"

#include "render/document_resources.h"
#include "render/engine_context.h"

namespace zv {
namespace {

// Both parts have to be empty: a link with a stamp but no path is still looked up.
bool IsEmptyLink(const KL_FileLink3& link) { return link.GetPath().empty() && link.Stamp() == 0; }

}  // namespace

// A texture set takes precedence over the single texture. A set of 3 answers frames 0 to 2 and
// null from 3 on; a single texture answers frame 0 only.
IDirect3DTexture9* LoadedImage::Frame(size_t f) const {
  if (set) return f < set->textures.size() ? set->textures[f].Get() : nullptr;
  return f == 0 ? texture.Get() : nullptr;
}

// Can be called again: the old contents are dropped first, which makes pointers from an earlier
// Find invalid.
void LoadedResources::Load(const ResourceList& list, DocumentResources* resources) {
  effect.Reset();
  images.clear();
  target = nullptr;
  declaredTarget = list.hasTarget();
  if (resources && list.effect()) effect = resources->GetEffect(*list.effect());
  images.reserve(list.images().size());
  for (const DeclaredImage& declared : list.images()) {
    LoadedImage& image = images.emplace_back();
    image.parameter = declared.parameter;
    image.use = declared.use;
    // The entry stays, without a texture, so later images keep their indexes.
    if (!resources) continue;
    if (!declared.link) {
      image.texture = resources->GuidTexture(declared.guid);
    } else if (!IsEmptyLink(*declared.link)) {
      // Points at a set held by the resource manager, not at a copy.
      image.set = declared.origin == ImageOrigin::kModuleFrames ? &resources->GetResourceTextureSet(*declared.link)
                                                                : &resources->GetTextureSet(*declared.link);
    }
  }
  if (resources && list.hasTarget()) {
    // Sized as the back buffer, so that it holds the scene at screen resolution.
    target = resources->GetRenderTarget(list.target());
    const D3DSURFACE_DESC back = GetBackBufferDesc();
    if (target && back.Width > 0 && back.Height > 0 &&
        (target->width() != back.Width || target->height() != back.Height || !target->current()))
      target->Create(back.Width, back.Height);
  }
}

ResourceFacts LoadedResources::Facts() const {
  ResourceFacts facts;
  facts.effect = effect != nullptr;
  facts.images.reserve(images.size());
  for (const LoadedImage& image : images) {
    ImageFacts& f = facts.images.emplace_back();
    if (image.set) {
      f.frames = static_cast<uint32_t>(image.set->textures.size());
      f.delays = image.set->delays;
      f.aspect = image.set->aspect;
      f.width = image.set->width;
      f.height = image.set->height;
    } else if (image.texture) {
      f.frames = 1;
    }
  }
  return facts;
}

LoadedImage* LoadedResources::Find(std::string_view parameter) {
  for (LoadedImage& image : images)
    if (!parameter.empty() && image.parameter == parameter) return &image;
  return nullptr;
}

const LoadedImage* LoadedResources::Find(std::string_view parameter) const {
  return const_cast<LoadedResources*>(this)->Find(parameter);
}

IDirect3DTexture9* LoadedResources::Resolve(TextureRef texture) const {
  switch (texture.kind) {
    case TextureRef::kImage:
      return texture.index < images.size() ? images[texture.index].Current() : nullptr;
    case TextureRef::kFrame:
      return texture.index < images.size() ? images[texture.index].Frame(texture.frame) : nullptr;
    case TextureRef::kTarget:
      return target ? target->current() : nullptr;
    case TextureRef::kFlippedTarget:
      // Asks for the texture after the current one: with index 0 this is texture(1).
      return target && target->current() ? target->texture(target->index() + 1) : nullptr;
    case TextureRef::kBackground:
      // The background is not among the loaded resources, so there is nothing to return here.
      return nullptr;
  }
  return nullptr;
}

}  // namespace zv
