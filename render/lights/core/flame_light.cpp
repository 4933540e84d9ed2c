/*
 * Sets up the flame light's defaults, reads the parts of its stored record that need special
 * handling, and computes the geometry and effect values for a given picture size. LayOut places
 * both quads and derives the aspect, which Distortion takes to set the bump map's vertical tiling.
 */
#include "render/lights/core/flame_light.h"

#include <cmath>

#include "render/lights/core/nested_level.h"

namespace zv {

KL_FireFX KL_FlameLightRecord::DefaultFire() {
  KL_FireFX fire;
  fire.pattern_image.Assign({kLightResourceModule, kFlamePatternImage});
  fire.noise_image.Assign({kLightResourceModule, kFlameNoiseImage});
  return fire;
}

KL_FlameLightRecord::KL_FlameLightRecord() : fire(DefaultFire()) {
  bump_image.Assign({kLightResourceModule, kFlameBumpImage});
  distortion_effect = KL_HLSLEffectFile(kFlameDistortionEffect, kLightResourceModule);
  distortion_speed.SetScale(0.001f, 0.0f);
  distortion_speed.Assign(50);
  // Comes last so that it works from both the scale and the value set just before.
  distortion_speed.Recompute();
}

void KL_FlameLightRecord::ReadOldFireSpeed(ReadContext& ctx, int32_t) {
  fire.speed.Assign(ctx.UInt());
  fire.speed.Recompute();
}

void KL_FlameLightRecord::ReadOldLinks(ReadContext& ctx, int32_t) {
  for (int i = 0; i < 2; ++i) {
    // The links are read and dropped: skipping them would leave the reader at the wrong position
    // for whatever follows.
    KL_FileLink3 unused;
    ReadFileLink(ctx, &unused);
  }
}

void KL_FlameLightRecord::ReadFire(ReadContext& ctx, int32_t) { ReadNestedLevel(ctx, fire); }

namespace flame {

// The fire lists its corners row by row, the distortion column by column. The position tables in
// LayOut must keep the same orders, since only x and y are replaced there.
const QuadCorner kFireQuadStart[4] = {
    {0, 0, 0, 0, 0}, {800, 0, 0, 1, 0}, {0, 600, 0, 0, 0.95f}, {800, 600, 0, 1, 0.95f}};
const QuadCorner kDistortionQuadStart[4] = {
    {0, 600, 0, 0, 1}, {0, 0, 0, 0, 0}, {800, 600, 0, 1, 1}, {800, 0, 0, 1, 0}};

FlameLayout LayOut(uint32_t fireSink, float w, float h) {
  FlameLayout layout;
  const float corners[4][2] = {{0, h}, {0, 0}, {w, h}, {w, 0}};
  for (int i = 0; i < 4; ++i) {
    layout.distortion[i] = kDistortionQuadStart[i];
    layout.distortion[i].x = corners[i][0];
    layout.distortion[i].y = corners[i][1];
  }
  // A picture of 800 x 600 gives 0.75.
  layout.aspect = w > 0 && std::isfinite(w) && std::isfinite(h) ? h / w : 1.0f;
  // The lower edge sinks by fire sink x 0.005 of the height (picture y grows downwards).
  const float bottom = h * (1.0f + static_cast<float>(fireSink) * 0.005f);
  // The quad moves down without changing height. For a height of 600 and a sink of 20, bottom is
  // 660 and top is 660 - 390 = 270.
  const float top = bottom - 0.65f * h;
  const float edges[4][2] = {{0, top}, {w, top}, {0, bottom}, {w, bottom}};
  for (int i = 0; i < 4; ++i) {
    layout.fire[i] = kFireQuadStart[i];
    layout.fire[i].x = edges[i][0];
    layout.fire[i].y = edges[i][1];
  }
  return layout;
}

DistortionValues Distortion(const KL_FlameLightRecord& record, float aspect) {
  DistortionValues d;
  d.strength = record.strength.Result() * 0.05f;
  const float t = record.distortion_speed.time;
  // One clock drives both axes with opposite signs, so the bump map scrolls diagonally.
  d.offset[0] = t;
  d.offset[1] = -t;
  d.bumpScale[0] = record.bump_scale.Result();
  // Scaling by the aspect keeps the bump pattern's proportions on a picture that is not square.
  d.bumpScale[1] = record.bump_scale.Result() * aspect;
  return d;
}

}  // namespace flame
}  // namespace zv
