/*
 * Works out the numbers for drawing a glass ball over a picture: rows of its bump, mask and
 * gradient textures, its place in the view, the matrices of a pass and its turning over time.
 * FitBall comes first, ScaleBall needs its result, and PlaceBall reads both from its input
 * together with an offset and a phase. MaskPassTexture then adapts a finished texture matrix. The
 * functions keep no state of their own except for the one clock behind SharedTurnClock, which
 * AdvanceTurn changes when it is handed that clock.
 */
#include "render/lights/core/glass_ball_light.h"

#include <cmath>

namespace zv {

KL_GlassBallLightRecord::KL_GlassBallLightRecord() {
  overlay1_image.Assign({kLightResourceModule, kGlassBallOverlay1Image});
  overlay2_image.Assign({kLightResourceModule, kGlassBallOverlay2Image});
  stand_image.Assign({kLightResourceModule, kGlassBallStandImage});
  background_image.Assign({kLightResourceModule, kGlassBallBackgroundImage});
}

// Records below version 2 hold the turn speed on another scale: a stored 0 becomes 33 and 50
// becomes 66. The doubling is done in 64 bits, so a large stored value cannot overflow before the
// division.
void KL_GlassBallLightRecord::ConvertOlder(ReadContext&, int32_t version) {
  if (version >= 2) return;
  const uint64_t v = turn_speed.Get();
  turn_speed.Set(static_cast<uint32_t>(2 * v / 3 + 33));
}

namespace glass_ball {
namespace {

constexpr float kSlopeScale = 16297.4658f;  // atan's range of ±pi/2 onto ±25600
constexpr int kMaskRadiusSquared = 258064;   // 508²
constexpr float kDesignHalf = 250.0f;        // the ball offset's design area is 500 units
constexpr float kFieldOfView = kPi / 4;
constexpr float kNear = 1, kFar = 3000;

int16_t Slope(float from, float to) { return static_cast<int16_t>(std::atan(from - to) * kSlopeScale); }

uint32_t Channel(uint32_t colour, int shift) { return (colour >> shift) & 0xFFu; }

// NaN fails the comparisons and infinity the finite test, so callers may divide by either side
// after this check.
bool HasSize(float w, float h) { return w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h); }

// The width / height the background pass projects with: the background image's when one is
// shown, else the picture's; a side without size gives the view's own aspect.
float BackgroundAspect(const BallPlacementInput& in) {
  const bool image = in.imageAspect;
  const float w = image ? in.backgroundWidth : in.pictureWidth;
  const float h = image ? in.backgroundHeight : in.pictureHeight;
  if (HasSize(w, h)) return w / h;
  return HasSize(in.rectWidth, in.rectHeight) ? in.rectWidth / in.rectHeight : 1.0f;
}

}  // namespace

const BallCorner kBallQuad[4] = {
    {-256, -256, 0, 0, 1}, {-256, 256, 0, 0, 0}, {256, -256, 0, 1, 1}, {256, 256, 0, 1, 0}};
const BallCorner kStandQuad[4] = {{-230.4f, -372.19293f, 0, 0, 1},
                                  {-230.4f, -185.61412f, 0, 0, 0},
                                  {232.9f, -372.19293f, 0, 1, 1},
                                  {232.9f, -185.61412f, 0, 1, 0}};

// Height of a half ball of radius 128 centred on (128, 128): 128 in the middle and 0 from the rim
// outwards, where the root would otherwise be taken of a negative number.
float HemisphereHeight(int r, int c) {
  const int R = (r - 128) * (r - 128) + (c - 128) * (c - 128);
  return R <= 16384 ? std::sqrt(static_cast<float>(16384 - R)) : 0.0f;
}

// Packs the drop towards the next column (low half) and the next row (high half). At (128, 128)
// both drops are about 0.0039, which gives 63 in each half.
uint32_t BumpTexel(int i, int j) {
  if (j == static_cast<int>(kBumpSize) - 1) return 0;
  const float h = HemisphereHeight(i, j);
  // The step through uint16_t keeps a negative slope to its 16 bits; widened directly, its sign
  // bits would overwrite the v half.
  const uint16_t u = static_cast<uint16_t>(Slope(h, HemisphereHeight(i, j + 1)));
  const uint16_t v = static_cast<uint16_t>(Slope(h, HemisphereHeight(i + 1, j)));
  return static_cast<uint32_t>(u) | (static_cast<uint32_t>(v) << 16);
}

void BumpRow(int i, uint32_t out[kBumpSize]) {
  for (uint32_t j = 0; j < kBumpSize; ++j) out[j] = BumpTexel(i, static_cast<int>(j));
}

void MaskRow(int i, uint8_t out[kMaskSize]) {
  const int a = i - static_cast<int>(kMaskSize / 2);
  for (uint32_t j = 0; j < kMaskSize; ++j) {
    const int c = static_cast<int>(j) - static_cast<int>(kMaskSize / 2);
    // The comparison is strict, so a texel exactly 508 from the centre still belongs to the ball
    // and gets 0.
    out[j] = a * a + c * c > kMaskRadiusSquared ? 255 : 0;
  }
}

uint32_t GradientTexel(int i, uint32_t top, uint32_t bottom) {
  // COLORREF: red in the low byte; the texel is ARGB with alpha 0.
  uint32_t texel = 0;
  const int shifts[3] = {0, 8, 16};   // red, green, blue in the COLORREF
  const int places[3] = {16, 8, 0};   // and in the texel
  for (int k = 0; k < 3; ++k) {
    const int t = static_cast<int>(Channel(top, shifts[k]));
    const int b = static_cast<int>(Channel(bottom, shifts[k]));
    // Row 0 gives the top colour exactly and row 255 the bottom one. Signed arithmetic lets a
    // channel fall as well as rise: from 200 to 100 at row 128 it is 200 - 50 = 150.
    const int value = t + (b - t) * i / 255;
    texel |= static_cast<uint32_t>(value & 0xFF) << places[k];
  }
  return texel;
}

// Expresses the fitted picture rectangle as scale (sx, sy) and origin (tx, ty) in the background
// pass's coordinates. A view without size returns the default fit, and a rectangle without size
// counts as the whole view.
BallFit FitBall(float viewWidth, float viewHeight, const float fitted[4], float backgroundAspect) {
  BallFit fit;
  if (!HasSize(viewWidth, viewHeight)) return fit;
  float x = fitted[0], y = fitted[1], w = fitted[2], h = fitted[3];
  if (!HasSize(w, h)) x = 0, y = 0, w = viewWidth, h = viewHeight;
  // The negated comparison also catches NaN; the view's own aspect makes rho 1.
  if (!(backgroundAspect > 0) || !std::isfinite(backgroundAspect)) backgroundAspect = viewWidth / viewHeight;
  // The background pass projects x with the background's aspect, the ball with the view's:
  // rho is how much wider the generated coordinates run than the screen's.
  const float rho = (viewWidth / viewHeight) / backgroundAspect;
  fit.sx = rho * w / viewWidth;
  fit.sy = h / viewHeight;
  // The left edge is stretched by rho about the view's centre. In a 1600 x 800 view with a square
  // background rho is 2, so a picture at x 400 and 800 wide gets tx 0 and sx 1.
  fit.tx = viewWidth * (0.5f - rho * (0.5f - x / viewWidth));
  fit.ty = y;
  return fit;
}

BallScale ScaleBall(uint32_t ballSize, uint32_t refraction, const BallFit& fit) {
  BallScale s;
  const float size = static_cast<float>(ballSize);
  const float e = static_cast<float>(refraction) / 2.0f;
  const float k = fit.ky * fit.sx;
  // The camera distance shrinks as the ball grows: with k at 1, size 100 puts it at -600 and size
  // 0 at -2400. The quarter keeps the divisor above zero at size 0, and a k that is not positive
  // is replaced by 1.
  s.zc = -600.0f / (size * 0.75f / 100.0f + 0.25f) / (k > 0 ? k : 1.0f);
  s.refractionScale = (fit.ky * size * fit.sx / 100.0f * 1.105f + 0.385f) * 1.05f * (e / 100.0f + 1.0f);
  s.swingA = e * 0.18f / 100.0f;
  s.swingB = e * 0.125f / 100.0f + 0.125f;
  return s;
}

// At least 1, because PlaceBall divides by it: 2000 x 900 gives 2, and a portrait picture gives 1.
int32_t WholeAspect(float pictureWidth, float pictureHeight) {
  if (!HasSize(pictureWidth, pictureHeight)) return 1;
  const float q = std::floor(pictureWidth / pictureHeight);
  return q >= 1 ? TruncateToInt32(q) : 1;
}

TurnClock& SharedTurnClock() {
  static TurnClock clock;
  return clock;
}

// Adds the time since the last call, times the speed, to a running total and derives the state
// from that. Because the total is summed step by step, a change of speed alters the pace without
// making the position jump.
TurnState AdvanceTurn(TurnClock& clock, int32_t mode, float t, float turnSpeed) {
  TurnState state;
  if (mode == kTurnStill) return state;
  // The first moving call takes its own time as the start, so it adds nothing to the total.
  if (!clock.started) {
    clock.last = t;
    clock.started = true;
  }
  clock.total += (t - clock.last) * turnSpeed * 0.0625f;
  if (mode == kTurnScrollLeft || mode == kTurnScrollRight) {
    const float d = clock.total * (mode == kTurnScrollLeft ? -0.5f : 0.5f);
    // Subtracting the floor wraps negative values into 0..1 too: at a total of 0.5, left gives
    // -0.25 and so 0.75, while right gives 0.25.
    state.scroll = d - std::floor(d);
    state.scrolling = true;
  } else if (mode == kTurnSwing) {
    const float d = clock.total * 0.5f;
    // A triangle wave between 1 and -1: d = 0 gives 1, 0.25 gives 0 and 0.5 gives -1, then it
    // climbs back.
    state.phase = std::fabs((d - std::floor(d)) * 2.0f - 1.0f) * 2.0f - 1.0f;
  }
  clock.last = t;
  return state;
}

// Two copies side by side, b ending where a begins, so they cover 0..w for f in 0..1. With f =
// 0.25 and w = 400, a spans 100..500 and b -300..100.
void ScrollSpans(float f, float w, float a[2], float b[2]) {
  a[0] = w * f;
  a[1] = w * f + w;
  b[0] = w * (f - 1.0f);
  b[1] = w * f;
}

BallPlacement PlaceBall(const BallPlacementInput& in, BallPass pass) {
  BallPlacement p;
  const BallFit& fit = in.fit;
  const float W = in.viewWidth > 0 ? in.viewWidth : 1.0f;
  const float H = in.viewHeight > 0 ? in.viewHeight : 1.0f;
  const float zc = in.scale.zc;
  // The factor zc / -600 grows the offset with the camera distance, so the ball keeps its screen
  // place when its size changes. The y line divides by +600 instead, which turns the downward
  // offset into the world's upward y.
  float x = ((in.offsetX + kDesignHalf) * fit.sx - kDesignHalf + fit.tx * 500.0f / W / fit.kx) * (zc / -600.0f);
  float y = ((in.offsetY + kDesignHalf) * fit.sy - kDesignHalf + fit.ty * 500.0f / H / fit.ky) * (zc / 600.0f);
  const float rectAspect = HasSize(in.rectWidth, in.rectHeight) ? in.rectWidth / in.rectHeight : 1.0f;
  if (in.imageBackground) {
    y *= fit.ky;
    x *= rectAspect * fit.kx;
  }
  p.x = x;
  p.y = y;

  float s1 = 0, s2 = 0, k = fit.ky;
  float a2 = BackgroundAspect(in);
  if (pass == BallPass::kRefraction) {
    const float f = 1.5f - static_cast<float>(in.refraction / 2) * 0.02f * 0.5f;
    const float q = static_cast<float>(WholeAspect(in.pictureWidth, in.pictureHeight));
    // Only the refraction pass shifts its texture, by the swing and against the ball's own
    // position; other passes keep both shifts at 0.
    s1 = in.scale.swingB * in.phase - x / W * f / q;
    s2 = y / H * f;
    k = in.scale.refractionScale;
    a2 = HasSize(in.pictureWidth, in.pictureHeight) ? in.pictureWidth / in.pictureHeight : rectAspect;
  }
  p.world = Matrix::Translation(x, y, 0);
  p.view = Matrix::LookAtLH({0, 0, zc}, {0, 0, 0}, {0, 1, 0});
  p.projection = Matrix::PerspectiveFovLH(kFieldOfView, rectAspect, kNear, kFar);

  const Matrix p2 = Matrix::PerspectiveFovLH(kFieldOfView, a2, kNear, kFar);
  const float n = p2.m[2][2] * (std::fabs(zc) * k) + p2.m[2][3];
  Matrix& t = p.texture;
  t.m[0][1] = t.m[1][0] = t.m[2][0] = t.m[2][1] = 0;
  // Whole turns are dropped from the horizontal shift; the half moves the projection's centre to
  // the middle of the texture.
  t.m[3][0] = s1 - std::floor(s1) + 0.5f;
  t.m[3][1] = s2 + 0.5f;
  t.m[0][0] = p2.m[0][0] / n * 0.5f;
  t.m[1][1] = p2.m[1][1] / n * -0.5f;
  return p;
}

// Takes the fit back out of a texture matrix: the offset loses the picture's origin before it is
// divided by the scale. Neither sx nor sy may be 0. With sx 0.5, kx 1 and tx a quarter of W, an
// offset of 0.5 stays 0.5.
Matrix MaskPassTexture(const Matrix& background, const BallFit& fit, float viewWidth, float viewHeight) {
  const float W = viewWidth > 0 ? viewWidth : 1.0f;
  const float H = viewHeight > 0 ? viewHeight : 1.0f;
  Matrix t = background;
  t.m[0][0] /= fit.sx;
  t.m[1][1] /= fit.sy;
  t.m[3][0] = (t.m[3][0] - fit.tx / W / fit.kx) / fit.sx;
  t.m[3][1] = (t.m[3][1] - fit.ty / H / fit.ky) / fit.sy;
  return t;
}

}  // namespace glass_ball
}  // namespace zv
