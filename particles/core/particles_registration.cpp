/*
 * Hands fourteen concrete generator classes to the caller's registration object, one Main call per
 * class; the levels they share, such as KL_SingleRectGN and KL_PathGenerator, are not listed,
 * since they serve here only as bases.
 */
#include "particles/core/particles_registration.h"

#include "particles/core/air_brush.h"
#include "particles/core/aurora.h"
#include "particles/core/fireworks.h"
#include "particles/core/lightning.h"
#include "particles/core/radial_rays.h"
#include "particles/core/smoke.h"
#include "particles/core/sprite_animations.h"

namespace zv {

void RegisterParticleClasses(ClassRegistration& r) {
  r.Main<KL_Bling>();
  r.Main<KL_CustomAirBrush>();
  r.Main<KL_TwinklingStars>();
  r.Main<KL_Aurora>();
  r.Main<KL_AnimatedFont>();
  r.Main<KL_FallingStars>();
  r.Main<KL_FireworkSimple>();
  r.Main<KL_LightningGN>();
  r.Main<KL_Plant>();
  r.Main<KL_RadialRays>();
  r.Main<KL_Smoke>();
  r.Main<KL_StaticAnimation>();
  r.Main<KL_BrownAnimation>();
  r.Main<KL_PathAnimtion>();
}

}  // namespace zv
