/*
 * Builds particle quads and draws a textured generator's layers by one of three routes. Without an
 * effect, RenderSingleLayer uses the fixed-function stage and the other render methods draw
 * nothing. With one, blend mode 0 draws the layers straight onto the scene, while modes 1 to 3
 * collect them in the off-screen target, which Composite then lays over the picture with that
 * mode's technique. DeclareResources asks for the target only when UsesTarget says so, and that
 * answer has to agree with the route taken at drawing.
 */
#include "particles/core/tex_particle_generator.h"

#include <cmath>

#include "document/guid.h"

namespace zv {
namespace {

void CopyColour(ColorAlphaParam& to, const ColorAlphaParam& from) {
  to.color.Assign(from.color.Get());
  to.transparency = from.transparency;
}

}  // namespace

const char* CompositeTechnique(int32_t blendMode) {
  switch (blendMode) {
    case 0: return "CommonTex";
    case 1: return "Blend_ScreenTex";
    case 2: return "Blend_ColorDodgeTex";
    case 3: return "Blend_SumTex";
    default: return nullptr;
  }
}

void SetParticleQuad(QuadLayers& layers, size_t layer, uint32_t index, const GeneratorParticle& p,
                     float sizeScale, float alphaScale, const ColorAlphaParam& colour) {
  const float side = p.channels[kChSize] * sizeScale;
  Quad q = MakeQuad(p.position.x, p.position.y, p.position.z, side, side);
  SetQuadColor(q, PackColor(colour, p.channels[kChOpacity] * alphaScale));
  layers.SetQuad(layer, index, q);
}

void SetParticleQuadRotated(QuadLayers& layers, uint32_t index, const GeneratorParticle& p, float wScale,
                            float hScale, float alphaScale, const ColorAlphaParam& colour) {
  // (x, y) turned about z as D3DXMatrixRotationZ turns a row vector.
  const float c = std::cos(p.channels[kChAngle]), s = std::sin(p.channels[kChAngle]);
  const float w = p.channels[kChSize] * wScale, h = p.channels[kChSize] * hScale;
  // At a quarter turn with w 2 and h 1, right is (0, 2, 0) and up is (-1, 0, 0): both half-axes
  // turn together, so the quad keeps its shape.
  const Vec3 right{w * c, w * s, 0};
  const Vec3 up{-h * s, h * c, 0};
  Quad q = MakeAxisQuad(p.position, right, up, 1.0f);
  SetQuadColor(q, PackColor(colour, p.channels[kChOpacity] * alphaScale));
  layers.SetQuad(0, index, q);
}

void KL_TexParticleGenerator::RenderSingleLayer(DrawTarget& target, const QuadLayers& layers,
                                                TextureRef texture) const {
  const uint32_t count = layers.QuadCount(0);
  // Tested before the blend mode, so without an effect the layer is drawn even when the mode is
  // unknown.
  if (!target.HasEffect()) {
    target.SetStageTexture(texture);
    target.DrawLayer(0, false, 0, count);
    return;
  }
  if (!CompositeTechnique(blend_mode.Get())) return;  // nothing would be laid over the scene
  target.SetTechnique("BlendMask");
  if (DrawsStraightOver()) {
    target.SetTexture("Texture1", texture);
    target.DrawLayer(0, true, 0, count);
    return;
  }
  // Cleared to transparent black, so pixels no particle touches stay empty. The pass is ended
  // before Composite, which reads the target as a texture.
  target.BeginTarget(0x00000000u);
  target.SetTexture("Texture1", texture);
  target.DrawLayer(0, true, 0, count);
  target.EndTarget();
  Composite(target);
}

void KL_TexParticleGenerator::RenderLayersComposited(DrawTarget& target, const QuadLayers& layers,
                                                     size_t last) const {
  // Tested before any pass begins, so an unknown mode does not fill a target that Composite would
  // then refuse to lay down.
  if (!target.HasEffect() || !CompositeTechnique(blend_mode.Get())) return;
  if (!DrawsStraightOver()) {
    RenderLayers(target, layers, last);
    Composite(target);
    return;
  }
  target.SetTechnique("JoinMask");
  // The bound is inclusive: last 2 draws layers 0, 1 and 2. Layer i takes image i, so the images
  // must be declared in layer order.
  for (size_t i = 0; i <= last; ++i) {
    target.SetTexture("Texture1", TextureRef::Image(i));
    target.DrawLayer(i, true, 0, layers.QuadCount(i));
  }
}

void KL_TexParticleGenerator::RenderLayers(DrawTarget& target, const QuadLayers& layers,
                                           size_t last) const {
  if (!target.HasEffect()) return;
  target.SetTechnique("JoinMask");
  target.BeginTarget(0x00FFFFFFu);  // white, alpha 0
  for (size_t i = 0; i <= last; ++i) {
    target.SetTexture("Texture1", TextureRef::Image(i));
    target.DrawLayer(i, true, 0, layers.QuadCount(i));
  }
  target.EndTarget();
}

void KL_TexParticleGenerator::Composite(DrawTarget& target) const {
  if (!target.HasEffect()) return;
  const int32_t mode = blend_mode.Get();
  // An unknown mode has no composite: laid over the picture with the technique of the pass
  // before, the target would cover the whole scene.
  const char* technique = CompositeTechnique(mode);
  if (!technique) return;
  target.SetTechnique(technique);
  // In modes 1 and 2 the background takes Texture1 and the target moves to Texture2; in modes 0
  // and 3 the target itself is Texture1.
  if (CompositeReadsBackground(mode)) {
    target.SetTexture("Texture1", TextureRef::Background());
    target.SetTexture("Texture2", TextureRef::Target());
  } else {
    target.SetTexture("Texture1", TextureRef::Target());
  }
  target.DrawPictureQuad();
}

KL_TexParticleGenerator::KL_TexParticleGenerator() : target_guid(NewGuid()) {}

// The copy keeps the source's target_guid instead of making a new one, so with the same name and
// flag both are declared with the same target key.
KL_TexParticleGenerator::KL_TexParticleGenerator(const KL_TexParticleGenerator& other)
    : StoredLevel(other), effect_file(other.effect_file), blend_mode(other.blend_mode),
      int2(other.int2), int3(other.int3), texture_source(other.texture_source),
      target_guid(other.target_guid), target_name(other.target_name), target_flag(other.target_flag) {
  for (const auto& link : other.images) images.push_back(std::make_unique<KL_ImageFileLink>(*link));
  CopyColour(colour1, other.colour1);
  CopyColour(colour2, other.colour2);
}

void KL_TexParticleGenerator::DeclareResources(ResourceList& list) {
  DeclareEffectAndImages(list);
  if (UsesTarget()) list.Target(KeyOf(target_guid, target_name, target_flag));
}

void KL_TexParticleGenerator::DeclareEffectAndImages(ResourceList& list) const {
  list.Effect(effect_file);
  const ImageOrigin origin = texture_source != 0 ? ImageOrigin::kModuleFrames : ImageOrigin::kDocument;
  for (const auto& link : images) list.Image("", *link, ImageUse::kCurrentFrame, origin);
}

void KL_TexParticleGenerator::GetPreview(PreviewInfo* out, int) const {
  *out = PreviewInfo{};
  // Points at this generator's own list, so the preview must not be used after the generator is
  // gone.
  out->images = images.empty() ? nullptr : &images;
  out->scale = 1.0f;
}

}  // namespace zv
