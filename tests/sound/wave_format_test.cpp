// The checks of "fmt " and "data" chunks over their bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "sound/core/wave_format.h"

namespace zv {
namespace {

// Checks ParseWaveFormat and UsableDataBytes on chunks put together byte by byte. Put16 and Put32
// append values low byte first, as RIFF stores them, whatever the machine's own order. Chunk turns
// a Fields into a body of a chosen length, so a test can spoil one field or the length and leave
// the rest valid.
void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, static_cast<uint16_t>(v));
  Put16(b, static_cast<uint16_t>(v >> 16));
}

// The defaults agree with each other: 2 channels of 16 bits make a block of 4 bytes, and 44100
// blocks make 176400 bytes a second.
struct Fields {
  uint16_t tag = 1, channels = 2;
  uint32_t rate = 44100, average = 176400;
  uint16_t align = 4, bits = 16;
};

// Writes 18 bytes, then cuts or pads them to `size`: 4 keeps only the tag and the channels, 16
// drops the extra size, and 40 adds 22 bytes of `fill`.
std::vector<uint8_t> Chunk(const Fields& f, size_t size, uint16_t extra = 0, uint8_t fill = 0xAB) {
  std::vector<uint8_t> b;
  Put16(b, f.tag);
  Put16(b, f.channels);
  Put32(b, f.rate);
  Put32(b, f.average);
  Put16(b, f.align);
  Put16(b, f.bits);
  Put16(b, extra);
  b.resize(size, fill);
  return b;
}

TEST(WaveFormat, PcmChunksOf16And18BytesGiveAnExactRecord) {
  // The announced 22 extra bytes are present only at size 40; at 18 they are missing, and at 16
  // the field itself is cut off.
  for (size_t size : {size_t{16}, size_t{18}, size_t{40}}) {
    // A PCM chunk's extra-size field is ignored, whatever it says.
    const std::vector<uint8_t> chunk = Chunk({}, size, 22);
    WaveFormat f;
    ASSERT_TRUE(ParseWaveFormat(chunk.data(), chunk.size(), &f)) << size;
    EXPECT_EQ(f.formatTag, kWaveFormatPcm);
    EXPECT_EQ(f.channels, 2);
    EXPECT_EQ(f.samplesPerSecond, 44100u);
    EXPECT_EQ(f.averageBytesPerSecond, 176400u);
    EXPECT_EQ(f.blockAlign, 4);
    EXPECT_EQ(f.bitsPerSample, 16);
    ASSERT_EQ(f.record.size(), kWaveFormatExBytes);
    EXPECT_TRUE(std::equal(f.record.begin(), f.record.begin() + 16, chunk.begin()));
    // The extra size becomes 0 although the longer chunks say 22, so the record never announces
    // bytes that it does not hold.
    EXPECT_EQ(f.record[16], 0);
    EXPECT_EQ(f.record[17], 0);
  }
}

TEST(WaveFormat, ExtraBytesAreTakenOnlyFromInsideTheChunk) {
  Fields adpcm;
  adpcm.tag = 2;
  const std::vector<uint8_t> whole = Chunk(adpcm, 18 + 32, 32, 0x5A);
  WaveFormat f;
  ASSERT_TRUE(ParseWaveFormat(whole.data(), whole.size(), &f));
  ASSERT_EQ(f.record.size(), 18u + 32u);
  // The last byte is the fill value, so the extra part was copied to its end.
  EXPECT_EQ(f.record.back(), 0x5A);
  // One byte short of what the chunk announces: refused, nothing read past it.
  WaveFormat untouched;
  EXPECT_FALSE(ParseWaveFormat(whole.data(), whole.size() - 1, &untouched));
  EXPECT_TRUE(untouched.record.empty());
  // A non-PCM chunk of 16 bytes announces nothing and gets an empty extra part.
  const std::vector<uint8_t> bare = Chunk(adpcm, 16);
  // `f` still holds the 50-byte record from the first parse, so the size also shows that a new
  // parse replaces the record and does not append to it.
  ASSERT_TRUE(ParseWaveFormat(bare.data(), bare.size(), &f));
  EXPECT_EQ(f.record.size(), kWaveFormatExBytes);
}

TEST(WaveFormat, RefusesShortChunksAndZeroRatesChannelsAndAlignment) {
  struct Case {
    const char* what;
    Fields fields;
    size_t size;
  };
  // Each differs from the valid defaults in one field, so a refusal at 18 bytes can only come from
  // that zero.
  Fields noRate, noAverage, noAlign, noChannels;
  noRate.rate = 0;
  noAverage.average = 0;
  noAlign.align = 0;
  noChannels.channels = 0;
  const Case cases[] = {
      {"4 bytes", {}, 4},        {"15 bytes", {}, 15},          {"zero rate", noRate, 18},
      {"zero average", noAverage, 18}, {"zero block align", noAlign, 18}, {"no channels", noChannels, 18},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> chunk = Chunk(c.fields, c.size);
    WaveFormat f;
    EXPECT_FALSE(ParseWaveFormat(chunk.data(), chunk.size(), &f)) << c.what;
  }
  WaveFormat f;
  // 18 is an accepted size, so it is the null pointer that is refused.
  EXPECT_FALSE(ParseWaveFormat(nullptr, 18, &f));
}

TEST(WaveFormat, UsableDataIsWholeBlocksThatTheFileHolds) {
  struct Case {
    uint32_t declared;
    uint64_t available;
    uint16_t align;
    uint32_t usable;
  };
  // With 4-byte blocks, 4002 loses its remainder of 2 and gives 4000. A chunk that runs past the
  // file gives 0, not the 3996 bytes of whole blocks still there. In the last case the file has
  // room to spare, so only the size limit can refuse it.
  const Case cases[] = {
      {4000, 4000, 4, 4000},
      {4002, 5000, 4, 4000},                       // a partial block is dropped
      {4000, 3999, 4, 0},                          // the file ends early
      {0, 100, 4, 0},                              // no samples
      {3, 100, 4, 0},                              // not one block
      {4000, 4000, 0, 0},                          // no alignment
      {kMaxSoundBufferBytes, kMaxSoundBufferBytes, 1, kMaxSoundBufferBytes},
      {kMaxSoundBufferBytes + 1, uint64_t{1} << 40, 1, 0},  // larger than any buffer
  };
  for (const Case& c : cases)
    EXPECT_EQ(UsableDataBytes(c.declared, c.available, c.align), c.usable) << c.declared << " of " << c.available;
}

}  // namespace
}  // namespace zv
