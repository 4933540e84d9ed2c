/*
 * Gathers the families' registration functions in one table and registers them in a single call,
 * which has to come before a document's tagged objects are read.
 */
#include "runtime/show_core/scene_classes.h"

#include "effects/core/fx_registration.h"
#include "objects/meshes/core/meshes_registration.h"
#include "objects/sprites/core/sprites_registration.h"
#include "objects/text/core/text_registration.h"
#include "particles/core/particles_registration.h"
#include "particles/systems/core/systems_registration.h"
#include "render/lights/core/lights_registration.h"

namespace zv {

// The size 7 also stands in the header, so a new family changes both.
const AreaRegistrar kSceneClassAreas[7] = {
    RegisterPictureLightClasses, RegisterEffectClasses, RegisterParticleClasses, RegisterParticleSystemClasses,
    RegisterSpriteClasses,       RegisterTextClasses,   RegisterMeshClasses,
};

void RegisterSceneClasses() { RegisterDocumentClasses(kSceneClassAreas); }

}  // namespace zv
