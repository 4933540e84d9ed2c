/*
 * Turns a look's settings into particle behaviour, vertices and draw calls. InitParticleRoutines
 * gives a particle its random factors and its size and alpha ramps, while Advance moves the frame
 * and spin clocks that the whole look shares. BuildQuads combines those clocks with each
 * particle's own factors and writes four vertices per particle into a mesh part. Render then draws
 * the part by its index, so BuildQuads has to fill that same part first.
 */
#include "particles/systems/core/particle_props.h"

#include <cmath>
#include <limits>

#include "document/crt_random.h"
#include "render/core/transform_node.h"

namespace zv {
namespace {

float UnitRandom() { return static_cast<float>(CrtRand()) / static_cast<float>(kCrtRandMax); }

// rand()/32767 (1 - j) + j: a factor between the jitter's lower bound j and 1.
float JitterFactor(const MRV_JitterMediaPrm& jitter) {
  const float j = jitter.Result();
  // A bound of 0.8 gives factors from 0.8 to 1, and a bound of 1 gives exactly 1. A random number
  // is drawn either way, so the jitter setting does not shift the draws that follow.
  return UnitRandom() * (1 - j) + j;
}

// amount / length per second of age. A ramp of no length applies at once: its rate is
// infinite with the amount's sign (never 0 / 0, whose sign would be the processor's).
float RampRate(float amount, float length) {
  // An amount of -0.5 over 2 gives -0.25, and over 0 it gives minus infinity. A NaN length fails
  // both comparisons and is treated like no length.
  if (length > 0 || length < 0) return amount / length;
  return std::copysign(std::numeric_limits<float>::infinity(), amount);
}

uint32_t Channel(float c) {
  // The range is settled before the cast, because converting an out-of-range float to an integer
  // is undefined. In between, the value rounds to nearest: 0.5 becomes 128.
  if (c >= 1.0f) return 255;
  if (!(c > 0.0f)) return 0;  // also NaN
  return static_cast<uint32_t>(c * 255.0f + 0.5f);
}

// Rows 0, 1 and 3 of a matrix: what TransformCoord needs for the points (a, 0, 0) and
// (0, b, 0), and what a product with a rotation about z changes of them.
struct AxisRows {
  float r0[4], r1[4], r3[4];

  static AxisRows Of(const Matrix& m) {
    AxisRows a;
    for (int j = 0; j < 4; ++j) {
      a.r0[j] = m.m[0][j];
      a.r1[j] = m.m[1][j];
      a.r3[j] = m.m[3][j];
    }
    return a;
  }
  // These rows of this x b.
  AxisRows Then(const Matrix& b) const {
    AxisRows out;
    auto row = [&](const float* r, float* o) {
      for (int j = 0; j < 4; ++j) o[j] = r[0] * b.m[0][j] + r[1] * b.m[1][j] + r[2] * b.m[2][j] + r[3] * b.m[3][j];
    };
    row(r0, out.r0);
    row(r1, out.r1);
    row(r3, out.r3);
    return out;
  }
  // These rows of this x RotationZ(radians), as the product computes them.
  AxisRows ThenRotatedZ(float radians) const {
    const float c = std::cos(radians), s = std::sin(radians);
    AxisRows out;
    auto row = [&](const float* r, float* o) {
      // A rotation about z mixes only the first two columns, so the other two are copied and the
      // full product is saved.
      o[0] = r[0] * c + r[1] * -s;
      o[1] = r[0] * s + r[1] * c;
      o[2] = r[2];
      o[3] = r[3];
    };
    row(r0, out.r0);
    row(r1, out.r1);
    row(r3, out.r3);
    return out;
  }
  // TransformCoord((a, 0, 0)) and TransformCoord((0, b, 0)).
  Vec3 MapX(float a) const { return Map(a, r0); }
  Vec3 MapY(float b) const { return Map(b, r1); }
  Vec3 Map(float k, const float* r) const {
    // The point has one nonzero coordinate k, so a single row plus the translation row gives the
    // result, divided by w as for any homogeneous point.
    const float w = k * r[3] + r3[3];
    return {(k * r[0] + r3[0]) / w, (k * r[1] + r3[1]) / w, (k * r[2] + r3[2]) / w};
  }
};

}  // namespace

const char* BlendTechnique(int32_t blendMode) { return blendMode == 1 ? "BlendSum" : "BlendNormal"; }

const char16_t* ParticleProps::ShapeName(int32_t shape) {
  static constexpr const char16_t* kNames[] = {u"Particle shape 1", u"Particle shape 2", u"Particle shape 3",
                                               u"Sphere",           u"Bubble",           u"Rain dreop"};
  return shape >= 0 && shape < 6 ? kNames[shape] : nullptr;
}

ParticleProps::ParticleProps() {
  frame_speed.SetScale(0.01f, 0.0f);
  spin_speed.Assign(0);
  spin_speed.SetScale(0.05f, 0.0f);
}

ParticleProps::ParticleProps(const ParticleProps& o)
    : texture_name(o.texture_name), effect(o.effect), frame_speed(o.frame_speed),
      frame_direction(o.frame_direction), flip_vertical(o.flip_vertical), flip_horizontal(o.flip_horizontal),
      size(o.size), colour(o.colour), grow_until(o.grow_until), shrink_from(o.shrink_from),
      fade_in_until(o.fade_in_until), fade_out_from(o.fade_out_from), size_jitter(o.size_jitter),
      alpha_jitter(o.alpha_jitter), spin_direction(o.spin_direction), spin_speed(o.spin_speed),
      spin_jitter(o.spin_jitter), blend_mode(o.blend_mode), size_start(o.size_start), size_end(o.size_end),
      alpha_start(o.alpha_start), alpha_end(o.alpha_end), orientation(o.orientation), start_angle(o.start_angle),
      angle_spread(o.angle_spread), glow_mode(o.glow_mode), blur_quality(o.blur_quality),
      glow_colour(o.glow_colour), glow_brightness(o.glow_brightness), glow_passes(o.glow_passes) {
  // The images are owned through unique_ptr, so each link is cloned. The sprites are not copied.
  // Members are listed by hand above, so a new one must be added there or copies lose its value.
  for (const auto& link : o.images) images.push_back(std::make_unique<KL_ImageFileLink>(*link));
}

void ParticleProps::ReadBlock(ReadContext& ctx, int32_t version) {
  ReadLevelFields(ctx, *this, StoredFields(), version);
  // This has to follow the field read, since it derives the orientation from the spin speed just
  // loaded. Mode 2 is the one BuildQuads spins.
  if (version < 4) {
    // Before orientations, a spinning particle was one with a spin speed.
    orientation.Assign(spin_speed.Get() != 0 ? 2 : 0);
    start_angle.Assign(0);
    angle_spread.Assign(0);
  }
}

void ParticleProps::WriteBlock(WriteContext& ctx) const { WriteLevelFields(ctx, *this, StoredFields(), kVersion); }

void ParticleProps::ReadGlowEffect(ReadContext& ctx, int32_t) {
  KL_FileLink3 dropped;
  // The link is read only to move the stream past it; its value is not kept.
  ReadFileLink(ctx, &dropped);
}

void ParticleProps::WriteGlowEffect(WriteContext& ctx) const {
  // The same fixed link is written whatever was read, so the field keeps its place in the block.
  WriteFileLink(ctx, KL_FileLink3(202, u"common_res.dll"));
}

void ParticleProps::Advance(float t) {
  frame_speed.Advance(t);
  spin_speed.Advance(t);
  const bool backward = frame_direction.Get() != 0;
  // The frame clocks take frame_speed.time, so frame_speed must be advanced before this loop.
  for (SpriteFrames& s : sprites) AdvanceFrameClock(s.clock, s.delays, s.texture_count, frame_speed.time, backward);
}

void ParticleProps::InitParticleRoutines(EngineParticle& p, ParticleRoutine ageRoutine, float life) const {
  float s0 = 0, s1 = 0, a0 = 0, a1 = 0;
  // All four end factors stay 0 unless shrinking starts after growing ends; size and alpha then
  // start from nothing and ramp back to nothing.
  if (shrink_from.Get() > grow_until.Get()) {
    s0 = size_start.Result();
    s1 = size_end.Result();
    a0 = alpha_start.Result();
    a1 = alpha_end.Result();
  }
  p.AddRoutine(std::move(ageRoutine));
  // Each factor takes one draw, in this order; moving these lines changes which factor gets which
  // number from the random sequence.
  const float f = JitterFactor(size_jitter);
  const float h = JitterFactor(alpha_jitter);
  const float m = JitterFactor(spin_jitter);

  const float grow = grow_until.Result(), shrink = shrink_from.Result();
  const float fadeIn = fade_in_until.Result(), fadeOut = fade_out_from.Result();
  auto ramp = [&](int channel, float start, float amount, float length) {
    // The routine takes the amount as a magnitude; the direction of the ramp lies in the sign of
    // the rate.
    p.AddRoutine(IPR_Increment{channel, start, std::fabs(amount), RampRate(amount, length)});
  };
  // With f = 1, s0 = 0.2, grow = 0.25 and life = 4, size gains 0.8 over an age of 1 and reaches 1.
  // With shrink = 0.75 and s1 = 0.5, the next ramp starts at age 3 and loses 0.5 by age 4.
  ramp(kEngSize, 0, (1 - s0) * f, grow * life);
  ramp(kEngSize, shrink * life, (s1 - 1) * f, life - shrink * life);
  ramp(kEngAlpha, 0, (1 - a0) * h, fadeIn * life);
  ramp(kEngAlpha, fadeOut * life, (a1 - 1) * h, life - fadeOut * life);

  // These are the values the first ramps build on: f * s0 plus (1 - s0) * f comes to f, the
  // particle's full size.
  p.AlphaFactor() = h * a0;
  p.SizeFactor() = f * s0;
  switch (spin_direction.Get()) {
    case 0: p.SpinRate() = m; break;
    case 1: p.SpinRate() = -m; break;
    case 2: p.SpinRate() = (CrtRand() % 2 == 0) ? m : -m; break;
    default: p.SpinRate() = 0; break;
  }
  const float spread = static_cast<float>(angle_spread.Get());
  // A start angle of 90 with a spread of 30 gives 60 to 120 degrees.
  const float degrees = static_cast<float>(start_angle.Get()) + UnitRandom() * 2 * spread - spread;
  p.matrix = Matrix::RotationZ(degrees * kPi / 180);
}

void ParticleProps::BaseTexCoords(float uv[8]) const {
  const SpriteFrames* s = FirstSprite();
  float uL = 0, uR = s ? s->u_scale : 1, vT = 0, vB = s ? s->v_scale : 1;
  // Flipping swaps texture edges rather than vertices, so the quad's corner order stays the same.
  if (flip_horizontal.Get() != 0) std::swap(uL, uR);
  if (flip_vertical.Get() != 0) std::swap(vT, vB);
  // Vertex order: left bottom, left top, right bottom, right top.
  const float coords[8] = {uL, vB, uL, vT, uR, vB, uR, vT};
  for (int i = 0; i < 8; ++i) uv[i] = coords[i];
}

void ParticleProps::BuildQuads(const EngineParticleList& particles, ParticleParts& parts, float w, size_t part) const {
  const SpriteFrames* first = FirstSprite();
  const float hgt = w * (first ? first->aspect : 1.0f);
  // The count is set before locking because it may re-make the storage.
  parts.SetQuadCount(part, static_cast<uint32_t>(particles.size()));
  QuadVertex* out = parts.Lock(part);
  if (!out) return;
  float uv[8];
  BaseTexCoords(uv);
  // Storage can hold fewer quads than there are particles; the loop then stops at the room there
  // is, and the particles last in the list are not drawn.
  const uint32_t room = parts.QuadCount(part);
  const int32_t mode = orientation.Get();
  const bool spinning = mode == 2 && spin_speed.Get() != 0;
  uint32_t written = 0;
  for (const EngineParticle& p : particles) {
    if (written == room) break;
    // Only the matrix's first, second and last rows move the quad's two half axes.
    AxisRows m = AxisRows::Of(p.matrix);
    if (spinning) {
      const float angle = p.SpinRate() * spin_speed.time;
      if (angle != 0) m = m.ThenRotatedZ(angle);
    } else if (mode == 1) {
      m = m.Then(RotationBetween(p.velocity, {1, 0, 0}));
    }
    // Half axes from the centre: with an identity matrix, size factor 1 and w = 64, u is (32, 0,
    // 0) and the corners lie 32 to either side. Adding v gives the bottom corners, matching the
    // order of BaseTexCoords.
    const Vec3 u = m.MapX(p.SizeFactor() * w) * 0.5f;
    const Vec3 v = m.MapY(p.SizeFactor() * hgt) * 0.5f;
    const Vec3 corners[4] = {p.position - u + v, p.position - u - v, p.position + u + v, p.position + u - v};
    const uint32_t color = PackColor(p.AlphaFactor());
    for (int k = 0; k < 4; ++k) {
      QuadVertex& q = out[4 * written + k];
      q.x = corners[k].x;
      q.y = corners[k].y;
      q.z = corners[k].z;
      q.color = color;
      // The first two tex values scale and the last two shift, so a particle can show part of the
      // image: a scale of 0.5 with a shift of 0.5 maps 0..1 to 0.5..1.
      q.u = uv[2 * k] * p.tex[0] + p.tex[2];
      q.v = uv[2 * k + 1] * p.tex[1] + p.tex[3];
    }
    ++written;
  }
  parts.Unlock(part);
}

uint32_t ParticleProps::PackColor(float alphaFactor) const {
  // The stored colour has red in its low byte and the vertex colour has blue there. 0xFF8040 with
  // alpha 200 and a factor of 0.5 packs to 0x644080FF.
  const uint32_t c = colour.color.Get();
  const uint32_t r = Channel(static_cast<float>(c & 0xFF) / 255.0f);
  const uint32_t g = Channel(static_cast<float>((c >> 8) & 0xFF) / 255.0f);
  const uint32_t b = Channel(static_cast<float>((c >> 16) & 0xFF) / 255.0f);
  const uint32_t a = Channel(static_cast<float>(colour.Alpha()) * alphaFactor / 255.0f);
  return a << 24 | r << 16 | g << 8 | b;
}

void ParticleProps::Render(ParticleDrawTarget& target, size_t part) const {
  target.UseLook(*this);
  if (!target.HasEffect() || !target.HasFrame(0)) return;
  const int32_t glow = glow_mode.Get();
  if (glow > 0) {
    target.SetTexture("Texture0", ParticleTexture::kFrame, 0);
    // Without glow targets only the glow is skipped; the particles are still drawn below.
    if (target.BeginGlow()) {
      // Into the glow target with whatever technique the effect has current.
      target.DrawPart(part, nullptr);
      const int32_t passes = glow_passes.Get();
      // The stored count is signed, so a negative one must become 0 before the cast or it would
      // turn into a huge pass count.
      target.EndGlow(static_cast<uint32_t>(passes < 0 ? 0 : passes > kMaxGlowPasses ? kMaxGlowPasses : passes));
      target.SetTexture("Texture0", ParticleTexture::kGlow);
      const uint32_t c = glow_colour.Get();
      const float rgb[3] = {static_cast<float>(c & 0xFF) / 255.0f, static_cast<float>((c >> 8) & 0xFF) / 255.0f,
                            static_cast<float>((c >> 16) & 0xFF) / 255.0f};
      target.SetFloatArray("GlowColor", rgb, 3);
      target.SetFloat("GlowBrightness", glow_brightness.Result());
      if (glow == 1) {
        target.SetTechnique("DrawGlowNormal");
      } else {
        target.SetTexture("Background", ParticleTexture::kBackground);
        target.SetTechnique("DrawGlowScreen");
      }
      target.DrawPictureQuad();
    }
  }
  // The glow branch may have left the blurred texture in Texture0, so the frame is set again. The
  // particles are drawn last and land over their glow.
  target.SetTexture("Texture0", ParticleTexture::kFrame, 0);
  target.DrawPart(part, BlendTechnique(blend_mode.Get()));
}

}  // namespace zv
