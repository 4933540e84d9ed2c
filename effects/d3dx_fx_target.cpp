// The target is header-only today; this file gives the library its one object.
#include "effects/d3dx_fx_target.h"
