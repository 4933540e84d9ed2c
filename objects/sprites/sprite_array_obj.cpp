/*
 * Chooses the run-time object for a sprite description and runs the plain sprite array.
 * Construction loads the declared images and takes the sprite image's frames from them, or from
 * the resource manager for image kind 2. Each frame hands the texture layout to the device-free
 * frame logic, whose texture clock then selects the texture that CurrentTexture returns to
 * drawing.
 */
#include "objects/sprites/sprite_array_obj.h"

#include "objects/sprites/fx_sprite_objs.h"
#include "render/ab_render.h"
#include "render/document_resources.h"
#include "render/engine_context.h"

namespace zv {
namespace {

LoadedResources LoadDeclared(const KL_BaseSpriteProp& d) {
  ResourceList declared;
  d.DeclareResources(declared);
  LoadedResources loaded;
  loaded.Load(declared, Engine().resourceManager);
  return loaded;
}

// The sprite image's frames: the engine-side frames of the link (image kind 2, inside
// larger textures), else the first declared image's set.
AnimatedTextureState SpriteFrames(const KL_BaseSpriteProp& d, const LoadedResources& loaded) {
  if (d.image_kind.Get() == 2) {
    DocumentResources* resources = Engine().resourceManager;
    if (!resources) return {};
    const AnimatedTextureState& engine = resources->GetEngineFrames(d.sprite_image);
    // The object keeps its own lists of textures and delays instead of a reference into the
    // manager's state.
    AnimatedTextureState copy;
    copy.imageWidth = engine.imageWidth;
    copy.imageHeight = engine.imageHeight;
    copy.textureWidth = engine.textureWidth;
    copy.textureHeight = engine.textureHeight;
    copy.uScale = engine.uScale;
    copy.vScale = engine.vScale;
    copy.aspect = engine.aspect;
    copy.textures = engine.textures;
    copy.delays = engine.delays;
    return copy;
  }
  // The front image is the sprite image here, since it is declared first for every kind but 2. An
  // image that did not load yields an empty state, and Render then draws nothing.
  if (loaded.images.empty() || !loaded.images.front().set) return {};
  return AnimatedTextureState::FromTextureSet(*loaded.images.front().set);
}

}  // namespace

MRV_RenderObj* MakeSpriteObj(std::unique_ptr<KL_BaseSpriteProp> clone) {
  if (auto* glow = dynamic_cast<KL_GlowEffectCtrl*>(clone.get())) {
    // Released only after the cast succeeded, so the clone has one owner at a time; after a failed
    // cast it stays with clone for the next test.
    clone.release();
    return new KL_GlowingObj(std::unique_ptr<KL_GlowEffectCtrl>(glow));
  }
  if (auto* fx = dynamic_cast<KL_BaseFXCtrl*>(clone.get())) {
    clone.release();
    return new KL_FXObj(std::unique_ptr<KL_BaseFXCtrl>(fx));
  }
  return new KL_SpriteArrayObj(std::move(clone));
}

// Each initialiser uses the one before it: the clone gives the description, that the resources,
// those the texture frames, and their aspect shapes the first sprites. The members must therefore
// be declared in this order.
KL_SpriteArrayObj::KL_SpriteArrayObj(std::unique_ptr<KL_BaseSpriteProp> clone)
    : KL_ABObj(std::move(clone)),
      description_(static_cast<KL_BaseSpriteProp*>(clone_.get())),
      resources_(LoadDeclared(*description_)),
      texture_(SpriteFrames(*description_, resources_)),
      frame_(*description_, quads_, texture_.aspect) {}

IDirect3DTexture9* KL_SpriteArrayObj::CurrentTexture() const {
  const uint32_t i = frame_.texture_clock().index;
  // The bounds check covers an image with no textures, where index 0 is already out of range.
  return i < texture_.textures.size() ? texture_.textures[i].Get() : nullptr;
}

IDirect3DTexture9* KL_SpriteArrayObj::GetSecondTexture() const {
  // The second image is declared last, hence the back of the list.
  return resources_.images.empty() ? nullptr : resources_.images.back().Current();
}

void KL_SpriteArrayObj::FrameMove(float time) {
  SpriteTextureLayout layout;
  // Only a pointer to the delays is passed; they live in this object, so it stays valid throughout
  // Move.
  layout.delays = &texture_.delays;
  layout.scaled = description_->image_kind.Get() == 2;
  layout.u_scale = texture_.uScale;
  layout.v_scale = texture_.vScale;
  frame_.Move(time, layout);
  // Read after Move, so the count matches the sprites as they stand this frame.
  quads_.geometry.drawCount = frame_.set().DrawCount();
}

void KL_SpriteArrayObj::Reset() {
  KL_ABObj::Reset();
  frame_.ResetSprites();
}

void KL_SpriteArrayObj::Render(KL_ABRender& renderer) {
  // Without a texture the quads would be drawn in their plain colour: nothing is drawn.
  if (!CurrentTexture()) return;
  renderer.DrawSpriteArray(*this);
}

}  // namespace zv
