/*
 * Validates the format and sample data sizes of a WAV file. ParseWaveFormat decodes little-endian
 * fields at fixed offsets and rebuilds them as a record whose length agrees with its extra-size
 * field. UsableDataBytes needs the block alignment to decide how many sample bytes count.
 */
#include "sound/core/wave_format.h"

#include <cstring>

namespace zv {

namespace {
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
}  // namespace

bool ParseWaveFormat(const uint8_t* chunk, size_t size, WaveFormat* out) {
  if (!chunk || size < kPcmFormatBytes) return false;
  // Filled locally and moved to the caller only at the end, so a refused chunk changes nothing
  // there.
  WaveFormat format;
  format.formatTag = Le16(chunk);
  format.channels = Le16(chunk + 2);
  format.samplesPerSecond = Le32(chunk + 4);
  format.averageBytesPerSecond = Le32(chunk + 8);
  format.blockAlign = Le16(chunk + 12);
  format.bitsPerSample = Le16(chunk + 14);
  if (format.channels == 0 || format.samplesPerSecond == 0 || format.averageBytesPerSecond == 0 ||
      format.blockAlign == 0)
    return false;
  // A 16-byte chunk has no extra-size field; PCM has no extra bytes whatever the field says.
  uint16_t extra = size >= kWaveFormatExBytes ? Le16(chunk + 16) : 0;
  if (format.formatTag == kWaveFormatPcm) extra = 0;
  if (extra && size < kWaveFormatExBytes + size_t{extra}) return false;
  format.record.assign(kWaveFormatExBytes + extra, 0);
  std::memcpy(format.record.data(), chunk, kPcmFormatBytes);
  // The size field is written from the accepted count, not copied, so PCM gets 0 here even if its
  // chunk announced more.
  format.record[16] = static_cast<uint8_t>(extra);
  format.record[17] = static_cast<uint8_t>(extra >> 8);
  if (extra) std::memcpy(format.record.data() + kWaveFormatExBytes, chunk + kWaveFormatExBytes, extra);
  *out = std::move(format);
  return true;
}

uint32_t UsableDataBytes(uint32_t declared, uint64_t available, uint16_t blockAlign) {
  if (blockAlign == 0 || declared > available || declared > kMaxSoundBufferBytes) return 0;
  // With 1003 bytes and blocks of 4, the remainder 3 is dropped and 1000 are used.
  return declared - declared % blockAlign;
}

}  // namespace zv
