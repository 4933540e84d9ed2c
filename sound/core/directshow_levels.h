// The arithmetic of the DirectShow sounds: IBasicAudio volumes and balances from the
// 0-100 values of the items and settings, and a stream's length in hundredths.
#pragma once

#include <cstdint>

namespace zv {

// IBasicAudio volume (hundredths of a decibel, -10000 to 0) of an MP3 item or the playlist:
// (v x 100 - 10000) x 0.4, so 100 is full volume and 0 is -40 dB. Values above 100 count
// as 100 (put_Volume refuses anything above 0).
long DirectShowVolume(uint32_t volume);
// The playlist's volume: silence (-10000) when muted.
long PlaylistVolume(uint32_t volume, bool muted);
// IBasicAudio balance of an MP3 item: (b x 200 - 10000) x 0.4, so 0 is -4000 (left), 50
// is centred and 100 is 4000 (right); values above 100 count as 100.
long DirectShowBalance(uint32_t balance);
// An MP3 item's length in hundredths of a second: whole seconds of a duration in units of
// 100 ns, times 100 (3.7 s gives 300). Negative durations give 0; huge ones stay within
// 32 bits.
int32_t WholeSecondHundredths(int64_t duration100ns);

}  // namespace zv
