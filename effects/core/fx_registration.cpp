/*
 * Enters the effect classes into the caller's class registration, one Main call per class and
 * nothing kept here.
 */
#include "effects/core/fx_registration.h"

#include "effects/core/background_copy.h"
#include "effects/core/cloud.h"
#include "effects/core/day_to_night.h"
#include "effects/core/expand_radial_wave.h"
#include "effects/core/fire_fx.h"
#include "effects/core/light_fx.h"
#include "effects/core/light_fx_ii.h"
#include "effects/core/move_waterfall.h"
#include "effects/core/pattern_brush.h"
#include "effects/core/perspective_stretch.h"
#include "effects/core/rotation_bend.h"
#include "effects/core/tarnvale_warps.h"
#include "effects/core/water_fx.h"
#include "effects/core/waves_fx.h"

namespace zv {

// The class is passed only as a template argument, so its tag, version and stored fields have to
// be reachable as static members. A further effect class needs its header included above and its
// own line here; its intermediate base levels do not.
void RegisterEffectClasses(ClassRegistration& r) {
  r.Main<KL_MoveFX>();
  r.Main<KL_WaterfallFX>();
  r.Main<KL_FireFX>();
  r.Main<KL_PatternBrush>();
  r.Main<KL_PatternBrushC>();
  r.Main<KL_BackgroundCopy>();
  r.Main<KL_WavesFX>();
  r.Main<KL_WaterFX>();
  r.Main<KL_LightFX>();
  r.Main<KL_LightFX_II>();
  r.Main<KL_ExpandFX>();
  r.Main<KL_RadialWaveFX>();
  r.Main<KL_RotationFX>();
  r.Main<KL_BendFX>();
  r.Main<KL_PerspectiveFX>();
  r.Main<KL_StretchFX>();
  r.Main<KL_DayToNight>();
  r.Main<KL_TarnvaleLinear>();
  r.Main<KL_TarnvaleRadial>();
  r.Main<KL_TarnvaleVortical>();
  r.Main<KL_CloudFX>();
}

}  // namespace zv
