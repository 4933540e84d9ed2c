// A render unit's first frame: the splash square ("KLR"/5 of the program) on black.
#pragma once

#include <d3d9.h>

namespace zv {

class LoadingQuad;

// Builds the quad for the current back buffer when it has none, then draws the frame.
// False when the scene could not begin (the next frame tries again).
bool DrawSplashFrame(IDirect3DDevice9* device, LoadingQuad& splash);

}  // namespace zv
