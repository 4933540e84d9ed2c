// Reads a WAV file held in memory with the multimedia file functions (a "MEM " file over
// the bytes): the RIFF form "WAVE", its "fmt " chunk and the samples of its "data" chunk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sound/core/wave_format.h"

namespace zv {

struct WaveSound {
  WaveFormat format;
  std::vector<uint8_t> samples;  // whole blocks, never empty in a parsed sound
};

// False, with `out` unchanged, for anything but a RIFF "WAVE" file whose "fmt " chunk
// passes ParseWaveFormat and whose "data" chunk holds at least one whole block inside the
// file. Nothing outside [data, data + size) is read.
bool ReadWaveFromMemory(const uint8_t* data, size_t size, WaveSound* out);

}  // namespace zv
