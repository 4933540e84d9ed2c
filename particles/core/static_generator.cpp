/*
 * Places a row of glyph pictures at the emitters' positions and plays each glyph's frames. The
 * calls have a fixed order: DeclareResources records where the glyph images start in the list,
 * TakeResourceFacts turns the loaded facts into glyph sets with one clock each, and PrepareRuntime
 * sizes and places the quads from those sets. After that Update moves the clocks and Render reads
 * them. Glyph i, clock i and quad i belong together throughout, so all three must keep the same
 * order.
 */
#include "particles/core/static_generator.h"

#include <algorithm>

#include "document/io_item.h"

namespace zv {

KL_AnimatedFont::KL_AnimatedFont() {
  animation_speed.Assign(0);
  animation_speed.SetScale(0.01f, 0.0f);
}

KL_AnimatedFont::KL_AnimatedFont(const KL_AnimatedFont& other)
    : StoredLevel(other), text(other.text), animation_speed(other.animation_speed), scale(other.scale),
      font_value1(other.font_value1), font_value2(other.font_value2), font_value3(other.font_value3),
      font_flag(other.font_flag), glyph_files(other.glyph_files), placed_quad(other.placed_quad),
      reference_quad(other.reference_quad), glyph_sets_(other.glyph_sets_), clocks_(other.clocks_),
      placed_glyphs_(other.placed_glyphs_) {
  // The links are held by unique pointer, so each one is copied into a new object that belongs to
  // this font alone.
  for (const auto& link : other.glyph_images) glyph_images.push_back(std::make_unique<KL_ImageFileLink>(*link));
}

void KL_AnimatedFont::DeclareResources(ResourceList& list) {
  // The glyphs go straight onto the scene: no off-screen target.
  DeclareEffectAndImages(list);
  // Must be taken after the base images are added and before the glyphs are: if the list then
  // holds two images, the first glyph is number 2.
  first_glyph_ = list.images().size();
  for (const auto& link : glyph_images) list.Image("", *link, ImageUse::kAnimatedSet, ImageOrigin::kModuleFrames);
}

void KL_AnimatedFont::TakeResourceFacts(const ResourceFacts& facts) {
  std::vector<ImageFacts> sets;
  sets.reserve(glyph_images.size());
  for (size_t i = 0; i < glyph_images.size(); ++i) sets.push_back(facts.Image(first_glyph_ + i));
  SetGlyphSets(std::move(sets));
}

void KL_AnimatedFont::SetGlyphSets(std::vector<ImageFacts> sets) {
  glyph_sets_ = std::move(sets);
  // One fresh clock per set keeps both vectors the same length, which Update and Render rely on
  // when they index them together.
  clocks_.assign(glyph_sets_.size(), FrameClock{});
}

void KL_AnimatedFont::PrepareRuntime(QuadLayers* layers) {
  if (layers) layers->SetLayerCount(1);
  FillGlyphQuads(layers);
  ApplyScale();
}

void KL_AnimatedFont::Render(DrawTarget& target, const QuadLayers& layers) {
  // One quad per call, each with its own glyph's frame; only the glyphs placed.
  const uint32_t placed = std::min(placed_glyphs_, layers.QuadCount(0));
  for (uint32_t i = 0; i < placed; ++i) {
    if (glyph_sets_[i].frames == 0) continue;
    target.SetStageTexture(TextureRef::Frame(first_glyph_ + i, clocks_[i].frame));
    target.DrawLayer(0, target.HasEffect(), i, 1);
  }
}

void KL_AnimatedFont::Update(float t, QuadLayers*) {
  animation_speed.Advance(t);
  for (size_t i = 0; i < glyph_sets_.size(); ++i) AdvanceFrames(clocks_[i], glyph_sets_[i], animation_speed.time);
}

Vec3 KL_AnimatedFont::Scaled(Vec3 v) const {
  // translation(-p) x scaling(s) x translation(p): the position stays where it is.
  const Vec3 p = position.Get();
  // With p.x 100, v.x 120 and a scale result of 0.5, x becomes 110.
  return p + (v - p) * scale.Result();
}

void KL_AnimatedFont::FillGlyphQuads(QuadLayers* layers) {
  placed_glyphs_ = 0;
  if (!layers) return;
  const auto glyphs = static_cast<uint32_t>(glyph_sets_.size());
  const auto places = static_cast<uint32_t>(emitters.size());
  const uint32_t n = glyphs < places ? glyphs : places;
  layers->SetQuadCount(0, n);
  // A failed lock leaves placed_glyphs_ at zero, so Render does not draw quads that were never
  // filled.
  if (n == 0 || !layers->LockLayer(0)) return;
  uint32_t k = 0;
  for (const GeneratorParticle& emitter : emitters) {
    if (k == n) break;
    const Vec3 at = emitter.position;
    Quad q = MakeCornerQuad(at.x, at.y, at.z, static_cast<float>(glyph_sets_[k].width),
                            static_cast<float>(glyph_sets_[k].height));
    // The row's scale is applied to the vertices themselves: the same pixels as a world
    // matrix, and the covered rectangles are those of the glyphs as drawn.
    for (QuadVertex& v : q) {
      const Vec3 s = Scaled({v.x, v.y, v.z});
      v.x = s.x;
      v.y = s.y;
      v.z = s.z;
    }
    layers->SetQuad(0, k, q);
    ++k;
  }
  layers->UnlockLayer(0);
  placed_glyphs_ = n;
}

void KL_AnimatedFont::ApplyScale() {
  // Starts from the reference corners each time, so repeated calls do not compound the scale.
  for (int i = 0; i < 4; ++i) placed_quad.corners[i].Assign(Scaled(reference_quad.corners[i].Get()));
}

void KL_AnimatedFont::ReadGlyphFiles(ReadContext& ctx, int32_t) {
  glyph_files.clear();
  ReadList(ctx, 2 + kMinWStringBytes + 8, [&] {
    int16_t code = 0;
    ctx.archive->ReadShort(&code);
    KL_FileLink3 link;
    ReadFileLink(ctx, &link);
    // The cast restores codes above 32767: -223 as read becomes 65313. A repeated code replaces
    // the earlier link.
    glyph_files[static_cast<uint16_t>(code)] = link;
  });
}

void KL_AnimatedFont::WriteGlyphFiles(WriteContext& ctx) const {
  ctx.archive->WriteInt(static_cast<int32_t>(glyph_files.size()));
  for (const auto& [code, link] : glyph_files) {
    ctx.archive->WriteShort(static_cast<int16_t>(code));
    WriteFileLink(ctx, link);
  }
}

}  // namespace zv
