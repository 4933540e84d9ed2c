// KL_StaticGenerator: the generators placed at one point of the picture (animated font,
// radial rays, origin generators, single rectangles). KL_AnimatedFont: a line of text as a
// row of glyph pictures, one quad of the glyph's pixel size at each emitter, the whole row
// scaled about the position.
#pragma once

#include <map>
#include <vector>

#include "particles/core/tex_particle_generator.h"
#include "particles/core/generator_textures.h"

namespace zv {

class KL_StaticGenerator : public StoredLevel<KL_StaticGenerator, KL_TexParticleGenerator> {
 public:
  static constexpr char16_t kTag[] = u"KL_StaticGenerator";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() { return Fields(Stored("position", &KL_StaticGenerator::position)); }

  KL_StaticGenerator() = default;
  KL_StaticGenerator(const KL_StaticGenerator&) = default;

  MediaParamT<Vec3> position;  // picture pixels
};

class KL_AnimatedFont : public StoredLevel<KL_AnimatedFont, KL_StaticGenerator> {
 public:
  static constexpr char16_t kTag[] = u"KL_AnimatedFont";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() {
    using C = KL_AnimatedFont;
    return Fields(Stored("text", &C::text), Stored("animation_speed", &C::animation_speed),
                  Stored("scale", &C::scale).Notified(), Stored("font_value1", &C::font_value1),
                  Stored("font_value2", &C::font_value2), Stored("font_value3", &C::font_value3),
                  Stored("font_flag", &C::font_flag), Custom("glyph_files", &C::ReadGlyphFiles, &C::WriteGlyphFiles),
                  Stored("glyph_images", &C::glyph_images));
  }

  KL_AnimatedFont();
  KL_AnimatedFont(const KL_AnimatedFont& other);

  // The glyph images, after the textured level's images: each a module's frames.
  void DeclareResources(ResourceList& list) override;
  // The glyphs' frames and sizes, as loaded (before PrepareRuntime).
  void TakeResourceFacts(const ResourceFacts& facts) override;
  // The glyphs as a test gives them.
  void SetGlyphSets(std::vector<ImageFacts> sets);
  // One layer with a quad per glyph that has an emitter, scaled about the position.
  void PrepareRuntime(QuadLayers* layers) override;
  // The animation clock and every glyph's frame; no processes run.
  void Update(float t, QuadLayers* layers) override;
  // Each placed glyph's quad with its own current frame on texture stage 0, one call each.
  void Render(DrawTarget& target, const QuadLayers& layers) override;

  // Quads of the glyphs that have an emitter to stand at (a glyph beyond the emitters has
  // no quad, and none is drawn for it).
  void FillGlyphQuads(QuadLayers* layers);
  // The row scaled about the position: the placed quad follows the reference quad.
  void ApplyScale();
  Vec3 Scaled(Vec3 v) const;

  size_t GlyphCount() const { return glyph_sets_.size(); }
  uint32_t GlyphFrame(size_t glyph) const { return glyph < clocks_.size() ? clocks_[glyph].frame : 0; }
  uint32_t PlacedGlyphs() const { return placed_glyphs_; }

  MediaParamT<mrv_string> text;
  MediaSpeedParam animation_speed;
  UINTSclaleTo<float> scale{0, 0.01f};
  MediaParamT<uint32_t> font_value1, font_value2, font_value3;
  MediaParamT<int32_t> font_flag;
  std::map<uint16_t, KL_FileLink3> glyph_files;  // per character, authoring side
  ImageLinkList glyph_images;                    // one resource texture set per glyph, row order
  MediaQuad placed_quad;                         // the row after scaling
  MediaQuad reference_quad;                      // the row before scaling

 private:
  // int32 count, then per entry the character (int16), the path and the stamp.
  void ReadGlyphFiles(ReadContext& ctx, int32_t version);
  void WriteGlyphFiles(WriteContext& ctx) const;

  size_t first_glyph_ = 0;  // the declared index of the first glyph image
  std::vector<ImageFacts> glyph_sets_;
  std::vector<FrameClock> clocks_;
  uint32_t placed_glyphs_ = 0;
};

}  // namespace zv
