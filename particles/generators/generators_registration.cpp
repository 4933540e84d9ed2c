/*
 * Enters the eleven concrete generator classes in the registration object the caller passes, one
 * Main call for each type; a header can supply more than one of them, so the includes and the
 * calls do not match line for line.
 */
#include "particles/generators/generators_registration.h"

#include "particles/generators/aurora.h"
#include "particles/generators/fireworks.h"
#include "particles/generators/lightning.h"
#include "particles/generators/radial_rays.h"
#include "particles/generators/smoke.h"
#include "particles/generators/sprite_animations.h"

namespace zv {

void RegisterGeneratorClasses(ClassRegistration& r) {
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
