#include "objects/sprites/sprites_runtime.h"

namespace zv {

void InstallSpriteRuntime() {}

}  // namespace zv
