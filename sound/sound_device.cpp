/*
 * Holds the process's DirectSound device, its primary buffer and the outcome of creating them in
 * one shared record. InitDirectSound fills the record, the volume and stop calls act on the
 * primary buffer it holds, and ReleaseDirectSound empties it so that creation can be tried again.
 */
#include "sound/sound_device.h"

#include <wrl/client.h>

namespace zv {

namespace {
using Microsoft::WRL::ComPtr;

enum class Outcome { NotTried, Ready, Failed };

struct SoundGlobals {
  Outcome outcome = Outcome::NotTried;
  ComPtr<IDirectSound8> device;
  ComPtr<IDirectSoundBuffer> primary;
};

SoundGlobals& Globals() {
  static SoundGlobals globals;
  return globals;
}

bool CreateDevice(HWND window, SoundGlobals& g) {
  if (FAILED(DirectSoundCreate8(nullptr, &g.device, nullptr))) return false;
  if (FAILED(g.device->SetCooperativeLevel(window, DSSCL_NORMAL))) return false;
  DSBUFFERDESC desc{};
  desc.dwSize = sizeof(desc);
  // SetVolume works only on a buffer made with DSBCAPS_CTRLVOLUME. A primary buffer takes no size
  // or format here, so those fields stay zero.
  desc.dwFlags = kSoundBufferFlags | DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLVOLUME;
  if (FAILED(g.device->CreateSoundBuffer(&desc, &g.primary, nullptr))) return false;
  // A playing primary buffer keeps the output open between sounds.
  return SUCCEEDED(g.primary->Play(0, 0, DSBPLAY_LOOPING));
}
}  // namespace

bool InitDirectSound(HWND window) {
  SoundGlobals& g = Globals();
  if (g.outcome == Outcome::NotTried) {
    const bool ready = CreateDevice(window, g);
    if (!ready) {
      // CreateDevice can fail after the device exists, for instance at Play, so both pointers are
      // cleared.
      g.primary.Reset();
      g.device.Reset();
    }
    g.outcome = ready ? Outcome::Ready : Outcome::Failed;
  }
  return g.outcome == Outcome::Ready;
}

IDirectSound8* SoundDevice() { return Globals().device.Get(); }

IDirectSoundBuffer* PrimarySoundBuffer() { return Globals().primary.Get(); }

void SetMasterVolume(long level) {
  IDirectSoundBuffer* primary = PrimarySoundBuffer();
  if (!primary) return;
  primary->SetVolume(level);
  // Starts the buffer again after StopPrimaryBuffer; one already looping just continues.
  primary->Play(0, 0, DSBPLAY_LOOPING);
}

void StopPrimaryBuffer() {
  IDirectSoundBuffer* primary = PrimarySoundBuffer();
  if (!primary) return;
  primary->SetVolume(kSilentVolume);
  primary->Stop();
}

void ReleaseDirectSound() {
  SoundGlobals& g = Globals();
  if (g.primary) g.primary->Stop();
  g.primary.Reset();
  g.device.Reset();
  g.outcome = Outcome::NotTried;
}

}  // namespace zv
