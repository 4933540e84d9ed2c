// Hooks of the test build of the screensaver (zentavo_testhooks.scr), which end-to-end
// tests use to reach paths no input can force under Wine: a device that asks for a reset,
// and frames of a known colour in place of the application's drawing. In the shipped
// build every hook is an empty inline function.
#pragma once

#include <d3d9.h>

#include <string>

namespace test_hooks {
#ifdef ZV_TEST_HOOKS
// The device's cooperative level, or D3DERR_DEVICENOTRESET once when the test asks for it.
HRESULT CooperativeLevel(HRESULT real);
// Records a step of the run (invalidated, reset, restored) for the test to read.
void Note(const wchar_t* what);
// The presentation parameters a reset uses: the unit's own, or ones the device must
// refuse when the test asks for a failing reset.
D3DPRESENT_PARAMETERS ResetParameters(const D3DPRESENT_PARAMETERS& real);
// True when the test asks that no device be accepted (as on a machine whose adapters
// lack what the show needs).
bool RefuseDevices();
// True when the test asks that the saver's windows cannot be made (as when the system
// has no desktop to give them).
bool RefuseWindows();
// Called before the document is read; waits there when the test asks to hold the splash.
void BeforeDocumentLoad();
// Called as the application restores its device objects; throws when the test asks for a
// restore that fails with an exception.
void BeforeRestore();
// Counts a presented frame of a unit; the first one of each unit is noted.
void Presented(int unit);
// Draws the frame itself when the test asks for plain frames; true when it did.
bool Render(IDirect3DDevice9* device, float time);
// The slide the test asks the show to hold, or -1: the number in the file that
// ZV_TEST_SLIDE_FILE names, read again at most every 100 ms.
int HeldSlide();
// Notes a step with numbers after it ("device 0 1024 768").
template <typename... Numbers>
void Note(const wchar_t* what, Numbers... numbers) {
  std::wstring line = what;
  ((line += L" " + std::to_wstring(static_cast<long long>(numbers))), ...);
  Note(line.c_str());
}
#else
template <typename... Numbers>
inline void Note(const wchar_t*, Numbers...) {}
inline HRESULT CooperativeLevel(HRESULT real) { return real; }
inline void Presented(int) {}
inline bool RefuseDevices() { return false; }
inline bool RefuseWindows() { return false; }
inline void BeforeDocumentLoad() {}
inline void BeforeRestore() {}
inline D3DPRESENT_PARAMETERS ResetParameters(const D3DPRESENT_PARAMETERS& real) { return real; }
inline bool Render(IDirect3DDevice9*, float) { return false; }
inline int HeldSlide() { return -1; }
#endif
}  // namespace test_hooks
