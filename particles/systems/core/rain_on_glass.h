// Rain on glass: drops land on a pane, rest, merge when they touch and run down once they
// have merged. One drop in four runs from the start; the drops take one of four images of
// a 2 x 2 atlas, and live until they run out of the pane or merge into another drop.
#pragma once

#include "particles/systems/core/emitters.h"
#include "particles/systems/core/particle_system_ctrl.h"

namespace zv {

class KL_RainOnGlass : public StoredLevel<KL_RainOnGlass, MRV_ParticleSystemCtrl> {
 public:
  static constexpr char16_t kTag[] = u"KL_RainOnGlass";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() {
    using C = KL_RainOnGlass;
    return Fields(Stored("rate", &C::rate, &MRV_EvenImitter::rate), Stored("pane", &C::pane, &MRV_RectImitter::area),
                  Stored("gravity", &C::gravity), Stored("direction", &C::direction).Notified());
  }

  // How long a drop takes to land.
  static constexpr float kLandingTime = 0.15f;

  KL_RainOnGlass() = default;
  // The pane routine is the run-time object's: a copy makes its own at AttachMech.
  KL_RainOnGlass(const KL_RainOnGlass& other);

  // The look's resources, one part, and the routine that ends drops outside the pane.
  void AttachMech(ParticleMech* mech) override;
  // A second step of the drops, their merges, then the new drops.
  void Emit(float dt) override;
  float WarmUpTime() const override { return 15.0f; }
  // Landing, pull, motion and the pane for a drop at its place on the pane.
  void InitDrop(EngineParticle& p);
  // Drops can neither be seen nor ever leave on a pane of no area or at no size: none land.
  bool CanRain() const;

  MRV_RectImitter pane;
  MRV_EvenImitter rate;
  UINTSclaleTo<float> gravity{0, 1.0f};  // strength of the pull on running drops
  MediaDirection direction;              // of the pull; on the screen (cos, -sin, 0)

 private:
  IPR_RainInteractionRoutine pane_routine_;
  KL_SafePtr<RoutineAction> merge_ = KL_SafePtr<RoutineAction>(new PRA_RainMerge);
};

}  // namespace zv
