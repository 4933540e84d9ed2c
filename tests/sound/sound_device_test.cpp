// The sound device and WAV items on DirectSound (the test environment's ALSA output is a
// file): the primary buffer, a WAV buffer's format and samples, and a WAV item read from a
// resource manager through its Load, Tick, Stop and Clone.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "document/document_writer.h"
#include "document/resource_buffer.h"
#include "document/timeline.h"
#include "probe_object.h"
#include "resources/doc_res_manager.h"
#include "runtime/show_core/doc_res_record.h"
#include "sound/sound_device.h"
#include "sound/wav_item.h"
#include "sound/wave_buffer.h"
#include "wave_bytes.h"

namespace zv {
namespace {

// Runs the DirectSound device and WAV items against real buffers and reads format, samples, levels
// and play status back from DirectSound itself. The device and its window serve the whole suite,
// so a level changed in one test would carry over to the next. A WAV item finds its bytes through
// the current resource manager, by name and by this stamp, so a manager has to be made current
// before Load. After that the time line's state, set by hand, decides what Tick does.
constexpr int64_t kStamp = 77;

class SoundDevice : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    test::RegisterTestClasses();
    window_ = CreateWindowW(L"STATIC", L"sound", WS_POPUP, 0, 0, 16, 16, nullptr, nullptr, nullptr, nullptr);
  }
  static void TearDownTestSuite() {
    // The device was set up with this window, so it is released before the window goes.
    ReleaseDirectSound();
    DestroyWindow(window_);
  }
  // Runs before each test, though only the first call has a device to create; later calls must
  // succeed and keep it.
  void SetUp() override { ASSERT_TRUE(InitDirectSound(window_)); }

  // A resource manager holding `bytes` as the stored file "a.wav".
  static std::unique_ptr<KL_DocResManager> ManagerWith(const std::vector<uint8_t>& bytes) {
    // The manager is built by writing a record and reading it back, so items get their file the
    // way a stored document supplies it. The caller must hold on to the result while items load.
    // It is null if the read fails.
    DocResRecord record;
    FileData file(u"a.wav");
    file.SetBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    record.storedFiles.push_back({u"a.wav", kStamp, {}});
    record.storedFiles.back().records.push_back(std::move(file));
    DocumentWriter w;
    WriteContext wctx = w.Context();
    record.Write(wctx);
    const std::vector<uint8_t> stored = w.Take();
    ResourceBuffer buffer(stored.data(), stored.size());
    ResourceArchive archive(&buffer);
    ReadContext ctx{&archive};
    auto manager = KL_DocResManager::ReadTagged(ctx);
    if (manager) manager->MakeCurrent();
    return manager;
  }

  static KL_WAV_Constructor Item(uint32_t volume, uint32_t balance, int32_t kind) {
    KL_WAV_Constructor item;
    item.file.Assign({u"a.wav", kStamp});
    item.volume.Set(volume);
    item.balance.Set(balance);
    item.timing.SetKind(kind);
    return item;
  }

  template <class Buffer>
  static DWORD Status(Buffer* buffer) {
    // If the query fails the status stays 0, which reads as not playing, but the failure is
    // reported as well.
    DWORD status = 0;
    EXPECT_HRESULT_SUCCEEDED(buffer->GetStatus(&status));
    return status;
  }

  static inline HWND window_ = nullptr;
};

TEST_F(SoundDevice, OneDeviceWithALoopingPrimaryBuffer) {
  // Within these tests the bare name means the fixture class, so the function that returns the
  // device needs its namespace.
  IDirectSound8* device = zv::SoundDevice();
  ASSERT_NE(device, nullptr);
  // A second call succeeds and must leave the existing device in place, as the unchanged pointer
  // shows.
  EXPECT_TRUE(InitDirectSound(window_));
  EXPECT_EQ(zv::SoundDevice(), device);
  IDirectSoundBuffer* primary = PrimarySoundBuffer();
  ASSERT_NE(primary, nullptr);
  DSBCAPS caps{};
  caps.dwSize = sizeof(caps);
  ASSERT_HRESULT_SUCCEEDED(primary->GetCaps(&caps));
  EXPECT_TRUE(caps.dwFlags & DSBCAPS_PRIMARYBUFFER);
  EXPECT_TRUE(caps.dwFlags & DSBCAPS_CTRLVOLUME);
  EXPECT_EQ(Status(primary) & (DSBSTATUS_PLAYING | DSBSTATUS_LOOPING), DWORD{DSBSTATUS_PLAYING | DSBSTATUS_LOOPING});

  // A reset silences and stops it; the master volume brings the level back and plays it
  // again.
  LONG level = 0;
  StopPrimaryBuffer();
  EXPECT_FALSE(Status(primary) & DSBSTATUS_PLAYING);
  ASSERT_HRESULT_SUCCEEDED(primary->GetVolume(&level));
  EXPECT_LE(level, -9000);  // Wine reports what its amplitude factor gives back
  // Setting the level also starts the stopped buffer again, so no separate call to play it is
  // needed.
  SetMasterVolume(-2500);
  EXPECT_TRUE(Status(primary) & DSBSTATUS_PLAYING);
  ASSERT_HRESULT_SUCCEEDED(primary->GetVolume(&level));
  EXPECT_NEAR(level, -2500, 5);
  // Back to full level, because the primary buffer is shared with the tests that follow.
  SetMasterVolume(0);
}

TEST_F(SoundDevice, WaveBufferHasTheFileFormatAndSamples) {
  WaveSound sound;
  const std::vector<uint8_t> file = test::PcmFile(1, 22050, 16, 2000);
  ASSERT_TRUE(ReadWaveFromMemory(file.data(), file.size(), &sound));
  auto buffer = CreateWaveBuffer(zv::SoundDevice(), sound);
  ASSERT_TRUE(buffer);
  WAVEFORMATEX format{};
  ASSERT_HRESULT_SUCCEEDED(buffer->GetFormat(&format, sizeof(format), nullptr));
  EXPECT_EQ(format.wFormatTag, WAVE_FORMAT_PCM);
  EXPECT_EQ(format.nChannels, 1);
  EXPECT_EQ(format.nSamplesPerSec, 22050u);
  // One channel of 16 bits makes a block of 2 bytes, and 22050 blocks a second make 44100 bytes.
  EXPECT_EQ(format.nAvgBytesPerSec, 44100u);
  EXPECT_EQ(format.nBlockAlign, 2);
  EXPECT_EQ(format.wBitsPerSample, 16);
  DSBCAPS caps{};
  caps.dwSize = sizeof(caps);
  ASSERT_HRESULT_SUCCEEDED(buffer->GetCaps(&caps));
  EXPECT_EQ(caps.dwBufferBytes, 2000u);
  EXPECT_EQ(caps.dwFlags & (DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME | DSBCAPS_STICKYFOCUS),
            DWORD{DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME | DSBCAPS_STICKYFOCUS});
  void* first = nullptr;
  DWORD firstBytes = 0;
  // DSBLOCK_ENTIREBUFFER makes DirectSound ignore the byte count, so 0 is passed. The lock starts
  // at offset 0 and can't wrap, so no second part is asked for.
  ASSERT_HRESULT_SUCCEEDED(buffer->Lock(0, 0, &first, &firstBytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER));
  ASSERT_EQ(firstBytes, 2000u);
  EXPECT_EQ(std::vector<uint8_t>(static_cast<uint8_t*>(first), static_cast<uint8_t*>(first) + 2000),
            test::Samples(2000));
  buffer->Unlock(first, firstBytes, nullptr, 0);

  // Without a device, or with a sound that holds nothing, the result is an empty pointer and not a
  // failure to handle elsewhere.
  EXPECT_FALSE(CreateWaveBuffer(nullptr, sound));
  EXPECT_FALSE(CreateWaveBuffer(zv::SoundDevice(), WaveSound{}));
}

TEST_F(SoundDevice, WavItemLoadsItsLevelsLengthAndTiming) {
  // 5.675 s of 8-bit mono at 8000 Hz.
  auto manager = ManagerWith(test::PcmFile(1, 8000, 8, 45400));
  ASSERT_TRUE(manager);
  KL_WAV_Constructor item = Item(0, 100, kContinuous);
  item.Load();
  ASSERT_NE(item.buffer(), nullptr);
  // 45400 bytes at 8000 a second are 567.5 hundredths, rounded up to 568. Unlike an MP3 item, a
  // WAV item keeps the fraction of a second.
  EXPECT_EQ(item.lengthHundredths, 568);
  EXPECT_FLOAT_EQ(item.timing.span[0], 0);
  EXPECT_FLOAT_EQ(item.timing.span[1], 5.68f);
  EXPECT_FLOAT_EQ(item.timing.span[2], 0);
  EXPECT_EQ(item.timing.flags & kWavLoadedFlags, kWavLoadedFlags);
  LONG volume = 1, pan = 0;
  ASSERT_HRESULT_SUCCEEDED(item.buffer()->GetVolume(&volume));
  ASSERT_HRESULT_SUCCEEDED(item.buffer()->GetPan(&pan));
  // The ends of the scale lie at 5000 here, further out than the 4000 of the DirectShow sounds.
  EXPECT_EQ(volume, -5000);
  EXPECT_EQ(pan, 5000);

  // A clone shares the buffer; loading it again keeps it and sets its own levels.
  std::unique_ptr<KL_Sound_Ctrl> clone(item.Clone());
  auto* wav = static_cast<KL_WAV_Constructor*>(clone.get());
  EXPECT_EQ(wav->buffer(), item.buffer());
  wav->balance.Set(0);
  wav->Load();
  EXPECT_EQ(wav->buffer(), item.buffer());
  // The pan is read through the original's buffer: since the two share it, loading the clone also
  // changes how the original sounds.
  ASSERT_HRESULT_SUCCEEDED(item.buffer()->GetPan(&pan));
  EXPECT_EQ(pan, -5000);
}

TEST_F(SoundDevice, ContinuousItemLoopsWhileShownAndStops) {
  // 17640 bytes at 176400 a second last only 0.1 s, so the sound has to loop to go on while shown.
  auto manager = ManagerWith(test::PcmFile(2, 44100, 16, 17640));
  KL_WAV_Constructor item = Item(100, 50, kContinuous);
  item.Load();
  ASSERT_NE(item.buffer(), nullptr);
  item.timing.TimeLine()->state = kShown;
  item.Tick(0.1f);
  EXPECT_EQ(Status(item.buffer()) & (DSBSTATUS_PLAYING | DSBSTATUS_LOOPING),
            DWORD{DSBSTATUS_PLAYING | DSBSTATUS_LOOPING});
  item.timing.TimeLine()->state = kHidden;
  // Hiding a continuous item stops it at once, and showing it again starts it without another
  // load.
  item.Tick(0.2f);
  EXPECT_FALSE(Status(item.buffer()) & DSBSTATUS_PLAYING);
  item.timing.TimeLine()->state = kShown;
  item.Tick(0.3f);
  EXPECT_TRUE(Status(item.buffer()) & DSBSTATUS_PLAYING);
  item.Stop();
  EXPECT_FALSE(Status(item.buffer()) & DSBSTATUS_PLAYING);
}

TEST_F(SoundDevice, SoundPlayedOnceFinishesWhenHidden) {
  // A full second is long enough for the sound to be still playing when it is checked after being
  // hidden.
  auto manager = ManagerWith(test::PcmFile(2, 44100, 16, 176400));  // one second
  KL_WAV_Constructor item = Item(100, 50, kRandom);
  item.Load();
  ASSERT_NE(item.buffer(), nullptr);
  item.timing.TimeLine()->state = kHidden;
  item.Tick(0.1f);
  EXPECT_FALSE(Status(item.buffer()) & DSBSTATUS_PLAYING);
  item.timing.TimeLine()->state = kShown;
  item.Tick(0.2f);
  const DWORD status = Status(item.buffer());
  EXPECT_TRUE(status & DSBSTATUS_PLAYING);
  EXPECT_FALSE(status & DSBSTATUS_LOOPING);
  item.timing.TimeLine()->state = kHidden;
  // Hiding does not cut off a sound that plays once; only Stop, or its own end, silences it.
  item.Tick(0.3f);
  EXPECT_TRUE(Status(item.buffer()) & DSBSTATUS_PLAYING);
  item.Stop();
}

TEST_F(SoundDevice, UnreadableItemStaysSilentWithoutABuffer) {
  std::vector<uint8_t> damaged = test::PcmFile(2, 44100, 16, 400);
  // Dropping the last 10 bytes leaves less data than the file's header announces. The second case
  // is nothing but the first four letters of a header.
  damaged.resize(damaged.size() - 10);
  for (const std::vector<uint8_t>& bytes : {damaged, std::vector<uint8_t>{'R', 'I', 'F', 'F'}}) {
    auto manager = ManagerWith(bytes);
    KL_WAV_Constructor item = Item(100, 50, kContinuous);
    item.Load();
    EXPECT_EQ(item.buffer(), nullptr);
    EXPECT_EQ(item.lengthHundredths, 0);
    // Tick and Stop must cope with the missing buffer, as a slide calls them whether or not the
    // load succeeded.
    item.Tick(0.1f);
    item.Stop();
    PreviewInfo preview;
    item.GetPreview(&preview, 1);
    EXPECT_NE(preview.images, nullptr);
  }
  // No file of that name at all.
  auto manager = ManagerWith(test::PcmFile(2, 44100, 16, 400));
  KL_WAV_Constructor other = Item(100, 50, kContinuous);
  // The stamp matches the stored file and only the name differs, so a match on the stamp alone
  // would wrongly find a sound.
  other.file.Assign({u"b.wav", kStamp});
  other.Load();
  EXPECT_EQ(other.buffer(), nullptr);
}

}  // namespace
}  // namespace zv
