// The sound items' stored level (with the time lines of older items) and the run-time
// object that starts, ticks and stops a sound.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "document/document_writer.h"
#include "document/file_link.h"
#include "document/resource_buffer.h"
#include "document/timeline.h"
#include "probe_object.h"
#include "sound/core/sound_records.h"
#include "sound/mp3_item.h"
#include "sound/sound_ctrl.h"
#include "sound/sound_registration.h"
#include "sound/wav_item.h"

namespace zv {
namespace {

// What the run-time object asks of a sound, recorded.
struct Calls {
  // Filled through a pointer, so that a description and its clones add to the same record.
  int loads = 0, stops = 0;
  std::vector<float> ticks;
};

// Stands in for a real sound and notes each request made of it. The implicit copy in Clone copies
// the pointer and not the record, which lets a test see what happens to a clone it never created
// itself.
class RecordingSound final : public KL_Sound_Ctrl {
 public:
  explicit RecordingSound(Calls* calls = nullptr) : calls_(calls) {}
  void Load() override { if (calls_) ++calls_->loads; }
  void Stop() override { if (calls_) ++calls_->stops; }
  void Tick(float t) override { if (calls_) calls_->ticks.push_back(t); }
  KL_Sound_Ctrl* Clone() const override { return new RecordingSound(*this); }

 private:
  // Not owned, so the record must outlive the sound and its clones. Null for items that are only
  // read or written.
  Calls* calls_;
};

class SoundItem : public ::testing::Test {
 protected:
  void SetUp() override { test::RegisterTestClasses(); }

  // Reads a bare sound level with no item level in front. ReadLevelVersion must run first, because
  // it takes the level's header from the stream and yields the version that Read needs. The unread
  // byte count goes to `left`.
  static std::unique_ptr<RecordingSound> ReadBack(const std::vector<uint8_t>& bytes, size_t* left) {
    ResourceBuffer buffer(bytes.data(), bytes.size());
    ResourceArchive archive(&buffer);
    ReadContext ctx{&archive};
    auto sound = std::make_unique<RecordingSound>();
    sound->Read(ctx, ReadLevelVersion(ctx));
    EXPECT_FALSE(archive.Failed());
    *left = buffer.Remaining();
    return sound;
  }

  // A level of an older version: its own fields, then a current base level.
  static std::vector<uint8_t> LegacyLevel(int32_t version, int32_t kind, uint32_t minimum, uint32_t maximum) {
    DocumentWriter w;
    WriteContext ctx = w.Context();
    w.WriteLevel(KL_Sound_Ctrl::kTag, version);
    // Volume and balance come first, then the fields only older versions have: the kind of time
    // line and its pause limits in whole seconds.
    w.WriteUInt(40);
    w.WriteUInt(70);
    w.WriteInt(kind);
    w.WriteUInt(minimum);
    w.WriteUInt(maximum);
    RecordingSound base;
    base.name = u"Old";
    // The base level says manual, so a random or continuous line found after reading can only come
    // from the older fields.
    base.timing.SetKind(kManual);
    // The qualified call writes the base level alone, without a current sound level in front of
    // it.
    base.KL_ABObj_Constructor::WriteLevel(ctx);
    return w.Take();
  }
};

TEST_F(SoundItem, CurrentLevelRoundTrips) {
  RecordingSound sound;
  sound.volume.Set(35);
  sound.balance.Set(80);
  sound.name = u"Birds";
  sound.timing.SetKind(kRandom);
  DocumentWriter w;
  WriteContext ctx = w.Context();
  sound.Write(ctx);
  // Starts at 1 so that a count that was never set would fail the check.
  size_t left = 1;
  auto read = ReadBack(w.Take(), &left);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(read->volume.Get(), 35u);
  EXPECT_EQ(read->balance.Get(), 80u);
  EXPECT_EQ(read->name, u"Birds");
  EXPECT_EQ(read->timing.Kind(), kRandom);
  EXPECT_NE(dynamic_cast<MRV_RandomTimeLine*>(read->timing.TimeLine()), nullptr);
  EXPECT_EQ(read->lengthHundredths, 0);
}

TEST_F(SoundItem, OlderLevelsReplaceTheTimeLineByTheirOwn) {
  for (int32_t version : {1, 2}) {
    size_t left = 1;
    auto random = ReadBack(LegacyLevel(version, kRandom, 3, 7), &left);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(random->volume.Get(), 40u);
    EXPECT_EQ(random->balance.Get(), 70u);
    EXPECT_EQ(random->name, u"Old");
    auto* line = dynamic_cast<MRV_RandomTimeLine*>(random->timing.TimeLine());
    ASSERT_NE(line, nullptr) << version;
    // The older fields hold seconds and the time line holds hundredths, so 3 and 7 become 300 and
    // 700.
    EXPECT_EQ(line->hidden.min.Get(), 300u);
    EXPECT_EQ(line->hidden.max.Get(), 700u);

    auto continuous = ReadBack(LegacyLevel(version, kContinuous, 3, 7), &left);
    EXPECT_NE(dynamic_cast<MRV_ContinuesTimeLine*>(continuous->timing.TimeLine()), nullptr) << version;

    // Any other kind keeps the time line the base level read (manual here).
    auto other = ReadBack(LegacyLevel(version, 5, 3, 7), &left);
    EXPECT_NE(dynamic_cast<MRV_ManualTimeLine*>(other->timing.TimeLine()), nullptr) << version;
  }
}

// ---- stored bytes, exactly

std::vector<uint8_t> Written(const KL_IOF_Item& item) {
  DocumentWriter w;
  WriteContext ctx = w.Context();
  item.Write(ctx);
  return w.Take();
}

// The item's own level and the sound level (volume 40, balance 70), then a scene level.
std::vector<uint8_t> ItemRecord(const std::function<void(DocumentWriter&)>& ownLevel) {
  // The levels are laid down by hand, from the most derived class to the base. Comparing them with
  // an item's own output therefore tests the stored format, and not just that reading and writing
  // agree with each other.
  DocumentWriter w;
  WriteContext ctx = w.Context();
  ownLevel(w);
  w.WriteLevel(u"KL_Sound_Ctrl", 3);
  w.WriteUInt(40);
  w.WriteUInt(70);
  RecordingSound base;
  base.name = u"Chime";
  base.depth.Assign(90);
  base.timing.SetKind(kRandom);
  // Reading sets this flag and the item writes it out again, so a record without it would not come
  // back byte for byte.
  base.timing.flags = kWavReadFlag;  // what reading a WAV item sets
  base.KL_ABObj_Constructor::WriteLevel(ctx);
  return w.Take();
}

std::vector<uint8_t> ReadAndWriteTagged(const std::vector<uint8_t>& bytes) {
  static constexpr AreaRegistrar kAreas[] = {RegisterSoundClasses};
  RegisterDocumentClasses(kAreas);
  ResourceBuffer buffer(bytes.data(), bytes.size());
  ResourceArchive archive(&buffer);
  ReadContext ctx{&archive};
  std::unique_ptr<KL_IOF_Item> item(MainClassRegistry().ReadTagged(ctx));
  // An ASSERT can't be used in a function that returns a value, so a null item is reported here
  // and turned into an empty result below.
  EXPECT_NE(item, nullptr);
  EXPECT_EQ(buffer.Remaining(), 0u);
  return item ? Written(*item) : std::vector<uint8_t>{};
}

TEST_F(SoundItem, StoredItemsAreWrittenBackByteForByte) {
  const auto wav = ItemRecord([](DocumentWriter& w) {
    w.WriteLevel(u"KL_WAV_Constructor", 1);
    w.WriteWString(u"birds.wav");
    w.WriteInt64(12);
  });
  EXPECT_EQ(ReadAndWriteTagged(wav), wav);
  const uint8_t bytes[] = {1, 2, 3, 4, 5};
  const auto mp3 = ItemRecord([&](DocumentWriter& w) {
    w.WriteLevel(u"KL_MP3_Constructor", 1);
    w.WriteShortFileRecord(bytes, u"C:\\music\\chime.mp3");
  });
  EXPECT_EQ(ReadAndWriteTagged(mp3), mp3);

  // The composer's form of a WAV item writes the same record.
  WavItemRecord record;
  // The name and stamp repeat those written by hand above, because the result is compared with the
  // same bytes.
  record.file.Assign({u"birds.wav", 12});
  record.volume.Assign(40);
  record.balance.Assign(70);
  record.name = u"Chime";
  record.depth.Assign(90);
  record.timing.SetKind(kRandom);
  record.timing.flags = kWavReadFlag;
  EXPECT_EQ(Written(record), wav);
}

TEST_F(SoundItem, OlderSoundLevelsAreWrittenAsTheCurrentOne) {
  for (int32_t version : {1, 2}) {
    size_t left = 1;
    auto read = ReadBack(LegacyLevel(version, kRandom, 3, 7), &left);
    EXPECT_EQ(left, 0u);
    // The current level keeps the stored kind of the base (manual) with the random line
    // the older fields describe.
    RecordingSound expected;
    expected.volume.Assign(40);
    expected.balance.Assign(70);
    expected.name = u"Old";
    // The kind is set before the line is replaced, so that the random line is the one left in
    // place while the stored kind stays manual.
    expected.timing.SetKind(kManual);
    auto* random = new MRV_RandomTimeLine();
    random->hidden.min.Assign(300);
    random->hidden.max.Assign(700);
    expected.timing.SetTiming(KL_SafePtr<MRV_Timing>(random));
    DocumentWriter w;
    WriteContext ctx = w.Context();
    w.WriteLevel(u"KL_Sound_Ctrl", 3);
    w.WriteUInt(40);
    w.WriteUInt(70);
    expected.KL_ABObj_Constructor::WriteLevel(ctx);
    EXPECT_EQ(Written(*read), w.Take()) << version;
  }
}

TEST_F(SoundItem, RuntimeObjectLoadsItsCloneAndTicksOnlyWhileActive) {
  Calls calls;
  RecordingSound description(&calls);
  // Creating the object clones the description and loads the clone. The single load counted below
  // is the clone's, reported through the shared record.
  std::unique_ptr<MRV_RenderObj> object(description.CreateRuntimeObject());
  auto* sound = dynamic_cast<KL_Sound*>(object.get());
  ASSERT_NE(sound, nullptr);
  EXPECT_NE(sound->sound(), &description);
  EXPECT_EQ(calls.loads, 1);
  EXPECT_TRUE(sound->playing());
  EXPECT_FALSE(sound->NeedsBackground());

  sound->FrameMove(0.5f);
  sound->SetActive(false);
  EXPECT_EQ(calls.stops, 1);
  // This frame arrives while the sound is inactive and must be dropped, which is why 1.0 is absent
  // from the ticks checked below.
  sound->FrameMove(1.0f);
  EXPECT_FALSE(sound->playing());
  // Coming back starts the ticks again.
  sound->SetActive(true);
  sound->FrameMove(1.5f);
  EXPECT_EQ(calls.ticks, (std::vector<float>{0.5f, 1.5f}));
  // Still one: neither the frame while inactive nor the return to active asked for another stop.
  EXPECT_EQ(calls.stops, 1);
}

TEST_F(SoundItem, FittingARandomTimeLineShowsItForTheSoundsLength) {
  RecordingSound sound;
  sound.lengthHundredths = 567;
  MRV_RandomTimeLine random;
  // The result is false although the line was changed, so it can't be used to tell whether
  // anything was fitted.
  EXPECT_FALSE(sound.FitTimeLine(&random, 0));
  // Equal limits leave no room for chance: the line is shown for exactly 567 hundredths, and zero
  // fades keep them from adding to that time.
  EXPECT_EQ(random.shown.min.Get(), 567u);
  EXPECT_EQ(random.shown.max.Get(), 567u);
  EXPECT_EQ(random.fade_in.Get(), 0u);
  EXPECT_EQ(random.fade_out.Get(), 0u);
  EXPECT_EQ(random.hidden.min.Get(), 100u);  // the pause is the user's
  MRV_ContinuesTimeLine continuous;
  EXPECT_FALSE(sound.FitTimeLine(&continuous, 0));
  // A missing time line is accepted and left alone.
  EXPECT_FALSE(sound.FitTimeLine(nullptr, 0));
}

TEST_F(SoundItem, EveryItemPreviewsTheOneSoundPicture) {
  RecordingSound a, b;
  PreviewInfo first, second;
  a.GetPreview(&first, 0);
  b.GetPreview(&second, 0);
  ASSERT_NE(first.images, nullptr);
  // The same pointer, not just equal contents: the items share one list instead of building their
  // own.
  EXPECT_EQ(first.images, second.images);
  EXPECT_EQ(first.texture, nullptr);
  EXPECT_EQ(first.scale, 1.0f);
  const auto* links = static_cast<const ImageLinkList*>(first.images);
  ASSERT_EQ(links->size(), 1u);
  EXPECT_EQ(links->front()->GetPath(), u"common_res.dll");
  EXPECT_EQ(links->front()->Stamp(), KL_Sound_Ctrl::kPreviewImageId);
}

}  // namespace
}  // namespace zv
