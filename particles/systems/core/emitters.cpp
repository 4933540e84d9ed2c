/*
 * Answers how many particles start and where. A counter or CountByProgress yields a whole number,
 * the system passes it to Emit, and Emit trims it to the list's room and asks NextPoint once per
 * birth. The counters keep state between steps; the shapes keep none.
 */
#include "particles/systems/core/emitters.h"

#include <cmath>

#include "document/crt_random.h"
#include "document/timeline.h"
#include "render/core/transform_node.h"

namespace zv {
namespace {

float UnitRandom() { return static_cast<float>(CrtRand()) / static_cast<float>(kCrtRandMax); }

}  // namespace

void MRV_ImetterGeom::Emit(int64_t count, EngineParticleList& into) const {
  // Negative counts do arrive here, from CountByProgress when progress runs back.
  if (count <= 0) return;
  const int64_t n = count < static_cast<int64_t>(into.Room()) ? count : static_cast<int64_t>(into.Room());
  for (int64_t i = 0; i < n; ++i) into.Birth(NextPoint());
}

Vec3 MRV_RectImitter::NextPoint() const {
  const Vec3 first = area.corners[0].Get(), last = area.corners[3].Get();
  const float y = UnitRandom() * (last.y - first.y) + first.y;
  const float x = UnitRandom() * (last.x - first.x) + first.x;
  return {x, y, 0};
}

Vec3 MRV_CircleImitter::NextPoint() const {
  const float length = UnitRandom() * diameter / 2;
  return centre.Get() + RandomDirectionZ(length, 0.0f, 360.0f);
}

Vec3 MRV_SectorImitter::NextPoint() const {
  const float length = UnitRandom() * static_cast<float>(radius.Get());
  const float direction = static_cast<float>(sector.Get());
  const float half = static_cast<float>(sector.spread.Get()) / 2;
  return point.Get() + RandomDirectionZ(length, direction - half, direction + half);
}

int32_t MRV_EvenImitter::Count(float t) {
  const float r = rate.Result();
  // Written so that a NaN rate also stops here, before the division by r below.
  if (!(r > 0)) return 0;
  accumulator += t;
  double whole = 0;
  std::modf(static_cast<double>(accumulator) * r, &whole);
  // A stored rate can ask for more than an int holds; the births are capped anyway.
  const int32_t n = whole >= 2147483647.0 ? INT32_MAX : whole <= 0 ? 0 : static_cast<int32_t>(whole);
  // What carries over is time, not a fraction of a particle. At rate 4, a step of 0.3 gives 1.2,
  // so one birth, and 0.3 - 0.25 = 0.05 seconds remain.
  accumulator -= static_cast<float>(n) / r;
  return n;
}

int32_t CountByProgress(uint32_t count, int32_t& emitted, float progress, int32_t timelineState) {
  if (timelineState == kHidden) emitted = 0;
  // Count 100 at progress 0.25 with 20 emitted gives 5. A negative result is returned but leaves
  // emitted alone.
  const int32_t n = TruncateToInt32(progress * static_cast<float>(count) - static_cast<float>(emitted));
  if (n > 0) emitted += n;
  return n;
}

}  // namespace zv
