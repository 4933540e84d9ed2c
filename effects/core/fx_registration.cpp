#include "effects/core/fx_registration.h"

#include "effects/core/move_waterfall.h"

namespace zv {

void RegisterEffectClasses(ClassRegistration& r) {
  r.Main<KL_MoveFX>();
  r.Main<KL_WaterfallFX>();
}

}  // namespace zv
