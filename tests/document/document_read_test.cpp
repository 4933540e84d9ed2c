// Whole documents: every class written and read back, and damaged documents (cut at every
// byte, or corrupted) that must end in a consistent tree or the document failure.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "document/class_registry.h"
#include "document/crt_random.h"
#include "document/document_memory.h"
#include "document/document_writer.h"
#include "document/timeline.h"
#include "probe_object.h"

namespace zv {
namespace {

using test::ProbeObject;
using test::SampleDocument;

// Composes a sample document in memory, reads it back and compares every object with a freshly
// filled one, then writes the result again and expects identical bytes. Further tests read an
// older version of a level, an empty document, and documents cut short or overwritten. A read ends
// in status 0 or kDocumentLoadFailure, and the damage tests accept no third outcome. Objects are
// created through the class registry, so the test classes have to be registered before anything is
// read.
class DocumentRead : public ::testing::Test {
 protected:
  // Runs before each test of the fixture, so when several run in one process the registration has
  // to bear being repeated.
  void SetUp() override { test::RegisterTestClasses(); }
};

// Compares field by field, so one run lists every differing field. The ASSERT lines end this
// helper alone: the calling test goes on with its next statement.
void ExpectSameProbe(const ProbeObject& a, const ProbeObject& b) {
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.depth.Get(), b.depth.Get());
  EXPECT_EQ(a.guid, b.guid);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(a.quad.corners[i].Get(), b.quad.corners[i].Get());
  EXPECT_EQ(a.rect.right.Get(), b.rect.right.Get());
  EXPECT_EQ(a.rect.extra2.Get(), b.rect.extra2.Get());
  EXPECT_EQ(a.hsb.hue.Get(), b.hsb.hue.Get());
  EXPECT_EQ(a.hsb.red, b.hsb.red);
  EXPECT_EQ(a.sector.Get(), b.sector.Get());
  EXPECT_EQ(a.sector.spread.Get(), b.sector.spread.Get());
  EXPECT_EQ(a.color.color.Get(), b.color.color.Get());
  EXPECT_EQ(a.color.Alpha(), b.color.Alpha());
  EXPECT_EQ(a.label.Get(), b.label.Get());
  EXPECT_EQ(a.target.Get(), b.target.Get());
  EXPECT_EQ(a.image.Data(), b.image.Data());
  EXPECT_EQ(a.effect.Data(), b.effect.Data());
  // The sizes must agree before the loop indexes both lists with one counter.
  ASSERT_EQ(a.frames.size(), b.frames.size());
  for (size_t i = 0; i < a.frames.size(); ++i) EXPECT_EQ(a.frames[i]->Data(), b.frames[i]->Data());
  ASSERT_EQ(a.numbers.size(), b.numbers.size());
  for (size_t i = 0; i < a.numbers.size(); ++i) EXPECT_EQ(a.numbers[i]->Get(), b.numbers[i]->Get());
  EXPECT_EQ(a.polyline.smooth.Get(), b.polyline.smooth.Get());
  EXPECT_EQ(a.polyline.Samples(), b.polyline.Samples());
  ASSERT_EQ(a.spline.GetCount(), b.spline.GetCount());
  EXPECT_EQ(a.spline.Chords().size(), b.spline.Chords().size());
  ASSERT_EQ(a.camera.GetCount(), b.camera.GetCount());
  // The count check proves the two paths equally long, not that a second point exists, so
  // FillProbe has to give each probe at least two camera points.
  EXPECT_EQ(a.camera.GetPoint(1)->zoom.Get(), b.camera.GetPoint(1)->zoom.Get());
  EXPECT_EQ(a.camera.GetPoint(1)->leg_time.Get(), b.camera.GetPoint(1)->leg_time.Get());
  ASSERT_EQ(a.files.size(), b.files.size());
  EXPECT_EQ(a.files[0].Module(), b.files[0].Module());
  EXPECT_EQ(a.files[0].Size(), b.files[0].Size());
  EXPECT_EQ(0, std::memcmp(a.files[0].Data(), b.files[0].Data(), static_cast<size_t>(a.files[0].Size())));
  EXPECT_EQ(a.enabled, b.enabled);
  EXPECT_EQ(a.ratio, b.ratio);
  EXPECT_EQ(a.stamp, b.stamp);
  EXPECT_EQ(a.size, b.size);
  EXPECT_EQ(a.small, b.small);
  EXPECT_EQ(a.byte, b.byte);
  EXPECT_EQ(a.qword, b.qword);
  EXPECT_EQ(a.timing.Kind(), b.timing.Kind());
  EXPECT_EQ(a.timing.time_mode.Get(), b.timing.time_mode.Get());
  EXPECT_EQ(a.timing.flags, b.timing.flags);
  // typeid reports the class of the object itself only through a reference to a polymorphic type.
  // Applied to the pointers it would compare their declared types and pass for any two timelines.
  const MRV_Timing& la = *a.timing.TimeLine();
  const MRV_Timing& lb = *b.timing.TimeLine();
  EXPECT_EQ(typeid(la), typeid(lb));
}

TEST_F(DocumentRead, EveryClassRoundTripsAndRewritesTheSameBytes) {
  const std::vector<uint8_t> bytes = test::ComposeSampleDocument({.probes = 8, .files = 4, .file_bytes = 300});
  SampleDocument doc;
  ASSERT_EQ(test::ReadSampleDocument(bytes.data(), bytes.size(), &doc), 0u);
  EXPECT_EQ(doc.header, u"VXT v 4.0.0");
  ASSERT_EQ(doc.objects.size(), 8u);
  for (int i = 0; i < 8; ++i) {
    // The expected probe is filled from the index and never passes through the writer or reader,
    // so an error that both share still shows up as a difference.
    ProbeObject expected;
    test::FillProbe(&expected, i);
    auto* read = dynamic_cast<ProbeObject*>(doc.objects[static_cast<size_t>(i)].get());
    ASSERT_NE(read, nullptr);
    ExpectSameProbe(expected, *read);
  }
  // The static_cast relies on the loop above, which has already asserted that each object is a
  // ProbeObject. ExpectSameProbe compares just the timeline's class, so the values inside the
  // random timeline are checked here.
  auto* random = dynamic_cast<MRV_RandomTimeLine*>(static_cast<ProbeObject*>(doc.objects[1].get())->timing.TimeLine());
  ASSERT_NE(random, nullptr);
  EXPECT_EQ(random->hidden.max.Get(), 400u);
  EXPECT_FLOAT_EQ(random->fade_in.Seconds(), 0.25f);
  ASSERT_EQ(doc.playlist.size(), 1u);
  EXPECT_EQ(doc.playlist[0]->name, u"Track 1");
  EXPECT_EQ(doc.playlist[0]->file.Size(), 6);
  ASSERT_EQ(doc.files.size(), 4u);
  EXPECT_EQ(doc.files[1].Size(), 300);
  // Record 1 holds its own 300 bytes and has resource number 0, while record 2 carries the number
  // 102.
  EXPECT_EQ(doc.files[1].ResourceId(), 0);
  EXPECT_EQ(doc.files[2].ResourceId(), 102);

  // Written again from what was read, the document is the same bytes.
  DocumentWriter w;
  // The calls have to follow the order of the stored document: header, slide show level, object
  // count and objects, playlist count and entries, resource manager level, file list. The byte
  // comparison at the end also covers fields that ExpectSameProbe leaves out.
  WriteContext ctx = w.Context();
  w.WriteWString(doc.header);
  w.WriteLevel(u"KL_SlideShow_Light", 1);
  w.WriteInt(static_cast<int32_t>(doc.objects.size()));
  for (const auto& object : doc.objects) object->Write(ctx);
  w.WriteInt(1);
  doc.playlist[0]->Write(ctx);
  w.WriteLevel(u"KL_DocResManager", 4);
  WriteFileDataList(ctx, doc.files);
  EXPECT_EQ(w.Bytes(), bytes);
}

TEST_F(DocumentRead, ProbeVersion1LacksThePaths) {
  // The probe's own level went from version 1 to 2 by adding its paths: a version 1 level
  // reads without them and keeps empty paths.
  ProbeObject source;
  test::FillProbe(&source, 0);
  DocumentWriter full;
  WriteContext ctx = full.Context();
  source.Write(ctx);
  DocumentWriter pathsOnly;
  WriteContext pctx = pathsOnly.Context();
  // The four path pieces are written alone, in the order in which they stand in the full record,
  // so that their bytes form one run that can be found and cut out. If the probe's layout changes,
  // the search finds nothing and the assertion below stops the test.
  WriteStored(pctx, source.polyline.smooth);
  WriteSmartPnts(pctx, source.polyline);
  WriteBSplinePnts(pctx, source.spline);
  WriteCamPathPnts(pctx, source.camera);
  std::vector<uint8_t> bytes = full.Take();
  const std::vector<uint8_t>& cut = pathsOnly.Bytes();
  auto at = std::search(bytes.begin(), bytes.end(), cut.begin(), cut.end());
  ASSERT_NE(at, bytes.end());
  bytes.erase(at, at + static_cast<std::ptrdiff_t>(cut.size()));
  // The level's version follows its tag: header (4 bytes) + 14 units.
  const int32_t one = 1;
  // The version is the int32 at offset 4 + 2 * 14 = 32. It has to be lowered together with the
  // cut, or the reader would take the fields after the gap for path data.
  std::memcpy(bytes.data() + 4 + 2 * 14, &one, 4);
  ResourceBuffer buffer(bytes.data(), bytes.size());
  ResourceArchive archive(&buffer);
  ReadContext rctx{&archive};
  std::unique_ptr<KL_IOF_Item> item(MainClassRegistry().ReadTagged(rctx));
  auto* probe = dynamic_cast<ProbeObject*>(item.get());
  ASSERT_NE(probe, nullptr);
  EXPECT_FALSE(archive.Failed());
  // Nothing may be left over: a reader that still expected the paths would run out of step with
  // the remaining fields.
  EXPECT_EQ(buffer.Remaining(), 0u);
  EXPECT_EQ(probe->polyline.GetCount(), 0);
  EXPECT_EQ(probe->name, source.name);
  EXPECT_EQ(probe->qword, source.qword);
}

TEST_F(DocumentRead, EmptyOrMissingDocumentIsTheDocumentFailure) {
  SampleDocument doc;
  EXPECT_EQ(test::ReadSampleDocument(nullptr, 0, &doc), kDocumentLoadFailure);
  // One byte can't hold the four-byte length with which the header string begins.
  const uint8_t one = 0;
  EXPECT_EQ(test::ReadSampleDocument(&one, 0, &doc), kDocumentLoadFailure);
}

TEST_F(DocumentRead, EmptyDocumentLoads) {
  DocumentWriter w;
  w.WriteWString(u"VXT v 4.0.0");
  w.WriteLevel(u"KL_SlideShow_Light", 1);
  // The two zeros are the object count and the playlist count. Both levels and all counts are
  // still written, because an empty document keeps its full structure.
  w.WriteInt(0);
  w.WriteInt(0);
  w.WriteLevel(u"KL_DocResManager", 4);
  w.WriteInt(0);
  SampleDocument doc;
  EXPECT_EQ(test::ReadSampleDocument(w.Bytes().data(), w.Size(), &doc), 0u);
  EXPECT_TRUE(doc.objects.empty());
}

// Every byte of the document is needed: a cut anywhere fails the load, and nothing is read
// outside the (exactly sized) copy of the cut document.
TEST_F(DocumentRead, TruncationAtEveryOffsetIsTheDocumentFailure) {
  // The sample is kept small because each offset costs a copy and a read of everything before it.
  const std::vector<uint8_t> bytes = test::ComposeSampleDocument({.probes = 4, .files = 2, .file_bytes = 40});
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    // For cut 0 the vector is empty and its data pointer may be null, so this case overlaps with
    // the missing document above.
    std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    SampleDocument doc;
    ASSERT_EQ(test::ReadSampleDocument(part.data(), part.size(), &doc), kDocumentLoadFailure) << cut;
  }
}

// Overwrites at every offset with values that break lengths and counts, and random bytes:
// the result is either a successful read or the failure, and the sanitizers see nothing.
TEST_F(DocumentRead, CorruptionsEndInATreeOrTheFailure) {
  const std::vector<uint8_t> bytes = test::ComposeSampleDocument({.probes = 4, .files = 2, .file_bytes = 40});
  // Read as signed counts, the first three are -1, the largest and the smallest 32-bit value.
  // 65535 and 255 look plausible but usually promise more than the data holds, and 0 makes
  // elements vanish so that their bytes are read as something else.
  const uint32_t patterns[] = {0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0x0000FFFFu, 0x00000000u, 0x000000FFu};
  int failures = 0, successes = 0;
  // The step is one byte, not four, so a pattern also straddles two neighbouring fields. The bound
  // keeps the last write of four bytes inside the copy.
  for (size_t at = 0; at + 4 <= bytes.size(); ++at) {
    for (uint32_t pattern : patterns) {
      std::vector<uint8_t> damaged = bytes;
      std::memcpy(damaged.data() + at, &pattern, 4);
      SampleDocument doc;
      const uint32_t status = test::ReadSampleDocument(damaged.data(), damaged.size(), &doc);
      ASSERT_TRUE(status == 0 || status == kDocumentLoadFailure);
      (status == 0 ? successes : failures)++;
    }
  }
  // A fixed seed gives the same damage on each run, so a failing round can be repeated.
  CrtRandom random(2024);
  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> damaged = bytes;
    // A round changes at most four bytes, as an offset can be drawn twice. The factor 1021
    // stretches the draw before the modulo brings it back inside the buffer. In an assignment the
    // right side is evaluated first, so the new byte is drawn before its offset.
    for (int k = 0; k < 4; ++k)
      damaged[static_cast<size_t>(random.Next()) * 1021 % damaged.size()] = static_cast<uint8_t>(random.Next());
    SampleDocument doc;
    const uint32_t status = test::ReadSampleDocument(damaged.data(), damaged.size(), &doc);
    ASSERT_TRUE(status == 0 || status == kDocumentLoadFailure);
  }
  // The counters come from the pattern loop alone. Both outcomes must occur there, or the patterns
  // would be exercising just one side of the reader.
  EXPECT_GT(failures, 0);
  EXPECT_GT(successes, 0);  // values in fields that are not lengths read as values
}

}  // namespace
}  // namespace zv
