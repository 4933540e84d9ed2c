/*
 * Feeds the cloud shader its images, colours, drift and perspective, then draws the covered area.
 * Placement and drawing are separate steps: OnPlaced stores where the covered rectangle lies in
 * the picture, and Render sends those stored fractions along with values computed on the spot. The
 * drift comes from the effect clock and the direction.
 */
#include "effects/core/cloud.h"

namespace zv {

void DirectionParams::TextureShift(float out[4]) const {
  // Read as a scale and a bias on the second axis, -1 and 1 turn v into 1 - v.
  const bool flipped = flip.Get() != 0;
  out[0] = 1.0f;
  out[1] = flipped ? -1.0f : 1.0f;
  out[2] = -texture_offset.Result();
  out[3] = flipped ? 1.0f : 0.0f;
}

void DirectionParams::SetParams(DrawTarget& target) const {
  // The horizon is at least 1: no division by zero.
  const float b = horizon.Result(), c = height.Result();
  // A stored horizon of 50 gives b = 2 and a stored height of 4 gives c = 1, so the three values
  // are 0.5, 1.5 and 1.
  target.SetFloat("PX_Transform", (b - 1.0f) / b);
  target.SetFloat("PY_TransformH", c / b + 1.0f);
  target.SetFloat("PY_TransformZ", c);
  float shift[4];
  TextureShift(shift);
  target.SetFloatArray("tex_shift", shift, 4);
}

KL_CloudFX::KL_CloudFX() {
  speed.SetScale(0.001f, 0.0f);
  scale.SetScale(0.008f, 0.0f);  // value 50: s = 0.4
}

void KL_CloudFX::DeclareResources(ResourceList& list) {
  KL_DirectionBased::DeclareResources(list);
  list.Image("Background", cloud_image);
}

void KL_CloudFX::OnPlaced() {
  const float pw = Placement().picture_width, ph = Placement().picture_height;
  // Without a published size the fractions of the last placement stay in force.
  if (pw <= 0 || ph <= 0) return;
  const Vec3 c0 = covered.corners[0].Get(), c2 = covered.corners[2].Get(), c3 = covered.corners[3].Get();
  // Corners 0, 2 and 3 are left-top, right-top and right-bottom. An area from x = 200 to 600 in a
  // picture 800 wide gives a width of 0.5 and a left of 0.25.
  mask_tex_shift_[0] = (c2.x - c0.x) / pw;
  mask_tex_shift_[1] = c0.x / pw;
  mask_tex_shift_[2] = (c3.y - c2.y) / ph;
  mask_tex_shift_[3] = c0.y / ph;
}

bool KL_CloudFX::GridTextureCorners(float uv[4][2]) const {
  static constexpr float kCorners[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  for (int i = 0; i < 4; ++i) {
    uv[i][0] = kCorners[i][0];
    uv[i][1] = kCorners[i][1];
  }
  return true;
}

void KL_CloudFX::Velocity(float out[2]) const {
  // Computed from the total time instead of summed per frame, so rounding errors do not build up.
  out[0] = -Direction().x * Time();
  out[1] = -Direction().y * Time();
}

void KL_CloudFX::Render(DrawTarget& target) {
  target.BindImage("Mask");
  target.BindImage("Background");  // the clouds, not the scene
  float s[2];
  FullScale(target.PictureWidth(), target.PictureHeight(), s);
  target.SetFloatArray("Scale", s, 2);
  target.SetFloat("Threshold", threshold.Result());
  target.SetFloat("Density", density.Result());
  float k1[3], k2[3];
  ColorOf(first_color.Get(), k1);
  ColorOf(second_color.Get(), k2);
  target.SetFloatArray("ColorK1", k1, 3);
  target.SetFloatArray("ColorK2", k2, 3);
  float velocity[2];
  Velocity(velocity);
  target.SetFloatArray("Velocity", velocity, 2);
  target.SetFloatArray("mask_tex_shift", mask_tex_shift_, 4);
  direction_params.SetParams(target);
  DrawCovered(target);
}

}  // namespace zv
