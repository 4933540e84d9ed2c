#include "objects/text/text_runtime.h"

namespace zv {

void InstallTextRuntime() {}

}  // namespace zv
