// LoadedResources: what a run-time object took from the current document's resources for
// the list its description declared (render/core/declared_resources.h): the compiled
// effect, each declared image (its texture set, or a texture kept under a GUID) under its
// parameter name, and the off-screen target made the size of the back buffer. Loaded once
// when the object is built; everything it points to lives as long as the document.
#pragma once

#include <d3d9.h>
#include <d3dx9effect.h>

#include <string_view>
#include <vector>

#include "render/core/declared_resources.h"
#include "render/core/draw_target.h"
#include "render/d3d_helpers.h"
#include "render/render_target_pair.h"
#include "render/texture_set.h"

namespace zv {

class DocumentResources;

struct LoadedImage {
  std::string_view parameter;
  ImageUse use = ImageUse::kCurrentFrame;
  TextureSet* set = nullptr;           // an image of a link
  ComPtr<IDirect3DTexture9> texture;   // a texture kept under a GUID, or one handed in

  // The current frame; null when nothing loaded.
  IDirect3DTexture9* Current() const { return texture ? texture.Get() : set ? set->Current() : nullptr; }
  // Frame f of an animated set; null past its end.
  IDirect3DTexture9* Frame(size_t f) const;
};

struct LoadedResources {
  ComPtr<ID3DXEffect> effect;
  std::vector<LoadedImage> images;  // declaration order
  RenderTargetPair* target = nullptr;
  bool declaredTarget = false;

  // Loads what `list` declares from `resources`; without resources (tests, previews) the
  // images are named and empty. An image of an empty link (no path, stamp 0) loads nothing.
  void Load(const ResourceList& list, DocumentResources* resources);
  // What the description is told about the images it declared.
  ResourceFacts Facts() const;
  // The first image declared for the parameter; null when none is.
  LoadedImage* Find(std::string_view parameter);
  const LoadedImage* Find(std::string_view parameter) const;
  // The texture a TextureRef names (not the background, which the renderer has).
  IDirect3DTexture9* Resolve(TextureRef texture) const;
  bool TargetReady() const { return target && target->current(); }
};

}  // namespace zv
