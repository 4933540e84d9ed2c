#include "particles/core/particles_registration.h"

#include "particles/core/air_brush.h"

namespace zv {

void RegisterParticleClasses(ClassRegistration& r) {
  r.Main<KL_Bling>();
  r.Main<KL_CustomAirBrush>();
  r.Main<KL_TwinklingStars>();
}

}  // namespace zv
