/*
 * Enters the particle systems in the document's class table, one call for each class.
 */
#include "particles/systems/core/systems_registration.h"

#include "particles/systems/core/burst_systems.h"
#include "particles/systems/core/particle_path.h"
#include "particles/systems/core/rain_on_glass.h"
#include "particles/systems/core/single_sprite.h"
#include "particles/systems/core/splash_systems.h"
#include "particles/systems/core/through_space.h"
#include "particles/systems/core/wanderers.h"

namespace zv {

// A new system needs its header above and a line here. Levels that serve as bases, such as
// MRV_SingleParticle and MRV_ParticlePathCtrl, have no line; their fields are stored through the
// classes built on them.
void RegisterParticleSystemClasses(ClassRegistration& r) {
  r.Main<MRV_StaticObject>();
  r.Main<MRV_SigleObjectPath>();
  r.Main<MRV_BurstPtclSys>();
  r.Main<MRV_FontainPtclSys>();
  r.Main<KL_PtclFire>();
  r.Main<KL_WaterJet>();
  r.Main<KL_LightBeams>();
  r.Main<MRV_SplashPtclSys>();
  r.Main<MRV_SprayPtclSys>();
  r.Main<KL_PtclFog>();
  r.Main<KL_BokehLights>();
  r.Main<MRV_ThroughSpaceCtrl>();
  r.Main<MRV_ParticlePath>();
  r.Main<KL_RainOnGlass>();
  r.Main<MRV_BrownAnimation>();
  r.Main<MRV_Firefly>();
}

}  // namespace zv
