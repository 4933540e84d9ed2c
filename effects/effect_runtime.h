// The shader brushes' run-time side: every effect class runs as a KL_BrushObj.
#pragma once

namespace zv {

// Installs the family's maker (program start-up and tests).
void InstallEffectRuntime();

}  // namespace zv
