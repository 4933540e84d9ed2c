/*
 * Update scales the time step by space_speed, moves the living particles in depth, adds the new
 * ones, turns the cloud and writes the quads. The perspective is worked out here on the corners,
 * while the turn is left to the transform of part 0. Particles and angle advance even with no mech
 * attached; only the drawing is skipped.
 */
#include "particles/systems/core/through_space.h"

#include <cmath>

#include "render/core/transform_node.h"

namespace zv {

MRV_ThroughSpaceCtrl::MRV_ThroughSpaceCtrl() {
  turn_speed.SetScale(0.4f, 0.0f);
  space_speed.SetScale(0.01f, 0.0f);
}

// Reads nothing from the record but depends on away, so it must come after that field. The fade
// lies at the far end in both directions: the first or last 10 % of a 5 second flight, half a
// second.
void MRV_ThroughSpaceCtrl::SetOlderRamps(ReadContext&, int32_t) {
  ParticleProps& p = properties;
  p.grow_until.Assign(0);
  p.shrink_from.Assign(100);
  p.fade_in_until.Assign(away ? 0 : 10);
  p.fade_out_from.Assign(away ? 90 : 100);
  for (auto* r : {&p.grow_until, &p.shrink_from, &p.fade_in_until, &p.fade_out_from}) r->Recompute();
}

void MRV_ThroughSpaceCtrl::ConvertOlder(ReadContext&, int32_t version) {
  if (version >= 2) return;
  MediaSpeedParam& frames = properties.frame_speed;
  // The scale is copied with the number, since the same number under this system's 0.01 would mean
  // another speed. All of it must be copied before the frame speed is set to 100.
  space_speed.Assign(frames.Get());
  space_speed.SetScale(frames.Scale(), frames.Offset());
  space_speed.step = frames.step;
  space_speed.time = frames.time;
  space_speed.last = frames.last;
  frames.Assign(100);
  frames.Recompute();
}

void MRV_ThroughSpaceCtrl::AttachMech(ParticleMech* m) {
  MRV_ParticleSystemCtrl::AttachMech(m);
  UseParts(1);
}

// dt is already scaled by space_speed. Flying away, the newest particle is the nearest and goes to
// the end of the list; flying closer, it is the farthest and goes to the front.
void MRV_ThroughSpaceCtrl::Emit(float dt) {
  emitter.Emit(rate.Count(dt), particles);
  for (auto p = particles.BirthsBegin(); p != particles.BirthsEnd(); ++p) {
    p->AddRoutine(IPR_Kinematic{});
    properties.InitParticleRoutines(*p, IPR_ConstantAge{kLifetime}, kLifetime);
    p->position.z = away ? 0.0f : 1.0f;
    p->velocity.z = away ? kDepthSpeed : -kDepthSpeed;
  }
  // Nearer particles are drawn later.
  if (away)
    particles.AppendBirths();
  else
    particles.PrependBirths();
}

void MRV_ThroughSpaceCtrl::Update(float t) {
  const float step = space_speed.Advance(t);
  const float turn = turn_speed.Advance(t);
  properties.Advance(t);
  // Stepping before emitting leaves newborns at their birth depth for this frame.
  particles.Step(step);
  Emit(step);
  angle += turn_direction.Get() != 0 ? -turn : turn;
  if (!mech) return;
  if (mech->Parts().PartCount() > 0)
    mech->Parts().Transform(0) = RotateAboutPoint(vanishing_point.Get(), angle, {0, 0, 1});
  WriteQuads();
}

void MRV_ThroughSpaceCtrl::WriteQuads() {
  ParticleParts& parts = mech->Parts();
  parts.SetQuadCount(0, static_cast<uint32_t>(particles.size()));
  QuadVertex* out = parts.Lock(0);
  if (!out) return;
  const SpriteFrames* sprite = properties.FirstSprite();
  const float size = static_cast<float>(properties.size.Get());
  // Half the width and half the height: size 64 with aspect 0.5 gives 32 and 16. Without a sprite
  // the quad is square.
  const float k = size / 2, g = (sprite ? sprite->aspect : 1.0f) * size / 2;
  const Vec3 c = vanishing_point.Get();
  float uv[8];
  properties.BaseTexCoords(uv);
  const uint32_t room = parts.QuadCount(0);
  uint32_t written = 0;
  for (const EngineParticle& p : particles) {
    if (written == room) break;
    const Vec3 at = p.position;
    // A corner moves to c + (corner - c) / depth. A particle at no depth (just born flying
    // away) would be scaled without bound: it is drawn as nothing for that frame.
    const bool drawable = at.z > 0 && std::isfinite(at.z);
    // With c.x = 100, a corner at x = 120 and depth 0.5 is scaled by 2 and lands at 140.
    const float scale = drawable ? 1.0f / at.z : 0.0f;
    const Vec3 corners[4] = {{at.x - k, at.y + g, at.z}, {at.x - k, at.y - g, at.z},
                             {at.x + k, at.y + g, at.z}, {at.x + k, at.y - g, at.z}};
    const uint32_t color = properties.PackColor(p.AlphaFactor());
    for (int v = 0; v < 4; ++v) {
      // An undrawable particle still fills its slot, with all corners on one point, because the
      // quad count already includes it.
      const Vec3 moved = drawable ? c + (corners[v] - c) * scale : Vec3{c.x, c.y, 0};
      QuadVertex& q = out[4 * written + v];
      q.x = moved.x;
      q.y = moved.y;
      q.z = moved.z;
      q.color = color;
      q.u = uv[2 * v];
      q.v = uv[2 * v + 1];
    }
    ++written;
  }
  parts.Unlock(0);
}

}  // namespace zv
