#include "objects/meshes/core/drift_anim.h"

#include <algorithm>
#include <cmath>

#include "document/crt_random.h"
#include "objects/core/view_obj_ctrl.h"
#include "objects/core/view_size.h"

namespace zv {
namespace {

// -1 when the C runtime's next draw is odd, else +1.
float RandomSign() { return CrtRand() % 2 == 1 ? -1.0f : 1.0f; }

}  // namespace

float& DriftTime() {
  static float time = 0;
  return time;
}

DriftParams::DriftParams() { controls_.AttachValueCallback(angle, &DriftParams::UpdateDirection); }

DriftParams::DriftParams(const DriftParams& other)
    : size(other.size),
      angle(other.angle),
      speed(other.speed),
      sway(other.sway),
      turn_rate(other.turn_rate),
      spin(other.spin) {
  controls_.AttachValueCallback(angle, &DriftParams::UpdateDirection);
}

void DriftParams::UpdateDirection(uint32_t degrees) {
  // The x axis turned about z, then its y negated: the picture's y points down.
  const float a = DegreesToRadians(static_cast<float>(degrees % 360));
  const float b = DegreesToRadians(static_cast<float>(degrees % 360 + 90));
  ax = std::cos(a);
  ay = -std::sin(a);
  bx = std::cos(b);
  by = -std::sin(b);
}

KL_SreamAnim::KL_SreamAnim(const DriftParams& drift) : drift_(drift) {
  const ViewSize view = CurrentViewSize();
  const float px = RandomUnit() * view.width;
  const float py = RandomUnit() * view.height;
  position = Matrix::Translation(px, py, 0);
  jitter = RandomUnit() * 2 - 1;
  speed_factor = RandomUnit() * 0.06f + 0.07f;
}

void KL_SreamAnim::Apply(KL_Frame&) {
  const float t = DriftTime();
  step = std::min(std::fabs(t - last), 0.2f);
  last = t;

  const float speed = static_cast<float>(drift_.speed.Get());
  const float d = speed * speed_factor * step * 50;
  const float e = static_cast<float>(drift_.sway.Get()) * 0.02f * jitter;
  const float dx = d * (drift_.bx * e + drift_.ax);
  const float dy = d * (drift_.by * e + drift_.ay);
  const float g = static_cast<float>(drift_.size.Get()) / 2;

  const ViewSize view = CurrentViewSize();
  float& x = position.m[3][0];
  float& y = position.m[3][1];
  // A copy that has left the view comes back in at the opposite edge, somewhere along it.
  if (dy > 0 && y > view.height + g) {
    y = -g;
    x = RandomUnit() * view.width;
  } else if (dy < 0 && y < -g) {
    x = RandomUnit() * view.width;
    y = view.height + g;
  } else if (dx > 0 && x > view.width + g) {
    x = -g;
    y = RandomUnit() * view.height;
  } else if (dx < 0 && x < -g) {
    x = view.width + g;
    y = RandomUnit() * view.height;
  } else {
    x += dx;
    y += dy;
  }

  // A new jitter now and then: the more often the higher the turn rate (none at 0).
  const uint32_t turn = drift_.turn_rate.Get();
  if (turn != 0 && speed * (t - last_change) * 0.1f > 100.0f / static_cast<float>(turn)) {
    last_change = t;
    if (CrtRand() % 2 == 1) jitter = RandomUnit() * 2 - 1;
  }
}

KL_LeafFallAnim::KL_LeafFallAnim(const DriftParams& drift) : KL_SreamAnim(drift) {
  for (int i = 0; i < 3; ++i) {
    const float r = RandomUnit();
    tumble_rate[i] = (7 + 3 * r) * RandomSign();
    tumble[i] = tumble_rate[i];
  }
  // Half the time a swing does not turn at all.
  for (int i = 0; i < 2; ++i) {
    const float r = RandomUnit();
    const float turns = static_cast<float>(CrtRand() % 2);
    swing_rate[i] = (3 + 4 * r) * turns * RandomSign();
    swing[i] = swing_rate[i];
  }
}

void KL_LeafFallAnim::Apply(KL_Frame& node) {
  KL_SreamAnim::Apply(node);
  // A mesh without extent is scaled to nothing rather than divided by zero.
  const float size = static_cast<float>(drift_.size.Get());
  const float scale = node.radius > 0 && std::isfinite(node.radius) ? size * 0.5f / node.radius : 0.0f;
  Matrix c = UniformScaling(scale);

  const float spin = static_cast<float>(drift_.spin.Get()) * 0.4f * step;
  const float sway = static_cast<float>(drift_.sway.Get()) * 0.4f * step;
  for (int i = 0; i < 3; ++i) tumble[i] = std::fmod(tumble[i] + tumble_rate[i] * spin, 360.0f);
  for (int i = 0; i < 2; ++i) swing[i] = std::fmod(swing[i] + swing_rate[i] * sway, 360.0f);

  c = c * RotationXDegrees(tumble[0]) * RotationZDegrees(tumble[2]) * RotationYDegrees(tumble[1]) *
      (Matrix::Translation(0, 0, 50) * RotationYDegrees(swing[0])) * RotationXDegrees(swing[1]) * position;
  node.world = node.local * c;
}

}  // namespace zv
