// The DirectSound secondary buffer of a WAV sound: its format, volume and pan control,
// filled once with all its samples.
#pragma once

#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>
#include <wrl/client.h>

#include "sound/wave_memory.h"

namespace zv {

// Null when there is no device or DirectSound refuses the format or the buffer.
Microsoft::WRL::ComPtr<IDirectSoundBuffer8> CreateWaveBuffer(IDirectSound8* device, const WaveSound& sound);

}  // namespace zv
