// Hooks of the test build of the screensaver (zentavo_testhooks.scr), which end-to-end
// tests use to reach paths no input can force under Wine: a device that asks for a reset,
// and frames of a known colour in place of the application's drawing. In the shipped
// build every hook is an empty inline function.
#pragma once

#include <d3d9.h>

namespace test_hooks {
#ifdef ZV_TEST_HOOKS
// The device's cooperative level, or D3DERR_DEVICENOTRESET once when the test asks for it.
HRESULT CooperativeLevel(HRESULT real);
// Records a step of the run (invalidated, reset, restored) for the test to read.
void Note(const wchar_t* what);
// Draws the frame itself when the test asks for plain frames; true when it did.
bool Render(IDirect3DDevice9* device, float time);
#else
inline HRESULT CooperativeLevel(HRESULT real) { return real; }
inline void Note(const wchar_t*) {}
inline bool Render(IDirect3DDevice9*, float) { return false; }
#endif
}  // namespace test_hooks
