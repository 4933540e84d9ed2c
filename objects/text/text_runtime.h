// The text objects' run-time side. Their run-time objects come from the families they are
// built on (the effect-drawn sprites' KL_FXObj for the newer texts, the particle systems'
// run-time object for the older ones); this installs what the text links ask of the
// player: the window-to-picture mapping of a pointer and the system's hand cursor.
#pragma once

namespace zv {

// Installs them (program start-up and tests).
void InstallTextRuntime();

}  // namespace zv
