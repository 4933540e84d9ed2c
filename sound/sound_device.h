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
// The master volume (hundredths of a decibel, -10000 silent) on the primary buffer, which
// plays (again) looping. Nothing without a device.
void SetMasterVolume(long level);
// DirectSound's silence (DSBVOLUME_MIN), in hundredths of a decibel.
inline constexpr long kSilentVolume = -10000;

// Before a device reset (and at exit): the primary buffer silent and stopped. Silent, not
// at volume 0, which is DirectSound's full level: the sound buffers go on playing through
// a reset, and the user's level comes back with SetMasterVolume once it is over.
void StopPrimaryBuffer();
// Releases both (at exit, after every sound buffer); a later InitDirectSound tries again.
void ReleaseDirectSound();

}  // namespace zv
