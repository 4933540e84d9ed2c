// WAV files made in memory for the tests: a RIFF "WAVE" form with any "fmt " and "data"
// contents, sizes and extra chunks, so that good and damaged files come from one place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zv::test {

struct WaveChunk {
  std::string id;             // four characters
  std::vector<uint8_t> body;
  int64_t declaredSize = -1;  // -1: the body's size
};

inline void PutLe(std::vector<uint8_t>& b, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A PCM "fmt " body of 16 bytes (18 with `withExtraSize`).
inline std::vector<uint8_t> PcmFormat(uint16_t channels, uint32_t rate, uint16_t bits, bool withExtraSize = false) {
  std::vector<uint8_t> b;
  const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
  PutLe(b, 1, 2);
  PutLe(b, channels, 2);
  PutLe(b, rate, 4);
  PutLe(b, rate * align, 4);
  PutLe(b, align, 2);
  PutLe(b, bits, 2);
  if (withExtraSize) PutLe(b, 0, 2);
  return b;
}

// `count` distinct bytes (a ramp), so a copy that is off by one shows.
inline std::vector<uint8_t> Samples(size_t count) {
  std::vector<uint8_t> b(count);
  for (size_t i = 0; i < count; ++i) b[i] = static_cast<uint8_t>(i * 7 + 3);
  return b;
}

// "RIFF" size "WAVE" and the chunks, each padded to an even size as RIFF wants.
inline std::vector<uint8_t> RiffFile(const std::vector<WaveChunk>& chunks, const char* form = "WAVE",
                                     const char* riff = "RIFF") {
  std::vector<uint8_t> body(form, form + 4);
  for (const WaveChunk& c : chunks) {
    body.insert(body.end(), c.id.begin(), c.id.end());
    PutLe(body, static_cast<uint32_t>(c.declaredSize < 0 ? c.body.size() : c.declaredSize), 4);
    body.insert(body.end(), c.body.begin(), c.body.end());
    if (c.body.size() % 2) body.push_back(0);
  }
  std::vector<uint8_t> file(riff, riff + 4);
  PutLe(file, static_cast<uint32_t>(body.size()), 4);
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

// A plain PCM file: 16-byte format, then the samples.
inline std::vector<uint8_t> PcmFile(uint16_t channels, uint32_t rate, uint16_t bits, size_t sampleBytes) {
  return RiffFile({{"fmt ", PcmFormat(channels, rate, bits)}, {"data", Samples(sampleBytes)}});
}

}  // namespace zv::test
