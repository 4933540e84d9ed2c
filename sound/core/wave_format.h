// Checks of the two chunks of a WAV file that the player uses, over their bytes as the file
// holds them, so that nothing outside a chunk is ever read and DirectSound is never given a
// format it would divide by zero with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zv {

inline constexpr uint16_t kWaveFormatPcm = 1;
// The smallest "fmt " chunk: the PCM format without its extra-size field.
inline constexpr size_t kPcmFormatBytes = 16;
// WAVEFORMATEX with its extra-size field, the record DirectSound takes.
inline constexpr size_t kWaveFormatExBytes = 18;
// DirectSound's largest buffer (DSBSIZE_MAX).
inline constexpr uint32_t kMaxSoundBufferBytes = 0x0FFFFFFF;

struct WaveFormat {
  uint16_t formatTag = 0;
  uint16_t channels = 0;
  uint32_t samplesPerSecond = 0;
  uint32_t averageBytesPerSecond = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
  // The WAVEFORMATEX record DirectSound is given: 18 bytes plus the extra bytes its size
  // field announces (none for PCM), all taken from inside the chunk.
  std::vector<uint8_t> record;
};

// The format of a "fmt " chunk of `size` bytes. False, with `out` unchanged, when the chunk
// is shorter than 16 bytes, shorter than the extra bytes it announces, or has no channels,
// a zero sample rate, zero average bytes per second or a zero block alignment.
bool ParseWaveFormat(const uint8_t* chunk, size_t size, WaveFormat* out);

// The number of sample bytes to copy from a "data" chunk that declares `declared` bytes of
// which `available` are in the file: the declared size rounded down to whole blocks; 0
// (refused) when the file holds fewer bytes than declared, when not even one block is
// there, or when it is larger than a sound buffer can be.
uint32_t UsableDataBytes(uint32_t declared, uint64_t available, uint16_t blockAlign);

}  // namespace zv
