// Stored slides at every version, the picture renderer's record, and whole show documents
// as the composer writes them, including a sweep over truncations.
#include "runtime/show_core/slide_record.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <vector>

#include "document/class_registry.h"
#include "document/document_writer.h"
#include "document/resource_buffer.h"
#include "document/timeline.h"
#include "probe_object.h"
#include "runtime/show_core/doc_res_record.h"
#include "runtime/show_core/document_layout.h"
#include "runtime/show_core/scene_classes.h"

namespace zv {
namespace {

// Joins a buffer and the archive that reads from it. The archive takes the buffer's address, so
// buffer must stay declared before it: members are built in declaration order and destroyed in
// reverse.
struct Reader {
  explicit Reader(const std::vector<uint8_t>& bytes) : buffer(bytes.data(), bytes.size()), archive(&buffer) {}
  ReadContext ctx() { return ReadContext{&archive}; }
  ResourceBuffer buffer;
  KL_IOF_R<ResourceBuffer> archive;
};

// The kind is set first because it decides which time line the probe has; the static_cast relies
// on that.
test::ProbeObject ManualProbe(uint32_t loopLength) {
  test::ProbeObject probe;
  probe.timing.SetKind(kManual);
  static_cast<MRV_ManualTimeLine*>(probe.timing.TimeLine())->loop_length.Set(loopLength);
  return probe;
}

// Gives 0 when the description has some other kind of time line, so a wrong kind fails the
// comparison instead of crashing.
uint32_t LoopLengthOf(const KL_ABObj_Constructor& d) {
  auto* line = dynamic_cast<MRV_ManualTimeLine*>(d.timing.TimeLine());
  return line ? line->loop_length.Get() : 0;
}

// A slide body at `version`, with one manual-time-line probe and no sounds.
std::vector<uint8_t> SlideBody(int32_t version, uint32_t storedLoop) {
  DocumentWriter w;
  WriteContext ctx = w.Context();
  // From version 5 on a slide starts with its mode and fractional times; before that it has whole
  // seconds and no mode.
  if (version >= 5) {
    w.WriteParamValue(1);
    w.WriteFloat(2.5f);
    w.WriteFloat(3.5f);
    w.WriteFloat(20.5f);
  } else {
    w.WriteUInt(2);
    w.WriteUInt(3);
    w.WriteUInt(20);
  }
  w.WriteParamValue(42);
  w.WriteWString(u"Slide 7");
  // Only versions 3 to 5 store a loop length in the slide itself.
  if (version >= 3 && version <= 5) w.WriteUInt(storedLoop);
  PictureLightRecord renderer;
  renderer.picture.Assign({u"lake.jpg", 77});
  renderer.Write(ctx);
  w.WriteInt(1);
  // 555 differs from the slide's stored value, so the test can tell which of the two was kept.
  ManualProbe(555).Write(ctx);
  // Version 1 ends after the objects; later ones add a sound list, empty here.
  if (version >= 2) w.WriteInt(0);
  return w.Take();
}

TEST(SlideRecord, EveryVersionConverts) {
  test::RegisterTestClasses();
  // The slide's stored loop is 9 in each run. Version 3 counts it in hundreds, 9 * 100 = 900,
  // while versions 4 and 5 take it as it is. Versions 1 and 2 store none and give 1000. In all
  // five the result replaces the probe's own 555.
  struct Case { int32_t version; int32_t mode; float in, out, show; uint32_t loop; } cases[] = {
      {1, 0, 2, 3, 20, 1000}, {2, 0, 2, 3, 20, 1000}, {3, 0, 2, 3, 20, 900},
      {4, 0, 2, 3, 20, 9},    {5, 1, 2.5f, 3.5f, 20.5f, 9},
      {6, 1, 2.5f, 3.5f, 20.5f, 555},  // the time line keeps its own
      {9, 1, 2.5f, 3.5f, 20.5f, 555},  // newer reads as the newest
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> body = SlideBody(c.version, 9);
    Reader r(body);
    ReadContext ctx = r.ctx();
    StoredSlide slide;
    ASSERT_TRUE(slide.Read(ctx, c.version)) << c.version;
    // Nothing left over shows that the reader took exactly the fields of that version.
    EXPECT_EQ(r.buffer.Remaining(), 0u) << c.version;
    EXPECT_EQ(slide.mode.Get(), c.mode) << c.version;
    EXPECT_EQ(slide.fadeIn.Get(), c.in);
    EXPECT_EQ(slide.fadeOut.Get(), c.out);
    EXPECT_EQ(slide.showTime.Get(), c.show);
    EXPECT_EQ(slide.value.Get(), 42);
    EXPECT_EQ(slide.name.Get(), u"Slide 7");
    EXPECT_EQ(slide.renderer->picture.GetPath(), u"lake.jpg");
    ASSERT_EQ(slide.objectDescriptions.size(), 1u);
    EXPECT_EQ(LoopLengthOf(*slide.objectDescriptions[0]), c.loop) << c.version;
    EXPECT_TRUE(slide.soundDescriptions.empty());
  }
}

TEST(SlideRecord, UnregisteredObjectTagsAreSkippedAndReadingGoesOn) {
  test::RegisterTestClasses();
  DocumentWriter w;
  WriteContext ctx = w.Context();
  StoredSlide slide;
  slide.Write(ctx);
  // Replace the empty object list by [unknown class without body, probe].
  std::vector<uint8_t> bytes = w.Take();
  // The last 8 bytes are the two zero counts, objects and sounds, at 4 bytes each.
  bytes.resize(bytes.size() - 8);
  DocumentWriter tail;
  WriteContext tctx = tail.Context();
  tail.WriteInt(2);
  // Just a tag and a version with no body, so the next entry starts right behind it.
  tail.WriteLevel(u"ZV_NoSuchClass", 1);
  ManualProbe(300).Write(tctx);
  tail.WriteInt(1);
  tail.WriteLevel(u"ZV_NoSuchSound", 1);
  bytes.insert(bytes.end(), tail.Bytes().begin(), tail.Bytes().end());

  Reader r(bytes);
  ReadContext rctx = r.ctx();
  StoredSlide back;
  // ReadLevelVersion is evaluated before Read starts, so the slide's tag and version are consumed
  // first and Read begins at the body.
  ASSERT_TRUE(back.Read(rctx, ReadLevelVersion(rctx)));
  EXPECT_EQ(back.objectDescriptions.size(), 1u);
  EXPECT_TRUE(back.soundDescriptions.empty());
  EXPECT_EQ(r.buffer.Remaining(), 0u);
}

// Unlike objects and sounds, the renderer is required: when its class is unknown, the whole slide
// fails to read.
TEST(SlideRecord, ALightsRecordIsKeptWholeAndAnUnknownRendererFailsTheRead) {
  RegisterSceneClasses();
  StoredSlide slide;
  std::unique_ptr<PictureLightRecord> light(LightsClassRegistry().CreateDefault(u"KL_WaterRingLight"));
  ASSERT_NE(light, nullptr);
  ASSERT_TRUE(light->SetField("drop_strength", "70"));
  light->picture.Assign({u"pond.jpg", 5});
  // The slide takes ownership, so light is empty from here on.
  slide.renderer = std::move(light);
  DocumentWriter w;
  WriteContext ctx = w.Context();
  slide.Write(ctx);
  {
    Reader r(w.Bytes());
    ReadContext rctx = r.ctx();
    StoredSlide back;
    ASSERT_TRUE(back.Read(rctx, ReadLevelVersion(rctx)));
    EXPECT_EQ(r.buffer.Remaining(), 0u);
    // The tag and the class's own field show that the light's class was created again, not just
    // the base record.
    EXPECT_EQ(back.renderer->Tag(), u"KL_WaterRingLight");
    EXPECT_EQ(back.renderer->FieldText("drop_strength"), "70");
    EXPECT_EQ(back.renderer->picture.GetPath(), u"pond.jpg");
  }
  // A renderer tag nobody registered cannot be skipped.
  std::vector<uint8_t> bytes = w.Take();
  const std::u16string tag = u"KL_WaterRingLight";
  // Finds the tag by its raw bytes. Changing its first byte keeps the length, so the rest of the
  // slide stays in place and the unknown name is the sole difference.
  const auto at = std::search(bytes.begin(), bytes.end(), reinterpret_cast<const uint8_t*>(tag.data()),
                              reinterpret_cast<const uint8_t*>(tag.data() + tag.size()));
  ASSERT_NE(at, bytes.end());
  *at = 'X';
  Reader r(bytes);
  ReadContext rctx = r.ctx();
  StoredSlide back;
  EXPECT_FALSE(back.Read(rctx, ReadLevelVersion(rctx)));
}

TEST(SlideRecord, CurrentVersionRoundTrips) {
  test::RegisterTestClasses();
  StoredSlide slide;
  slide.mode.Assign(1);
  slide.fadeIn.Assign(0.25f);
  slide.showTime.Assign(7);
  // A zero time is a real value and must not come back as a default.
  slide.fadeOut.Assign(0);
  slide.name.Assign(u"Dawn");
  slide.renderer->camera.mode.Assign(kCameraRandom);
  slide.objectDescriptions.push_back(std::make_unique<test::ProbeObject>(ManualProbe(250)));
  DocumentWriter w;
  WriteContext ctx = w.Context();
  slide.Write(ctx);
  Reader r(w.Bytes());
  ReadContext rctx = r.ctx();
  StoredSlide back;
  ASSERT_TRUE(back.Read(rctx, ReadLevelVersion(rctx)));
  // The values compare exactly because 0.25, 7 and 0 have exact float forms.
  const SlideTiming t = back.Timing();
  EXPECT_EQ(t.mode, 1);
  EXPECT_EQ(t.fadeIn, 0.25f);
  EXPECT_EQ(t.showTime, 7.0f);
  EXPECT_EQ(t.fadeOut, 0.0f);
  EXPECT_EQ(back.name.Get(), u"Dawn");
  EXPECT_EQ(back.renderer->camera.mode.Get(), kCameraRandom);
  ASSERT_EQ(back.objectDescriptions.size(), 1u);
  EXPECT_EQ(LoopLengthOf(*back.objectDescriptions[0]), 250u);
}

// Reads the same bytes again under older version numbers. The picture is taken from version 2 on
// and the camera from version 3; a field that is not read keeps its default. The leftover bytes
// are expected, so Remaining is not checked.
TEST(PictureLightRecord, OlderVersionsKeepDefaults) {
  PictureLightRecord stored;
  stored.picture.Assign({u"pond.jpg", 5});
  stored.camera.mode.Assign(kCameraPath);
  DocumentWriter w;
  WriteContext ctx = w.Context();
  stored.Write(ctx);
  for (int32_t version : {0, 1, 2, 3}) {
    Reader r(w.Bytes());
    ReadContext rctx = r.ctx();
    // Called to move past the tag and version; the stored version is dropped in favour of the
    // loop's.
    ReadLevelVersion(rctx);
    PictureLightRecord back;
    ASSERT_TRUE(back.Read(rctx, version));
    EXPECT_EQ(back.picture.GetPath(), version >= 2 ? u"pond.jpg" : u"common_res.dll") << version;
    EXPECT_EQ(back.picture.Stamp(), version >= 2 ? 5 : 5);
    EXPECT_EQ(back.camera.mode.Get(), version >= 3 ? kCameraPath : kCameraStill) << version;
  }
}

// A show document as the composer makes it.
std::vector<uint8_t> ComposeShow(int slides) {
  // The show holds one image with one record and one list of delays, and each slide refers to that
  // image by path and stamp.
  DocResRecord resources;
  FileData picture(u"pic.jpg");
  const uint8_t bytes[] = {0xFF, 0xD8, 1, 2, 3, 0xFF, 0xD9};
  picture.SetBytes(bytes, sizeof bytes);
  resources.images.push_back({u"pic.jpg", 1234, {}});
  resources.images.back().records.push_back(picture);
  resources.delays.push_back({u"anim.gif", 9, {0.1f, 0.2f}});
  std::vector<std::unique_ptr<StoredSlide>> owned;
  // The list holds plain pointers, so owned must live until the document is written. Growing owned
  // moves its pointers but not the slides.
  std::vector<const SlideRecord*> list;
  for (int i = 0; i < slides; ++i) {
    owned.push_back(std::make_unique<StoredSlide>());
    owned.back()->renderer->picture.Assign({u"pic.jpg", 1234});
    // Gives each slide its own time, 2, 3, 4 and so on, which makes their order visible after
    // reading.
    owned.back()->showTime.Assign(static_cast<float>(i + 2));
    list.push_back(owned.back().get());
  }
  Playlist playlist;
  playlist.emplace_back(new KL_AudioFile());
  playlist.back()->name = u"Theme";
  DocumentWriter w;
  WriteContext ctx = w.Context();
  // Header, show and resources must be written in this order, since ReadShowDocument reads them in
  // sequence.
  WriteDocumentHeader(ctx);
  WriteSlideShowRoot(ctx, list, playlist);
  resources.Write(ctx);
  return w.Take();
}

// What was read up to the point of failure. The ok flag turns true only after the last byte, and
// an imageCount of -1 means the resources were not reached.
struct ReadShow {
  std::u16string header;
  std::vector<std::unique_ptr<StoredSlide>> slides;
  Playlist playlist;
  int32_t managerVersion = 0;
  int32_t imageCount = -1;
  bool ok = false;
};

ReadShow ReadShowDocument(const std::vector<uint8_t>& bytes) {
  ReadShow out;
  Reader r(bytes);
  ReadContext ctx = r.ctx();
  out.header = ReadDocumentHeader(ctx);
  const bool root = ReadSlideShowRoot(
      ctx,
      [&](ReadContext& c) {
        // The callback has to read the tag and version itself before it can hand the body to Read.
        // Returning false ends the whole show.
        std::u16string tag;
        c.archive->ReadWString(&tag);
        const int32_t version = c.Int();
        if (tag != SlideRecord::kTag) return false;
        auto slide = std::make_unique<StoredSlide>();
        if (!slide->Read(c, version)) return false;
        out.slides.push_back(std::move(slide));
        return true;
      },
      &out.playlist);
  if (!root) return out;
  out.managerVersion = ReadResourceManagerLevel(ctx);
  // Map 1 in full, then the other four by their counts and entries.
  out.imageCount = ctx.Int();
  // Checking Failed on each turn ends the loop soon after the data runs out, whatever count was
  // read.
  for (int i = 0; i < out.imageCount && !ctx.Failed(); ++i) {
    ctx.WString();
    ctx.Int64();
    std::vector<FileData> records;
    ReadFileDataList(ctx, &records);
  }
  const int32_t delays = ctx.Int();
  for (int i = 0; i < delays && !ctx.Failed(); ++i) {
    ctx.WString();
    ctx.Int64();
    const int32_t n = ctx.Int();
    for (int k = 0; k < n && !ctx.Failed(); ++k) ctx.Float();
  }
  // Declarators are initialised from left to right, so the three counts are read in document
  // order. ComposeShow leaves these maps empty, and a zero count has no entries to read.
  const int32_t stored = ctx.Int(), guids = ctx.Int(), frames = ctx.Int();
  out.ok = !ctx.Failed() && r.buffer.Remaining() == 0 && stored == 0 && guids == 0 && frames == 0;
  return out;
}

TEST(ShowDocument, ComposedDocumentReadsBack) {
  const ReadShow show = ReadShowDocument(ComposeShow(3));
  ASSERT_TRUE(show.ok);
  EXPECT_EQ(show.header, u"VXT v 4.0.0");
  ASSERT_EQ(show.slides.size(), 3u);
  // Slide index 2 was given 2 + 2 = 4 seconds.
  EXPECT_EQ(show.slides[2]->showTime.Get(), 4.0f);
  EXPECT_EQ(show.slides[0]->renderer->picture.Stamp(), 1234);
  ASSERT_EQ(show.playlist.size(), 1u);
  EXPECT_EQ(show.playlist[0]->name, u"Theme");
  EXPECT_EQ(show.managerVersion, 4);
  EXPECT_EQ(show.imageCount, 1);
}

// Any prefix lacks at least the last byte of the final count, so ok must stay false wherever the
// cut falls.
TEST(ShowDocument, EveryTruncationFailsCleanly) {
  const std::vector<uint8_t> whole = ComposeShow(2);
  for (size_t n = 1; n < whole.size(); ++n) {  // an empty block is refused before reading
    std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_FALSE(ReadShowDocument(cut).ok) << n;
  }
}

// The unknown tag comes first of two, and the valid slide behind it is not reached, so the list
// stays empty. An unknown object inside a slide is skipped instead.
TEST(ShowDocument, AnUnknownSlideTagStopsTheRead) {
  DocumentWriter w;
  WriteContext ctx = w.Context();
  WriteDocumentHeader(ctx);
  w.WriteLevel(u"KL_SlideShow_Light", 1);
  w.WriteInt(2);
  w.WriteLevel(u"ZV_NotASlide", 6);
  StoredSlide().Write(ctx);
  w.WriteInt(0);
  const ReadShow show = ReadShowDocument(w.Take());
  EXPECT_FALSE(show.ok);
  EXPECT_TRUE(show.slides.empty());
}

}  // namespace
}  // namespace zv
