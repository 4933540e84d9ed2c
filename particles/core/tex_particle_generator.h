// KL_TexParticleGenerator: the textured level every concrete generator derives from: the
// images of its layers, its effect, two colours, the blend mode of the composite and the
// key of its off-screen target.
#pragma once

#include "document/file_link.h"
#include "document/guid.h"
#include "particles/core/particle_generator.h"
#include "render/core/link_keys.h"

namespace zv {

// Technique of the composite of the off-screen target for a blend mode; null for a mode
// outside 0..3 (the last technique set stays).
const char* CompositeTechnique(int32_t blendMode);
// Whether that composite reads the scene behind ("Texture1" = the background).
inline bool CompositeReadsBackground(int32_t blendMode) { return blendMode == 1 || blendMode == 2; }

// A particle's quad scaled by its size, coloured by its opacity (layer `layer`).
void SetParticleQuad(QuadLayers& layers, size_t layer, uint32_t index, const GeneratorParticle& p,
                     float sizeScale, float alphaScale, const ColorAlphaParam& colour);
// Layer 0; the half-axes (size w, 0) and (0, size h) turned by the particle's angle.
void SetParticleQuadRotated(QuadLayers& layers, uint32_t index, const GeneratorParticle& p, float wScale,
                            float hScale, float alphaScale, const ColorAlphaParam& colour);

class KL_TexParticleGenerator : public StoredLevel<KL_TexParticleGenerator, KL_ParticleGenerator> {
 public:
  static constexpr char16_t kTag[] = u"KL_TexParticleGenerator";
  static constexpr int32_t kVersion = 3;
  static constexpr auto StoredFields() {
    using C = KL_TexParticleGenerator;
    using A = ColorAlphaParam;
    return Fields(Stored("images", &C::images), Stored("effect", &C::effect_file),
                  Stored("colour1", &C::colour1, &A::color), Stored("transparency1", &C::colour1, &A::transparency).Notified(),
                  Stored("colour2", &C::colour2, &A::color), Stored("transparency2", &C::colour2, &A::transparency).Notified(),
                  Stored("blend_mode", &C::blend_mode), Stored("int2", &C::int2).Since(2), Stored("int3", &C::int3).Since(2),
                  Stored("texture_source", &C::texture_source).Since(3));
  }

  KL_TexParticleGenerator();
  KL_TexParticleGenerator(const KL_TexParticleGenerator& other);

  void GetPreview(PreviewInfo* out, int reserved) const override;
  // Its effect, its images in layer order (images 0, 1, ...: from the module's frame lists
  // when the texture source asks) and, when it draws through one, its off-screen target.
  void DeclareResources(ResourceList& list) override;
  // The effect and the images alone, for the leaves that draw straight onto the scene and
  // hold no off-screen target.
  void DeclareEffectAndImages(ResourceList& list) const;
  bool NeedsBackground() const override { return CompositeReadsBackground(blend_mode.Get()); }

  // Layer 0 with one texture: into the off-screen target with "BlendMask", then composited;
  // over the scene (blend mode 0) straight onto it with "BlendMask"; without an effect,
  // straight onto the scene with the fixed-function stage.
  void RenderSingleLayer(DrawTarget& target, const QuadLayers& layers, TextureRef texture) const;
  // Layers 0 .. last with "JoinMask", then composited: over the scene (blend mode 0)
  // straight onto it, in the other modes through the off-screen target (RenderLayers and
  // Composite).
  void RenderLayersComposited(DrawTarget& target, const QuadLayers& layers, size_t last) const;
  // Blend mode 0 lays the particles over the scene. "Over" is associative and the target
  // starts transparent (its clear colour is taken back out by the composite), so drawing them
  // straight onto the scene with the target's own premultiplied blend leaves the same
  // pixels, without the target's pass and the composite over the whole picture.
  bool DrawsStraightOver() const { return blend_mode.Get() == 0; }
  // The leaves that keep the brightest of their cores and halos in the off-screen target
  // before laying both over the scene draw through it in every blend mode; the others only
  // outside blend mode 0, and over the scene hold none (a target the size of the screen).
  virtual bool DrawsThroughTargetInEveryMode() const { return false; }
  bool UsesTarget() const { return !DrawsStraightOver() || DrawsThroughTargetInEveryMode(); }
  // Layers 0 .. last into the off-screen target with "JoinMask", each with its own texture
  // (the caller composites). Nothing without an effect.
  void RenderLayers(DrawTarget& target, const QuadLayers& layers, size_t last) const;
  // The off-screen target over the picture by blend mode. Nothing without an effect.
  void Composite(DrawTarget& target) const;  // nothing for a mode outside 0 to 3

  ImageLinkList images;          // layer order
  KL_HLSLEffectFile effect_file;
  ColorAlphaParam colour1;
  ColorAlphaParam colour2;
  MediaParamT<int32_t> blend_mode;  // 0 common, 1 screen, 2 colour dodge, 3 sum
  MediaParamT<int32_t> int2;
  MediaParamT<int32_t> int3;
  int32_t texture_source = 0;    // nonzero: resource texture sets
  Guid target_guid;              // key of the off-screen target
  std::u16string target_name;
  bool target_flag = true;
};

}  // namespace zv
