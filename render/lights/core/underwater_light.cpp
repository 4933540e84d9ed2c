#include "render/lights/core/underwater_light.h"

#include "render/lights/core/nested_level.h"

namespace zv {

void FakeUndervaterRecord::ReadOldSpeed(ReadContext& ctx, int32_t) {
  // Whole-number halving of the stored value.
  water.speed.Assign(ctx.UInt());
  water.speed.Set(water.speed.Get() / 2);
  water.speed.Recompute();
}

void FakeUndervaterRecord::ReadWater(ReadContext& ctx, int32_t) { ReadNestedLevel(ctx, water); }

}  // namespace zv
