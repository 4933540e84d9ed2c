/*
 * Lays a tiled pattern over the picture and steps through its frames by their delays. Loaded frame
 * facts enter through SetFrames, Advance picks the current frame from the effect clock, and Render
 * turns both into shader values. DeclareResources has to run first, because the index it stores is
 * what later finds the image's facts and texture.
 */
#include "effects/core/pattern_brush.h"

#include <cmath>
#include <utility>

#include "effects/core/move_waterfall.h"
#include "render/core/matrix.h"

namespace zv {
namespace {

// The smallest tile a stored value gives (1 x 0.01): a scale of 0 would divide by zero.
constexpr float kSmallestPatternScale = 0.01f;

}  // namespace

KL_PatternBrush::KL_PatternBrush() {
  effect_link = KL_HLSLEffectFile(kPatternBrushEffectNumber, kCommonResourceModule);
  speed.SetScale(0.02f, 0.0f);
  speed.Assign(50);
  speed.Recompute();
  timing.time_mode.Assign(1);
}

void KL_PatternBrush::DeclareResources(ResourceList& list) {
  KL_FX_Constructor::DeclareResources(list);
  pattern_index_ = list.Image("Pattern", pattern_image, ImageUse::kAnimatedSet,
                              PatternFromModule() ? ImageOrigin::kModuleFrames : ImageOrigin::kDocument);
}

void KL_PatternBrush::SetFrames(ImageFacts frames) {
  frames_ = std::move(frames);
  frame_index_ = 0;
}

void KL_PatternBrush::Advance(float t) {
  KL_FX_Constructor::Advance(t);
  const float now = Time();
  // A clock that jumped back would leave the frame start in the future and hold the frame until
  // time caught up, so the wait starts again from now.
  if (now - frame_start_ < 0) frame_start_ = now;
  const size_t n = frames_.delays.size();
  if (n == 0) return;
  if (frame_index_ >= n) frame_index_ = 0;
  // At most one frame passes per call and the overshoot is dropped: with a delay of 0.1 and 0.35
  // elapsed, one step is taken, not three.
  if (frames_.delays[frame_index_] < now - frame_start_) {
    frame_start_ = now;
    frame_index_ = static_cast<uint32_t>((frame_index_ + 1) % n);
  }
}

void KL_PatternBrush::MixColour(float out[4]) const {
  out[0] = out[1] = out[2] = out[3] = 1.0f;
  if (timing.time_mode.Get() == 1) out[3] = TimeLineValue(*this);
}

void KL_PatternBrush::CoordTransform(float W, float H, float out[4]) const {
  const float a = pattern_scale.Result() > kSmallestPatternScale ? pattern_scale.Result() : kSmallestPatternScale;
  const float w = static_cast<float>(frames_.width), h = static_cast<float>(frames_.height);
  // Tiles across the picture: W = 1920, w = 96 and a = 0.5 give 40. An empty image gives 0 instead
  // of a division by zero.
  float sx = w > 0 ? W / (w * a) : 0.0f;
  float sy = h > 0 ? H / (h * a) : 0.0f;
  if (mirror_horizontal.Get() != 0) sx = -sx;
  if (mirror_vertical.Get() != 0) sy = -sy;
  // This order multiplies the rows of the rotation by sx and sy; swapped, it would multiply the
  // columns, which differs once the two are unequal.
  const Matrix m = Matrix::Scaling(sx, sy, 1) * Matrix::RotationZ(static_cast<float>(rotation.Get()) * kPi / 180.0f);
  out[0] = m.m[0][0];
  out[1] = m.m[0][1];
  out[2] = m.m[1][0];
  out[3] = m.m[1][1];
}

void KL_PatternBrush::Render(DrawTarget& target) {
  float mix[4];
  MixColour(mix);
  target.SetFloatArray("mix_color", mix, 4);
  if (frames_.height == 0 || frames_.width == 0) return;  // no pattern: nothing to lay
  // A set with fewer textures than delays shows the frames it has.
  if (frames_.frames > 0) target.SetTexture("Pattern", TextureRef::Frame(pattern_index_, frame_index_ % frames_.frames));
  const float scale[2] = {static_cast<float>(frames_.width) / static_cast<float>(frames_.height), 1.0f};
  target.SetFloatArray("scale", scale, 2);
  const float offset[2] = {offset_x.Result(), offset_y.Result()};
  target.SetFloatArray("offset", offset, 2);
  float m[4];
  CoordTransform(target.PictureWidth(), target.PictureHeight(), m);
  target.SetFloatArray("coord_transf", m, 4);
  RenderFull(target);
}

}  // namespace zv
