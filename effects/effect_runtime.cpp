/*
 * Registers MakeBrushObj as the factory's maker for KL_FX_Constructor descriptions.
 */
#include "effects/effect_runtime.h"

#include "effects/brush_obj.h"

namespace zv {

void InstallEffectRuntime() { RuntimeFactory<KL_FX_Constructor>::Install(&MakeBrushObj); }

}  // namespace zv
