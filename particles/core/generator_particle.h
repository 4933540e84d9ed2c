// GeneratorParticle and its life processes. Processes are small values held inside the
// particle (a variant per process), so a particle whose storage is reused gets its new
// processes without touching the heap.
#pragma once

#include <variant>
#include <vector>

#include "document/values.h"

namespace zv {

struct GeneratorParticle;

enum ParticleChannel : int { kChLife = 0, kChSize = 1, kChOpacity = 2, kChAge = 3, kChAngle = 4 };
inline constexpr int kChannelCount = 10;

// life += k dt; alive while life < 1.
struct PLifeConst {
  float rate = 0;
  bool Process(float dt, GeneratorParticle& p);
};
// age += dt; alive while age < A.
struct PAgeConst {
  float max_age = 0;
  bool Process(float dt, GeneratorParticle& p);
};
// Moves a channel by `remaining` linearly in age between start and end.
struct PFade {
  int channel = 0;
  float start = 0, end = 0, remaining = 0;
  bool Process(float dt, GeneratorParticle& p);
};
// channels[c] += r dt while from < life < to.
struct PSteady {
  int channel = 0;
  float from = 0, to = 0, rate = 0;
  bool Process(float dt, GeneratorParticle& p);
};
// Quiet spells of 0.2 to 2.5 s at the base value, one time in three a flash of up to 1.5 x.
struct PTwinkle {
  int channel = 0;
  float timer = 0, base = 0, period = 0;
  bool Process(float dt, GeneratorParticle& p);
};
struct PKinetic {
  Vec3 velocity, acceleration;
  bool Process(float dt, GeneratorParticle& p);
};
struct PSpin {
  float rate = 0;  // radians per second
  bool Process(float dt, GeneratorParticle& p);
};
// The owner's values, read at every step: the region's left, top, right, bottom, the motion
// scale, the mean change interval and the steering time (seconds).
struct BrownianSettings {
  float left = 0, top = 0, right = 0, bottom = 0;
  float motion = 1, interval = 1, steer = 1;
};
struct PBrownian {
  PBrownian() = default;
  // Draws the starting velocity and change timer.
  explicit PBrownian(const BrownianSettings* owner);
  bool Process(float dt, GeneratorParticle& p);

  const BrownianSettings* settings = nullptr;
  Vec3 velocity, acceleration;
  float steer_timer = 0, change_timer = 0;
  bool inside = true;
};

using PProcess = std::variant<PLifeConst, PAgeConst, PFade, PSteady, PTwinkle, PKinetic, PSpin, PBrownian>;

struct GeneratorParticle {
  GeneratorParticle() = default;
  explicit GeneratorParticle(Vec3 at) : position(at), previous(at) {}

  // Back to the state of a particle made at `at`, keeping the storage of its process list.
  void Reset(Vec3 at);
  // Every process in order, every one even after one has ended; true while all say alive.
  bool RunProcesses(float dt);

  float& Channel(int k) { return channels[k]; }
  float Channel(int k) const { return channels[k]; }

  Vec3 position;
  Vec3 previous;
  float channels[kChannelCount] = {0, 1, 1, 0, 0, 1, 1, 1, 1, 1};
  std::vector<PProcess> processes;
};

}  // namespace zv
