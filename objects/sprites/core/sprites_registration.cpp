#include "objects/sprites/core/sprites_registration.h"

namespace zv {

void RegisterSpriteClasses(ClassRegistration&) {}

}  // namespace zv
