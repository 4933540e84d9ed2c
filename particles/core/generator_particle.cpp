/*
 * Advances a particle by running its list of small processes over one time step. They communicate
 * through the particle's channels: PLifeConst and PAgeConst write life and age and can report the
 * end, while PFade and PSteady read those values. List order therefore matters, and a process that
 * writes life or age belongs before its readers. PBrownian also reads its owner's settings through
 * a pointer, which must stay valid as long as the process runs.
 */
#include "particles/core/generator_particle.h"

#include <algorithm>
#include <cmath>

#include "document/crt_random.h"

namespace zv {
namespace {

float Uniform() { return static_cast<float>(CrtRand()) / 32767.0f; }

}  // namespace

bool PLifeConst::Process(float dt, GeneratorParticle& p) {
  p.channels[kChLife] += rate * dt;
  return p.channels[kChLife] < 1.0f;
}

bool PAgeConst::Process(float dt, GeneratorParticle& p) {
  p.channels[kChAge] += dt;
  return p.channels[kChAge] < max_age;
}

bool PFade::Process(float, GeneratorParticle& p) {
  const float age = p.channels[kChAge];
  if (remaining == 0 || age < start) return true;
  // Whatever is left is added in one go, so the total is right for steps of any size. This branch
  // also catches a fade of no length, which would otherwise divide by zero below.
  if (age >= end) {
    p.channels[channel] += remaining;
    remaining = 0;
    return true;
  }
  // Start and remaining shrink together, which keeps the slope. A fade of 1 over ages 0 to 1 adds
  // 0.25 at age 0.25; at 0.5 it adds 0.25 / 0.75 of the remaining 0.75, again 0.25.
  const float d = (age - start) / (end - start) * remaining;
  p.channels[channel] += d;
  remaining -= d;
  start = age;
  return true;
}

bool PSteady::Process(float dt, GeneratorParticle& p) {
  const float life = p.channels[kChLife];
  if (from < life && life < to) p.channels[channel] += rate * dt;
  return true;
}

bool PTwinkle::Process(float dt, GeneratorParticle& p) {
  timer += dt;
  if (timer > period) {
    timer = 0;
    if (CrtRand() % 3 != 0) {
      p.channels[channel] = base;
      period = Uniform() * 2.3f + 0.2f;
    } else {
      p.channels[channel] = base * (Uniform() * 0.5f + 1.0f);
      period = 0.2f;
    }
  }
  return true;
}

bool PKinetic::Process(float dt, GeneratorParticle& p) {
  // The move uses the velocity from before this step. With velocity 10, acceleration 4 and dt 0.5
  // it is 5 + 0.5 = 5.5; updating the velocity first would give 6.5.
  p.position = p.position + velocity * dt + acceleration * (0.5f * dt * dt);
  velocity = velocity + acceleration * dt;
  return true;
}

bool PSpin::Process(float dt, GeneratorParticle& p) {
  p.channels[kChAngle] += rate * dt;
  return true;
}

PBrownian::PBrownian(const BrownianSettings* owner) : settings(owner) {
  velocity.y = Uniform() * 200.0f - 100.0f;
  velocity.x = Uniform() * 200.0f - 100.0f;
  change_timer = Uniform() * 4.0f + 1.0f;
}

bool PBrownian::Process(float dt, GeneratorParticle& p) {
  if (!settings) return true;
  const BrownianSettings& s = *settings;
  const Vec3 at = p.position;
  const bool outside = at.y > s.bottom || at.y < s.top || at.x < s.left || at.x > s.right;
  if (outside) {
    // Steering back starts on leaving the region, or again once an earlier push has run out, and
    // is otherwise left to finish.
    if (inside || acceleration == Vec3{}) {
      Vec3 u{(s.left + s.right) / 2 - at.x, (s.top + s.bottom) / 2 - at.y, -at.z};
      const float length = u.Length();
      if (length > 0) u = u * (1.0f / length);
      steer_timer = s.steer;
      // The push brings the velocity to 100 units per second towards the centre within the
      // steering time, which must not be zero.
      acceleration = (u * 100.0f - velocity) * (1.0f / s.steer);
    }
    inside = false;
  } else {
    inside = true;
  }
  change_timer -= dt;
  if (change_timer < 0) {
    const float i = s.interval;
    change_timer = i * 0.5f + Uniform() * (i * 1.5f - i * 0.5f);
    // Outside the region just the timer is renewed, so a random turn cannot replace the push back
    // inside.
    if (inside) {
      Vec3 target;
      target.y = Uniform() * 200.0f - 100.0f;
      target.x = Uniform() * 200.0f - 100.0f;
      steer_timer = s.steer;
      acceleration = (target - velocity) * (1.0f / s.steer);
    }
  }
  steer_timer -= dt;
  if (steer_timer < 0) {
    steer_timer = 0;
    acceleration = {};
  }
  p.position = p.position + (velocity * dt + acceleration * (0.5f * dt * dt)) * s.motion;
  velocity = velocity + acceleration * dt;
  return true;
}

void GeneratorParticle::Reset(Vec3 at) {
  position = previous = at;
  static constexpr float kDefaults[kChannelCount] = {0, 1, 1, 0, 0, 1, 1, 1, 1, 1};
  // These values must match the initialiser of channels in the struct, or a reused particle would
  // start differently from a new one.
  std::copy(std::begin(kDefaults), std::end(kDefaults), channels);
  processes.clear();
}

bool GeneratorParticle::RunProcesses(float dt) {
  bool alive = true;
  // The call stands before the && so that short-circuiting cannot skip a process after another has
  // ended.
  for (auto& process : processes)
    alive = std::visit([&](auto& p) { return p.Process(dt, *this); }, process) && alive;
  return alive;
}

}  // namespace zv
