// The whole document as the player reads it (stored_document.h): the resource manager's
// record at every version, sound items of both kinds and forms, and documents cut short.
#include "runtime/show_core/stored_document.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/class_table.h"
#include "document/document_writer.h"
#include "document/resource_buffer.h"
#include "document/timeline.h"
#include "sound/core/sound_records.h"

namespace zv {
namespace {

// Reading a tagged item needs its class in the registry. Each test that reads sound items calls
// this itself so that it can run alone; in a full run it is therefore called several times.
void RegisterSoundRecords() {
  static constexpr AreaRegistrar kAreas[] = {RegisterSoundRecordClasses};
  RegisterDocumentClasses(kAreas);
}

FileData Embedded(const std::u16string& name, const std::string& bytes) {
  FileData record(name);
  record.SetBytes(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()));
  return record;
}

// A record without bytes gives an empty string, the same as one with zero bytes, because a null
// pointer must not reach the string constructor.
std::string Text(const FileBytes& f) {
  return f.Data() ? std::string(reinterpret_cast<const char*>(f.Data()), static_cast<size_t>(f.Size())) : "";
}

// Puts an entry in each of the five maps, with values that show up a field read at the wrong width
// or place: a negative stamp, one past 32 bits, two records under one name, and a frame with no
// bytes.
DocResRecord EveryMap() {
  DocResRecord r;
  r.images.push_back({u"sky.gif", 11, {}});
  r.images.back().records.push_back(Embedded(u"sky.gif", "one"));
  r.images.back().records.push_back(Embedded(u"sky.gif", "two"));
  r.delays.push_back({u"sky.gif", 11, {0.1f, 0.25f}});
  r.storedFiles.push_back({u"fx.fxo", -5, {}});
  r.storedFiles.back().records.push_back(FileData(91, u"common_res.dll"));
  r.guidFiles.push_back({Guid{9, 8, 7, {6, 5}}, u"mask", true, {}});
  r.guidFiles.back().file.SetPath(u"mask.png");
  r.engineFrames.push_back({u"spark.png", int64_t(1) << 40, {{{1, 2, 3}, 0.5f}, {{}, 0.0f}}});
  return r;
}

// The record's body (no tag and version), as its writer stores it at version 4.
std::vector<uint8_t> BodyOf(const DocResRecord& record) {
  DocumentWriter w;
  WriteContext ctx = w.Context();
  record.Write(ctx);
  std::vector<uint8_t> bytes = w.Take();
  // The level header is a 4-byte length, two bytes for each UTF-16 character of the tag and a
  // 4-byte version; a tag of 10 characters would take 4 + 20 + 4 = 28 bytes. This must follow any
  // change to the header's layout.
  const size_t level = 4 + 2 * std::u16string_view(kDocResManagerTag).size() + 4;
  return std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(level), bytes.end());
}

// The version comes from the caller because BodyOf has cut the header off. The count of unread
// bytes is set on failure as well as on success.
bool ReadBody(const std::vector<uint8_t>& bytes, int32_t version, DocResRecord* out, size_t* left = nullptr) {
  ResourceBuffer buffer(bytes.data(), bytes.size());
  KL_IOF_R<ResourceBuffer> archive(&buffer);
  ReadContext ctx{&archive};
  const bool ok = out->ReadBody(ctx, version);
  if (left) *left = buffer.Remaining();
  return ok;
}

TEST(DocResRecord, EveryMapReadsBackAsWritten) {
  DocResRecord back;
  // Starts at a value other than the expected 0, so the check below proves that it was set.
  size_t left = 1;
  ASSERT_TRUE(ReadBody(BodyOf(EveryMap()), 4, &back, &left));
  EXPECT_EQ(left, 0u);
  ASSERT_EQ(back.images.size(), 1u);
  EXPECT_EQ(back.images[0].stamp, 11);
  ASSERT_EQ(back.images[0].records.size(), 2u);
  EXPECT_EQ(Text(back.images[0].records[1]), "two");
  ASSERT_EQ(back.delays.size(), 1u);
  EXPECT_EQ(back.delays[0].seconds, (std::vector<float>{0.1f, 0.25f}));
  ASSERT_EQ(back.storedFiles.size(), 1u);
  EXPECT_EQ(back.storedFiles[0].stamp, -5);
  EXPECT_EQ(back.storedFiles[0].records[0].ResourceId(), 91);
  EXPECT_EQ(back.storedFiles[0].records[0].Module(), u"common_res.dll");
  ASSERT_EQ(back.guidFiles.size(), 1u);
  EXPECT_EQ(back.guidFiles[0].guid, (Guid{9, 8, 7, {6, 5}}));
  EXPECT_EQ(back.guidFiles[0].name, u"mask");
  EXPECT_TRUE(back.guidFiles[0].flag);
  EXPECT_EQ(back.guidFiles[0].file.Path(), u"mask.png");
  ASSERT_EQ(back.engineFrames.size(), 1u);
  EXPECT_EQ(back.engineFrames[0].stamp, int64_t(1) << 40);
  ASSERT_EQ(back.engineFrames[0].frames.size(), 2u);
  EXPECT_EQ(back.engineFrames[0].frames[0].bytes, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(back.engineFrames[0].frames[0].delay, 0.5f);
  EXPECT_TRUE(back.engineFrames[0].frames[1].bytes.empty());
}

TEST(DocResRecord, OlderVersionsHoldFewerMaps) {
  // Version v holds the first v maps of version 4 (1 has two): what is left is the rest.
  const std::vector<uint8_t> body = BodyOf(EveryMap());
  // Indexed by version; element 0 is unused.
  size_t left[5] = {};
  for (int32_t version = 1; version <= 4; ++version) {
    DocResRecord back;
    // The same version 4 body is read each time, so a read at an older version must succeed and
    // leave the later maps unread.
    ASSERT_TRUE(ReadBody(body, version, &back, &left[version])) << version;
    EXPECT_EQ(back.storedFiles.empty(), version < 2) << version;
    EXPECT_EQ(back.guidFiles.empty(), version < 3) << version;
    EXPECT_EQ(back.engineFrames.empty(), version < 4) << version;
  }
  EXPECT_GT(left[1], left[2]);
  EXPECT_GT(left[2], left[3]);
  EXPECT_GT(left[3], left[4]);
  EXPECT_EQ(left[4], 0u);
}

TEST(DocResRecord, CountsAndSizesPastTheEndFailBeforeAnythingIsAllocated) {
  std::vector<uint8_t> body = BodyOf(DocResRecord{});
  DocResRecord back;
  // The undamaged body reads, so the failure below comes from the count alone.
  EXPECT_TRUE(ReadBody(body, 4, &back));
  body[0] = 0xFF, body[1] = 0xFF, body[2] = 0xFF, body[3] = 0x7F;  // 2^31 - 1 images
  EXPECT_FALSE(ReadBody(body, 4, &back));
  // An engine frame claiming more bytes than are left.
  DocResRecord frame;
  frame.engineFrames.push_back({u"f.png", 1, {{{1, 2, 3, 4}, 0}}});
  std::vector<uint8_t> cut = BodyOf(frame);
  // The frame's 4-byte delay ends the body, so dropping 6 bytes takes the delay and two of the
  // four data bytes.
  cut.resize(cut.size() - 6);  // inside the frame's bytes
  EXPECT_FALSE(ReadBody(cut, 4, &back));
}

// A document with a WAV and an MP3 item on its one slide and a track in its playlist.
std::vector<uint8_t> SoundDocument() {
  StoredDocument doc;
  auto slide = std::make_unique<StoredSlide>();
  slide->name.Assign(u"Sounds");
  auto wav = std::make_unique<WavItemRecord>();
  // The WAV item stores a link, a name and a number, while the MP3 item below carries its path and
  // the file's bytes. Between them the document holds both forms.
  wav->file.Assign({u"tone.wav", 77});
  wav->volume.Assign(70);
  wav->balance.Assign(20);
  auto mp3 = std::make_unique<Mp3ItemRecord>();
  mp3->file.SetPath(u"C:\\Music\\tune.mp3");
  const std::string tune = "tune bytes";
  mp3->file.SetBytes(reinterpret_cast<const uint8_t*>(tune.data()), static_cast<int32_t>(tune.size()));
  mp3->volume.Assign(30);
  // The slide takes over both items; the local pointers are null from here on.
  slide->soundDescriptions.push_back(std::move(wav));
  slide->soundDescriptions.push_back(std::move(mp3));
  doc.slides.push_back(std::move(slide));
  KL_SafePtr<KL_AudioFile> track(new KL_AudioFile());
  track->name = u"Theme";
  doc.playlist.push_back(track);
  doc.resources = EveryMap();
  DocumentWriter w;
  WriteContext ctx = w.Context();
  WriteStoredDocument(ctx, doc);
  return w.Take();
}

TEST(StoredDocument, ReadsWhatItWrites) {
  RegisterSoundRecords();
  const std::vector<uint8_t> bytes = SoundDocument();
  StoredDocument doc;
  ASSERT_TRUE(ReadStoredDocument(bytes.data(), bytes.size(), &doc));
  EXPECT_EQ(doc.header, kDocumentHeader);
  ASSERT_EQ(doc.slides.size(), 1u);
  ASSERT_EQ(doc.slides[0]->soundDescriptions.size(), 2u);
  // The list holds base pointers, so the casts show that the registry made the right class from
  // each stored tag.
  auto* wav = dynamic_cast<WavItemRecord*>(doc.slides[0]->soundDescriptions[0].get());
  auto* mp3 = dynamic_cast<Mp3ItemRecord*>(doc.slides[0]->soundDescriptions[1].get());
  ASSERT_NE(wav, nullptr);
  ASSERT_NE(mp3, nullptr);
  EXPECT_EQ(wav->file.Data(), (FileLinkData{u"tone.wav", 77}));
  EXPECT_EQ(wav->volume.Get(), 70u);
  EXPECT_EQ(wav->balance.Get(), 20u);
  EXPECT_EQ(Text(mp3->file), "tune bytes");
  EXPECT_EQ(mp3->volume.Get(), 30u);
  ASSERT_EQ(doc.playlist.size(), 1u);
  EXPECT_EQ(doc.playlist[0]->name, u"Theme");
  EXPECT_EQ(doc.resourcesVersion, 4);
  EXPECT_EQ(doc.resources.engineFrames.size(), 1u);
  // Written again, the same record; only the mark that every WAV item read from a
  // document carries is new.
  DocumentWriter again;
  WriteContext ctx = again.Context();
  WriteStoredDocument(ctx, doc);
  // Equal sizes must be established first, as the loop below indexes both buffers with one
  // counter.
  ASSERT_EQ(again.Bytes().size(), bytes.size());
  size_t differing = 0;
  // Each comparison adds 0 or 1, which makes the sum the number of bytes that differ.
  for (size_t i = 0; i < bytes.size(); ++i) differing += again.Bytes()[i] != bytes[i];
  EXPECT_EQ(differing, 1u);
  // Ties the one differing byte to the mark: the item was written without it and has it after
  // reading.
  EXPECT_EQ(wav->timing.flags & kWavReadFlag, kWavReadFlag);
}

TEST(StoredDocument, EveryTruncationFails) {
  RegisterSoundRecords();
  const std::vector<uint8_t> whole = SoundDocument();
  // Covers each proper prefix, from no bytes at all to one byte short, so even the last byte must
  // be missed by the reader. The reads grow with the square of the document's size, so keep the
  // document small.
  for (size_t n = 0; n < whole.size(); ++n) {
    StoredDocument doc;
    EXPECT_FALSE(ReadStoredDocument(whole.data(), n, &doc)) << n;
  }
}

TEST(SoundRecords, ThePlayRuleOfOlderItemsBecomesTheirTimeLine) {
  RegisterSoundRecords();
  // The scene-object level holds a manual time line; an unknown rule leaves it.
  struct Case {
    int32_t kind;
    int32_t timeLineKind;
  } cases[] = {{kContinuous, kContinuous}, {kRandom, kRandom}, {7, kManual}};
  // Supplies only the scene-object level below; its manual time line is what the unknown rule 7
  // must leave in place.
  Mp3ItemRecord stored;
  stored.timing.SetKind(kManual);
  for (const Case& c : cases) {
    DocumentWriter w;
    WriteContext ctx = w.Context();
    // The item is built by hand, one level at a time from the derived class down to its base: MP3,
    // sound, scene object. The reader expects this order.
    WriteLevelHeader(ctx, Mp3ItemLevel::kTag, Mp3ItemLevel::kVersion);
    w.WriteShortFileRecord({}, u"old.mp3");
    // The literal 2 is the older layout under test, with the play rule and pauses after volume and
    // balance. Using the current version constant here would no longer test the conversion.
    WriteLevelHeader(ctx, SoundItemRecord::kTag, 2);
    w.WriteUInt(80);
    w.WriteUInt(40);
    w.WriteInt(c.kind);
    // The pauses are written for all three rules, so the reader must consume them even where the
    // rule has no use for them.
    w.WriteUInt(2);  // pauses of 2 to 5 seconds
    w.WriteUInt(5);
    // The qualified call writes the base level alone; the item's own WriteLevel would add its
    // levels in today's layout.
    stored.KL_ABObj_Constructor::WriteLevel(ctx);
    const std::vector<uint8_t> bytes = w.Take();
    ResourceBuffer buffer(bytes.data(), bytes.size());
    KL_IOF_R<ResourceBuffer> archive(&buffer);
    ReadContext rctx{&archive};
    // The registry picks the class from the tag and hands over a raw pointer, which the unique_ptr
    // then owns.
    std::unique_ptr<KL_IOF_Item> item(MainClassRegistry().ReadTagged(rctx));
    auto* mp3 = dynamic_cast<Mp3ItemRecord*>(item.get());
    ASSERT_NE(mp3, nullptr) << c.kind;
    // Nothing left over means that the old fields were read at their full width, since the base
    // level follows them.
    EXPECT_EQ(buffer.Remaining(), 0u);
    EXPECT_EQ(mp3->volume.Get(), 80u);
    EXPECT_EQ(mp3->balance.Get(), 40u);
    MRV_Timing* line = mp3->timing.TimeLine();
    if (c.timeLineKind == kRandom) {
      auto* random = dynamic_cast<MRV_RandomTimeLine*>(line);
      ASSERT_NE(random, nullptr);
      // The stored pauses are whole seconds and the time line counts hundredths: 2 becomes 200 and
      // 5 becomes 500.
      EXPECT_EQ(random->hidden.min.Get(), 200u);
      EXPECT_EQ(random->hidden.max.Get(), 500u);
    } else if (c.timeLineKind == kContinuous) {
      EXPECT_NE(dynamic_cast<MRV_ContinuesTimeLine*>(line), nullptr);
    } else {
      EXPECT_NE(dynamic_cast<MRV_ManualTimeLine*>(line), nullptr);
    }
  }
}

}  // namespace
}  // namespace zv
