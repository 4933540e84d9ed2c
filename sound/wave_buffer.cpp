#include "sound/wave_buffer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "sound/sound_device.h"

namespace zv {

using Microsoft::WRL::ComPtr;

ComPtr<IDirectSoundBuffer8> CreateWaveBuffer(IDirectSound8* device, const WaveSound& sound) {
  if (!device || sound.samples.empty() || sound.format.record.size() < kWaveFormatExBytes) return nullptr;
  // DirectSound takes a non-const format; it only reads it.
  std::vector<uint8_t> format = sound.format.record;
  DSBUFFERDESC desc{};
  desc.dwSize = sizeof(desc);
  desc.dwFlags = kSoundBufferFlags | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
  desc.dwBufferBytes = static_cast<DWORD>(sound.samples.size());
  desc.lpwfxFormat = reinterpret_cast<WAVEFORMATEX*>(format.data());
  ComPtr<IDirectSoundBuffer> plain;
  if (FAILED(device->CreateSoundBuffer(&desc, &plain, nullptr))) return nullptr;
  ComPtr<IDirectSoundBuffer8> buffer;
  // MinGW's dsound.h declares no uuidof for this interface: ask by its IID.
  if (FAILED(plain->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(buffer.GetAddressOf()))))
    return nullptr;
  void* first = nullptr;
  void* second = nullptr;
  DWORD firstBytes = 0, secondBytes = 0;
  if (FAILED(buffer->Lock(0, 0, &first, &firstBytes, &second, &secondBytes, DSBLOCK_ENTIREBUFFER))) return nullptr;
  // The whole buffer comes back in one piece; copy no more than either side holds.
  const size_t copied = std::min<size_t>(firstBytes, sound.samples.size());
  if (first) std::memcpy(first, sound.samples.data(), copied);
  buffer->Unlock(first, firstBytes, second, secondBytes);
  return buffer;
}

}  // namespace zv
