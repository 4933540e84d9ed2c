// The sound side on a machine without an audio device (run with an ALSA configuration
// that names none): the device is refused on every call, never reported ready later, and
// everything that would use it does nothing.
#include <gtest/gtest.h>

#include "probe_object.h"
#include "sound/sound_device.h"
#include "sound/wav_item.h"

namespace zv {
namespace {

TEST(NoSoundDevice, FirstFailureStaysTheAnswer) {
  HWND window = CreateWindowW(L"STATIC", L"sound", WS_POPUP, 0, 0, 16, 16, nullptr, nullptr, nullptr, nullptr);
  EXPECT_FALSE(InitDirectSound(window));
  EXPECT_FALSE(InitDirectSound(window));
  EXPECT_EQ(SoundDevice(), nullptr);
  EXPECT_EQ(PrimarySoundBuffer(), nullptr);
  SetMasterVolume(-2000);
  StopPrimaryBuffer();

  test::RegisterTestClasses();
  KL_WAV_Constructor item;
  item.Load();
  item.Tick(0.5f);
  item.Stop();
  EXPECT_EQ(item.buffer(), nullptr);
  ReleaseDirectSound();
  DestroyWindow(window);
}

}  // namespace
}  // namespace zv
