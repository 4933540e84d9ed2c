// A document whose slides hold WAV items, read and built as the player does: each slide
// gets a KL_Sound per item with its buffer loaded, and leaving a slide stops its sounds
// while coming back starts them on the next ticks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/document_writer.h"
#include "render/engine_context.h"
#include "runtime/show/document_load.h"
#include "runtime/show_core/doc_res_record.h"
#include "runtime/show_core/document_layout.h"
#include "runtime/show_core/slide_record.h"
#include "sound/core/sound_records.h"
#include "sound/sound_device.h"
#include "sound/wav_item.h"
#include "support/d3d_test_device.h"
#include "wave_bytes.h"

namespace zv {
namespace {

// Builds a two-slide document in memory, loads it through LoadProjectFromMemory and checks the
// sound objects that come out. DocumentWithSounds supplies the bytes for both tests, and the
// fixture sets up the engine context and DirectSound before anything is loaded. One test looks at
// a slide's sounds right after BuildRuntime; the other drives FrameMove through a list of times
// and asks Playing about both slides after each. The stamp is stored with the resource and
// repeated in each item's file reference, so that the two agree.
constexpr int64_t kStamp = 5150;

// Two slides of one second each; slide i plays "tone.wav" (one second) at volume 30 + i.
std::vector<uint8_t> DocumentWithSounds() {
  // A frame is 2 channels of 2 bytes, so 44100 * 4 bytes last exactly one second.
  const std::vector<uint8_t> wav = test::PcmFile(2, 44100, 16, 44100 * 4);  // 176400 bytes
  DocResRecord resources;
  FileData record(u"tone.wav");
  record.SetBytes(wav.data(), static_cast<int32_t>(wav.size()));
  resources.storedFiles.push_back({u"tone.wav", kStamp, {}});
  resources.storedFiles.back().records.push_back(std::move(record));

  std::vector<std::unique_ptr<StoredSlide>> slides;
  // These point at the heap objects that `slides` owns; moving a unique_ptr into the vector leaves
  // its object in place, so they stay valid until the function returns.
  std::vector<const SlideRecord*> list;
  for (int i = 0; i < 2; ++i) {
    auto slide = std::make_unique<StoredSlide>();
    slide->showTime.Assign(1.0f);
    slide->fadeIn.Assign(0.0f);
    slide->fadeOut.Assign(0.0f);
    auto item = std::make_unique<WavItemRecord>();
    item->file.Assign({u"tone.wav", kStamp});
    item->volume.Assign(30u + static_cast<uint32_t>(i));
    item->balance.Assign(20);
    item->timing.SetKind(kContinuous);
    slide->soundDescriptions.push_back(std::move(item));
    list.push_back(slide.get());
    slides.push_back(std::move(slide));
  }
  DocumentWriter w;
  WriteContext ctx = w.Context();
  WriteDocumentHeader(ctx);
  WriteSlideShowRoot(ctx, list, Playlist{});
  // The items carry only a name and a stamp; the sound's bytes go into the document here, with the
  // resources.
  resources.Write(ctx);
  return w.Take();
}

// False for anything short of a playing buffer: another item type, no buffer, or a failed
// GetStatus. at(0) throws when the slide has no sounds, so the slide must be built first.
bool Playing(const KL_SlideContainer& slide) {
  auto* sound = dynamic_cast<KL_Sound*>(slide.sounds().at(0).Get());
  auto* wav = sound ? dynamic_cast<KL_WAV_Constructor*>(sound->sound()) : nullptr;
  DWORD status = 0;
  if (!wav || !wav->buffer() || FAILED(wav->buffer()->GetStatus(&status))) return false;
  return status & DSBSTATUS_PLAYING;
}

class SoundSlides : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    device_ = test::TestDevice::Create(64, 64, &error);
    ASSERT_NE(device_, nullptr) << error;
    SetEngineContext({}, device_->device());
    window_ = CreateWindowW(L"STATIC", L"sound", WS_POPUP, 0, 0, 16, 16, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(InitDirectSound(window_));
  }
  // gtest runs this even when an assertion in SetUp failed, so window_ may still be null. The
  // document goes first, so that its sound buffers are dropped before DirectSound is released;
  // device_ is a member and outlives the whole function.
  void TearDown() override {
    document_ = {};
    ReleaseDirectSound();
    DestroyWindow(window_);
    MakeResourceManagerCurrent(nullptr, nullptr);
    SetEngineContext({}, nullptr);
  }
  std::unique_ptr<test::TestDevice> device_;
  HWND window_ = nullptr;
  LoadedDocument document_;
};

TEST_F(SoundSlides, EachSlideBuildsItsSoundsLoaded) {
  const std::vector<uint8_t> bytes = DocumentWithSounds();
  HRESULT hr = E_FAIL;
  document_ = LoadProjectFromMemory(bytes.data(), bytes.size(), &hr);
  ASSERT_EQ(hr, S_OK);
  ASSERT_EQ(document_.show->slides().size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    KL_SlideContainer& slide = *document_.show->slides()[i];
    ASSERT_EQ(slide.soundDescriptions.size(), 1u);
    slide.BuildRuntime();
    // Building uses up the descriptions: one before, none after, with one sound in its place.
    EXPECT_TRUE(slide.soundDescriptions.empty());
    ASSERT_EQ(slide.sounds().size(), 1u);
    auto* sound = dynamic_cast<KL_Sound*>(slide.sounds()[0].Get());
    ASSERT_NE(sound, nullptr);
    auto* wav = dynamic_cast<KL_WAV_Constructor*>(sound->sound());
    ASSERT_NE(wav, nullptr);
    EXPECT_EQ(wav->volume.Get(), 30u + i);
    EXPECT_EQ(wav->balance.Get(), 20u);
    EXPECT_EQ(wav->lengthHundredths, 100);  // one second of 16-bit stereo
    EXPECT_EQ(wav->timing.flags & (kWavReadFlag | kWavLoadedFlags), kWavReadFlag | kWavLoadedFlags);
    ASSERT_NE(wav->buffer(), nullptr);
    LONG volume = 0;
    wav->buffer()->GetVolume(&volume);
    // Each volume step is worth 50 above -5000, so 30 gives -3500 and 31 gives -3450. The cast
    // precedes the subtraction because size_t cannot go below zero.
    EXPECT_EQ(volume, static_cast<LONG>((30 + i) * 50) - 5000);
  }
}

TEST_F(SoundSlides, LeavingASlideStopsItsSoundsAndComingBackStartsThem) {
  const std::vector<uint8_t> bytes = DocumentWithSounds();
  HRESULT hr = E_FAIL;
  document_ = LoadProjectFromMemory(bytes.data(), bytes.size(), &hr);
  ASSERT_EQ(hr, S_OK);
  // Both slides are built up front, since Playing reads a sound from each of them after every
  // step.
  for (auto& slide : document_.show->slides()) slide->BuildRuntime();
  KL_SlideShow_Light& show = *document_.show;
  const KL_SlideContainer& first = *show.slides()[0];
  const KL_SlideContainer& second = *show.slides()[1];

  std::vector<std::pair<bool, bool>> seen;  // (first playing, second playing) per step
  for (float t : {0.1f, 0.5f, 1.5f, 2.0f, 2.7f, 3.0f}) {
    show.FrameMove(t);
    seen.emplace_back(Playing(first), Playing(second));
  }
  // A slide changes on the first frame more than its second after it began: slide 1
  // from 1.5, slide 0 again from 2.7.
  const std::vector<std::pair<bool, bool>> expected = {
      {true, false}, {true, false}, {false, true}, {false, true}, {true, false}, {true, false}};
  // Comparing pairs also rules out both slides sounding at once, or neither.
  EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace zv
