/*
 * Draws animated flames over the covered area from a pattern image and a scrolling noise image.
 * DeclareResources notes the index of both images, TakeResourceFacts uses the indices to see
 * whether both were loaded, and Render draws nothing if either was not. Scroll offsets follow the
 * effect clock, while brightness and density follow the time line. SetNoiseParams is kept apart so
 * that a caller with its own geometry can reuse it with another world matrix.
 */
#include "effects/core/fire_fx.h"

#include "effects/core/brush_values.h"
#include "effects/core/move_waterfall.h"

namespace zv {
namespace {

// The smallest stretch a stored value gives (1 x 0.01): a stretch of 0 would make the
// pattern's u extent infinite.
constexpr float kSmallestStretch = 0.01f;

}  // namespace

KL_FireFX::KL_FireFX() : first_color(ColourRef(255, 255, 0)), second_color(ColourRef(255, 0, 0)) {
  effect_link = KL_HLSLEffectFile(kFireEffectNumber, kCommonResourceModule);
  pattern_image.Assign({kCommonResourceModule, kFirePatternImageNumber});
  noise_image.Assign({kCommonResourceModule, kFireNoiseImageNumber});
  speed.SetScale(0.02f, 0.0f);
  speed.Assign(50);
  speed.Recompute();
}

FireColours KL_FireFX::Colours() const {
  FireColours c{};
  float first[3], second[3];
  ColourToFloats(first_color.Get(), first);
  ColourToFloats(second_color.Get(), second);
  for (int i = 0; i < 3; ++i) {
    // Stored as a base and a difference, so k1 + x * k2 runs from the second colour at x = 0 to
    // the first at x = 1. The default red and yellow give (1, 0, 0) and (0, 1, 0); components of
    // k2 may be negative.
    c.k1[i] = second[i];
    c.k2[i] = first[i] - second[i];
  }
  return c;
}

FireStrength KL_FireFX::Strength(float v) const {
  // At v = 0 this is brightness 0 and density -1, at v = 1 the stored strengths. The defaults give
  // 0.3 and 0 at full value, and 0.075 and -0.5 at v = 0.5.
  return {v * v * brightness.Result(), v * (density.Result() + 1.0f) - 1.0f};
}

void KL_FireFX::GridTexCoords(float out[4][2]) const {
  const float stretch = pattern_stretch.Result();
  // A stored stretch of 200 means 2 and a u extent of 0.5; a stored 0 is raised to 0.01 and gives
  // 100.
  const float k = 1.0f / (stretch > kSmallestStretch ? stretch : kSmallestStretch);
  const float corners[4][2] = {{0, 0}, {0, 1}, {k, 0}, {k, 1}};
  for (int i = 0; i < 4; ++i) {
    out[i][0] = corners[i][0];
    out[i][1] = corners[i][1];
  }
}

void KL_FireFX::ScrollOffsets(float c11[2], float c12[2], float c13[2]) const {
  const float t = Time();
  // Only v scrolls. At t = 2 the offsets are 2.6, 4.2 and 4.6, so the three noise layers slide
  // past each other.
  c11[0] = c12[0] = c13[0] = 0.0f;
  c11[1] = 1.3f * t;
  c12[1] = 2.1f * t;
  c13[1] = 2.3f * t;
}

void KL_FireFX::DeclareResources(ResourceList& list) {
  KL_FX_Constructor::DeclareResources(list);
  // The indices must be kept: TakeResourceFacts has no other way to tell the two images apart.
  pattern_index_ = list.Image("Pattern", pattern_image);
  noise_index_ = list.Image("Noise", noise_image);
}

void KL_FireFX::TakeResourceFacts(const ResourceFacts& facts) {
  images_loaded_ = facts.Image(pattern_index_).frames > 0 && facts.Image(noise_index_).frames > 0;
}

void KL_FireFX::SetNoiseParams(DrawTarget& target, const Matrix& world) const {
  target.SetWorldViewProj("WorldViewProj", world);
  target.SetViewProj("ViewProj");
  target.BindImage("Noise");
  target.BindImage("Pattern");
  float c11[2], c12[2], c13[2];
  ScrollOffsets(c11, c12, c13);
  target.SetFloatArray("c11", c11, 2);
  target.SetFloatArray("c12", c12, 2);
  target.SetFloatArray("c13", c13, 2);
}

void KL_FireFX::Render(DrawTarget& target) {
  if (!images_loaded_) return;
  SetNoiseParams(target, Matrix::Identity());  // the grid lies in picture pixels
  const FireColours colours = Colours();
  target.SetFloatArray("ColorK1", colours.k1, 3);
  target.SetFloatArray("ColorK2", colours.k2, 3);
  float scale[2];
  target.GetOutputScale(scale);
  target.SetFloatArray("bg_scale_factor", scale, 2);
  // The grid's texture coordinates run over the pattern: the effect finds the mask at the
  // grid's picture pixels over the picture's size.
  const float size[2] = {target.PictureWidth() > 0 ? target.PictureWidth() : 1.0f,
                         target.PictureHeight() > 0 ? target.PictureHeight() : 1.0f};
  // A missing size is sent as 1, so dividing by it stays harmless.
  target.SetFloatArray("PictureSize", size, 2);
  target.BindImage("Mask");
  target.SetTexture("Background", TextureRef::Background());
  const FireStrength strength = Strength(TimeLineValue(*this));
  target.SetFloat("Brightness", strength.brightness);
  target.SetFloat("Density", strength.density);
  target.SetTechnique("Main");
  target.DrawGrid();
}

}  // namespace zv
