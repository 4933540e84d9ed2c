// WAV files read from memory through the multimedia file functions: good files in their
// usual shapes, and a table of damaged ones that must be refused without reading outside
// the bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "sound/wave_memory.h"
#include "wave_bytes.h"

namespace zv {
namespace {

using test::PcmFile;
using test::PcmFormat;
using test::RiffFile;
using test::Samples;
using test::WaveChunk;

// The bytes in a heap block of exactly their size, so that a read past the end would be
// outside the block.
std::unique_ptr<uint8_t[]> Exact(const std::vector<uint8_t>& bytes) {
  // The allocation is exactly the file's size, whereas a vector may have spare capacity behind its
  // last byte.
  auto block = std::make_unique<uint8_t[]>(bytes.size());
  std::memcpy(block.get(), bytes.data(), bytes.size());
  return block;
}

bool Read(const std::vector<uint8_t>& bytes, WaveSound* out) {
  // The block is freed when this returns, so the samples that callers compare afterwards must have
  // been copied into `out`.
  auto block = Exact(bytes);
  return ReadWaveFromMemory(block.get(), bytes.size(), out);
}

TEST(WaveMemory, ReadsFormatAndSamplesOfUsualFiles) {
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    uint16_t channels, align;
    uint32_t rate;
    size_t samples;
  };
  // The expected block align is channels times bytes per sample: 2 x 16 / 8 = 4 for the stereo
  // files, 1 x 8 / 8 = 1 for the 8-bit one. RIFF pads a chunk of odd size to an even length, and
  // in the 801-byte case the pad byte must not turn up among the samples.
  const Case cases[] = {
      {"16-bit stereo, 16-byte format", PcmFile(2, 44100, 16, 4000), 2, 4, 44100, 4000},
      {"8-bit mono, odd data size", PcmFile(1, 8000, 8, 801), 1, 1, 8000, 801},
      {"18-byte format, chunks before and between",
       RiffFile({{"LIST", Samples(9)}, {"fmt ", PcmFormat(2, 22050, 16, true)}, {"fact", Samples(4)},
                 {"data", Samples(400)}}),
       2, 4, 22050, 400},
      {"data before format", RiffFile({{"data", Samples(64)}, {"fmt ", PcmFormat(1, 11025, 16)}}), 1, 2, 11025, 64},
  };
  for (const Case& c : cases) {
    WaveSound sound;
    // A refused file ends the whole test, since the checks below need a sound that was read.
    ASSERT_TRUE(Read(c.file, &sound)) << c.what;
    EXPECT_EQ(sound.format.channels, c.channels) << c.what;
    EXPECT_EQ(sound.format.blockAlign, c.align) << c.what;
    EXPECT_EQ(sound.format.samplesPerSecond, c.rate) << c.what;
    EXPECT_EQ(sound.samples, Samples(c.samples)) << c.what;
  }
}

TEST(WaveMemory, DropsAPartialLastBlock) {
  WaveSound sound;
  // A block is 4 bytes here, so 4003 bytes hold 1000 whole blocks, and the 3 bytes left over are
  // dropped without refusing the file.
  ASSERT_TRUE(Read(PcmFile(2, 44100, 16, 4003), &sound));
  EXPECT_EQ(sound.samples, Samples(4000));
}

TEST(WaveMemory, RefusesDamagedFiles) {
  std::vector<uint8_t> zeroRate = PcmFormat(2, 44100, 16);
  // The sample rate is at bytes 4 to 7 of the format, the bytes per second at 8 to 11 and the
  // block align at 12 and 13, so each copy spoils one field only.
  zeroRate[4] = zeroRate[5] = zeroRate[6] = zeroRate[7] = 0;
  std::vector<uint8_t> zeroAverage = PcmFormat(2, 44100, 16);
  zeroAverage[8] = zeroAverage[9] = zeroAverage[10] = zeroAverage[11] = 0;
  std::vector<uint8_t> zeroAlign = PcmFormat(2, 44100, 16);
  zeroAlign[12] = zeroAlign[13] = 0;
  const std::vector<uint8_t> format = PcmFormat(2, 44100, 16);
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
  };
  // A third value in a chunk is the size it claims in place of its real one: 401 is one byte too
  // many. With the data at offset 44, a 32-bit sum 44 + 0xFFFFFFF0 would wrap to 28 and seem to
  // lie inside the file.
  const Case cases[] = {
      {"empty RIFF", RiffFile({})},
      {"not RIFF", RiffFile({{"fmt ", format}, {"data", Samples(400)}}, "WAVE", "RIFX")},
      {"form not WAVE", RiffFile({{"fmt ", format}, {"data", Samples(400)}}, "AVI ")},
      {"no format", RiffFile({{"data", Samples(400)}})},
      {"no data", RiffFile({{"fmt ", format}})},
      {"format chunk of 4 bytes", RiffFile({{"fmt ", {format.begin(), format.begin() + 4}}, {"data", Samples(400)}})},
      {"format chunk of 15 bytes", RiffFile({{"fmt ", {format.begin(), format.begin() + 15}}, {"data", Samples(400)}})},
      {"zero sample rate", RiffFile({{"fmt ", zeroRate}, {"data", Samples(400)}})},
      {"zero bytes per second", RiffFile({{"fmt ", zeroAverage}, {"data", Samples(400)}})},
      {"zero block align", RiffFile({{"fmt ", zeroAlign}, {"data", Samples(400)}})},
      {"empty data", RiffFile({{"fmt ", format}, {"data", {}}})},
      {"data shorter than a block", RiffFile({{"fmt ", format}, {"data", Samples(3)}})},
      {"data larger than the file", RiffFile({{"fmt ", format}, {"data", Samples(400), 401}})},
      {"data size near 4 GiB", RiffFile({{"fmt ", format}, {"data", Samples(400), 0xFFFFFFF0}})},
      {"format larger than the file", RiffFile({{"data", Samples(40)}, {"fmt ", format, 0x7FFFFFF0}})},
  };
  for (const Case& c : cases) {
    WaveSound untouched;
    // Known samples put in beforehand show that a refusal leaves the caller's sound as it was.
    untouched.samples = {1, 2, 3};
    EXPECT_FALSE(Read(c.file, &untouched)) << c.what;
    EXPECT_EQ(untouched.samples, (std::vector<uint8_t>{1, 2, 3})) << c.what;
  }
  WaveSound sound;
  // The length is not zero here and the pointer is good in the last check, so each call tests one
  // bad argument alone.
  EXPECT_FALSE(ReadWaveFromMemory(nullptr, 100, &sound));
  const std::vector<uint8_t> good = PcmFile(2, 44100, 16, 400);
  EXPECT_FALSE(ReadWaveFromMemory(good.data(), 0, &sound));
}

TEST(WaveMemory, EveryTruncationIsRefused) {
  // A file cut anywhere loses part of its data chunk at least.
  const std::vector<uint8_t> file = RiffFile({{"LIST", Samples(6)}, {"fmt ", PcmFormat(2, 44100, 16, true)},
                                              {"data", Samples(64)}});
  // The data chunk comes last and has an even size, so the file's last byte is a sample and not
  // padding. Cutting that byte leaves 63 of 64, which must be refused and not trimmed to whole
  // blocks.
  for (size_t length = 1; length < file.size(); ++length) {
    const std::vector<uint8_t> cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
    WaveSound sound;
    EXPECT_FALSE(Read(cut, &sound)) << "cut at " << length;
  }
}

}  // namespace
}  // namespace zv
