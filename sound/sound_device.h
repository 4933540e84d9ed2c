// The one DirectSound device of the process and its looping primary buffer, which carries
// the master volume. Every sound buffer of the program is made on this device.
#pragma once

#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

namespace zv {

// Flag of every buffer the program makes: it keeps playing while another program has
// the focus.
inline constexpr DWORD kSoundBufferFlags = DSBCAPS_STICKYFOCUS;

// Creates the device on the default output, its primary buffer and starts that looping.
// Only the first call tries; every call returns that attempt's outcome, so a device that
// could not be made is never reported as ready later. On failure nothing is kept.
bool InitDirectSound(HWND window);
// The device and primary buffer; null until InitDirectSound succeeded.
IDirectSound8* SoundDevice();
IDirectSoundBuffer* PrimarySoundBuffer();
// Releases both (at exit); a later InitDirectSound tries again.
void ReleaseDirectSound();

}  // namespace zv
