/*
 * Adds the sprite objects' constructors to the registration it is given, one call per class.
 */
#include "objects/sprites/core/sprites_registration.h"

#include "objects/sprites/core/discharge_fx.h"
#include "objects/sprites/core/drifting_sprites.h"
#include "objects/sprites/core/explosion.h"
#include "objects/sprites/core/flow_sprites.h"
#include "objects/sprites/core/placed_sprites.h"

namespace zv {

void RegisterSpriteClasses(ClassRegistration& r) {
  // A new sprite class needs its own line in this list as well as the include that declares its
  // constructor; without the line this function does not register it.
  r.Main<KL_GodRayConstructor>();
  r.Main<KL_SparkleConstructor>();
  r.Main<KL_FishConstructor>();
  r.Main<KL_BirdConstructor>();
  r.Main<KL_GhostConstructor>();
  r.Main<KL_FogConstructor>();
  r.Main<KL_LightingConstructor>();
  r.Main<KL_GrassConstructor>();
  r.Main<KL_FlowConstructor>();
  r.Main<KL_RainConstructor>();
  r.Main<KL_StatObjConstructor>();
  r.Main<KL_FlowerConstructor>();
  r.Main<KL_DischargeConstructor>();
  r.Main<KL_DischargeFXConstructor>();
  r.Main<KL_ExplosionConstructor>();
}

}  // namespace zv
