// Steady-state frames of the effect objects allocate nothing: each advances its clock, is
// placed against its view and sets its values on a drawing target that keeps nothing,
// frame after frame, while every operator new of this program is counted.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "effects/core/cloud.h"
#include "effects/core/day_to_night.h"
#include "effects/core/expand_radial_wave.h"
#include "effects/core/perspective_stretch.h"
#include "effects/core/rotation_bend.h"
#include "effects/core/tarnvale_warps.h"
#include "support/allocation_counter.h"

namespace zv::test {
namespace {

// A drawing target that counts the calls that set state or draw and drops their arguments. Storing
// names or values would itself allocate, and the frame test could not tell that from an allocation
// made by an effect.
class QuietTarget final : public DrawTarget {
 public:
  float PictureWidth() const override { return 1920; }
  float PictureHeight() const override { return 1080; }
  void GetOutputScale(float out[2]) const override { out[0] = out[1] = 1; }
  bool HasEffect() const override { return true; }
  void SetTechnique(const char*) override { ++calls; }
  void SetFloat(const char*, float) override { ++calls; }
  void SetFloatArray(const char*, const float*, int) override { ++calls; }
  void SetVector(const char*, const Vec4&) override { ++calls; }
  void SetInt(const char*, int32_t) override { ++calls; }
  void SetBool(const char*, bool) override { ++calls; }
  void SetMatrix(const char*, const Matrix&) override { ++calls; }
  void SetWorldViewProj(const char*, const Matrix&) override { ++calls; }
  void SetViewProj(const char*) override { ++calls; }
  void SetTexture(const char*, TextureRef) override { ++calls; }
  void BindImage(const char*) override { ++calls; }
  size_t TextureCount() const override { return 2; }
  void SetStageTexture(TextureRef) override { ++calls; }
  void DrawPictureQuad() override { ++calls; }
  void DrawGrid() override { ++calls; }
  void DrawLayer(size_t, bool, uint32_t, uint32_t) override { ++calls; }
  void BeginTarget(uint32_t) override { ++calls; }
  void EndTarget() override { ++calls; }
  void FlipTarget(uint32_t) override { ++calls; }
  // Shows that frames really reached the target; the queries above leave it alone.
  long calls = 0;
};

// Proves that the counter works, without which a count of 0 in the next test would mean nothing.
TEST(EffectsSteadyState, TheCounterSeesAnAllocation) {
  AllocationCounter counting;
  auto* value = new int(7);
  // Read before the delete and the expectation, so that neither can change the number checked.
  const long seen = counting.Count();
  delete value;
  EXPECT_EQ(seen, 1);
}

TEST(EffectsSteadyState, FramesOfEveryNewEffectAllocateNothing) {
  std::vector<std::unique_ptr<KL_FX_Constructor>> effects;
  effects.push_back(std::make_unique<KL_ExpandFX>());
  effects.push_back(std::make_unique<KL_RadialWaveFX>());
  effects.push_back(std::make_unique<KL_RotationFX>());
  effects.push_back(std::make_unique<KL_BendFX>());
  effects.push_back(std::make_unique<KL_PerspectiveFX>());
  effects.push_back(std::make_unique<KL_StretchFX>());
  effects.push_back(std::make_unique<KL_DayToNight>());
  effects.push_back(std::make_unique<KL_TarnvaleLinear>());
  effects.push_back(std::make_unique<KL_TarnvaleRadial>());
  effects.push_back(std::make_unique<KL_TarnvaleVortical>());
  effects.push_back(std::make_unique<KL_CloudFX>());
  QuietTarget target;
  const FxPlacement view{1920, 1080, 1920, 1080};
  for (auto& fx : effects) {
    fx->PlaceOnView(view);
    fx->Advance(0.0f);
    // Allocations of this warm-up round fall before the counter exists and so are allowed.
    fx->Render(target);  // the first frame
  }
  // Made only after the list, the effects and their first frames, since building those does
  // allocate.
  AllocationCounter counting;
  for (int i = 1; i <= 200; ++i)
    for (auto& fx : effects) {
      fx->PlaceOnView(view);
      // Rises from 0.016 to 3.2 in steps well under the clock's 0.2 s cap, so the effect time
      // moves on in each frame.
      fx->Advance(0.016f * float(i));
      fx->Render(target);
    }
  EXPECT_EQ(counting.Count(), 0);
  // Guards against effects that draw nothing and so pass trivially: 200 frames of 11 effects must
  // average over four calls each, 8800 in all. An effect added to the list should raise the 11.
  EXPECT_GT(target.calls, 200 * 11 * 4);
}

}  // namespace
}  // namespace zv::test
