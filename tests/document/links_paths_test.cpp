// File links, paths and their walkers.
#include <gtest/gtest.h>

#include <vector>

#include "document/document_writer.h"
#include "document/file_link.h"
#include "document/resource_buffer.h"
#include "document/smart_path.h"

namespace zv {
namespace {

// Exercises file links, point paths and the objects that walk along them. Points are added to a
// path, Rebuild turns them into samples or chords, and a tracker or PolylineWalker then moves over
// that result by distance. The storage tests write links and point lists to memory and read them
// back from the same bytes. CountingControl, hung on a link or path, shows which changes send a
// notification and which stay silent.
class CountingControl final : public MediaControl {
 public:
  void OnParamChanged(MediaControl*) override { ++calls; }
  int calls = 0;
};

TEST(FileLink, NameAndExtension) {
  struct Case {
    const char16_t* path;
    const char16_t* name;
    const char16_t* ext;
  };
  // The name needs a backslash before it, so a bare "Sky.gif" has an empty name but still an
  // extension. The extension runs in lower case from the dot to the end of the whole path, so for
  // "C:\a.b\c" the dot in the folder name counts and gives ".b\c".
  for (const Case& c : {Case{u"C:\\pics\\Sky.GIF", u"Sky.GIF", u".gif"}, Case{u"Sky.gif", u"", u".gif"},
                        Case{u"C:\\pics\\noext", u"noext", u""}, Case{u"C:\\a.b\\c", u"c", u".b\\c"},
                        Case{u"", u"", u""}}) {
    KL_FileLink3 link(FileLinkData{c.path, 0});
    EXPECT_EQ(link.GetFileName(), c.name);
    EXPECT_EQ(link.GetExtension(), c.ext);
  }
}

TEST(FileLink, EmbeddedRecordsGetRunUniqueStampsModuleRecordsTheirNumber) {
  // The counter is shared by the whole process, so without the reset the stamps would depend on
  // the tests that ran before.
  ResetEmbeddedLinkCounter();
  // Two embedded files may carry the same name with different contents. The stamps 0 and 1 are
  // what keeps their link data apart.
  FileData a(u"same.jpg"), b(u"same.jpg");
  KL_FileLink3 la(a), lb(b);
  EXPECT_EQ(la.Stamp(), 0);
  EXPECT_EQ(lb.Stamp(), 1);
  // A module record is identified by its number and module name, so two links to resource 7 of one
  // module have to compare equal.
  FileData m(7, u"common_res.dll");
  EXPECT_EQ(KL_FileLink3(m).Data(), KL_FileLink3(7, u"common_res.dll").Data());
}

TEST(FileLink, AssignmentCopiesWithoutNotifying) {
  KL_ImageFileLink target;
  CountingControl c;
  // AppendTo doesn't call the control at once, unlike Attach, so any count above zero would come
  // from the assignment.
  c.AppendTo(target);
  KL_FileLink3 source(FileLinkData{u"x.png", 5});
  target = KL_ImageFileLink(source);
  EXPECT_EQ(target.Data(), source.Data());
  EXPECT_EQ(c.calls, 0);
}

TEST(FileLink, StoredFormAndImageLists) {
  ImageLinkList links;
  links.push_back(std::make_unique<KL_ImageFileLink>(KL_FileLink3(FileLinkData{u"a.png", -1})));
  // 1LL << 40 doesn't fit in 32 bits, so a stamp cut to an int would come back as 0.
  links.push_back(std::make_unique<KL_ImageFileLink>(KL_FileLink3(FileLinkData{u"b.gif", 1LL << 40})));
  DocumentWriter w;
  WriteContext wc = w.Context();
  WriteImageLinks(wc, links);
  // The list is a four-byte count, then for each link a four-byte length, five characters of two
  // bytes and an eight-byte stamp: 4 + 22 * 2 = 48.
  EXPECT_EQ(w.Size(), 4u + (4 + 10 + 8) * 2);
  ResourceBuffer buffer(w.Bytes().data(), w.Size());
  ResourceArchive archive(&buffer);
  ReadContext rc{&archive};
  ImageLinkList read;
  ReadImageLinks(rc, &read);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[1]->Data(), (FileLinkData{u"b.gif", 1LL << 40}));
  EXPECT_EQ(read[0]->Undo().Last(), FileLinkData{});  // read without notifying
}

std::vector<Vec3> Positions(const std::vector<Vec3>& v) { return v; }

TEST(Paths, SmoothFlagSamplesANaturalSplineOverThreeOrMorePoints) {
  SmartPath<DX_SmartPnt> path;
  path.smooth.Assign(1);
  path.AddPoint({0, 0, 5}, nullptr);
  path.AddPoint({10, 10, 5}, nullptr);
  path.Rebuild();
  // With two points the smooth flag changes nothing: the samples are the points themselves, z
  // included.
  EXPECT_EQ(Positions(path.Samples()), (std::vector<Vec3>{{0, 0, 5}, {10, 10, 5}}));
  path.AddPoint({20, 0, 5}, nullptr);
  path.Rebuild();
  // The count may be 100 or 101, depending on whether rounding lets the end point in. Two spans
  // then take about 50 samples each, a step of 0.02, so sample 50 falls on the middle point and
  // sample 25 at parameter 0.5.
  ASSERT_GE(path.Samples().size(), 100u);
  ASSERT_LE(path.Samples().size(), 101u);
  // The first spline sample has z 0, although the points were given z 5.
  EXPECT_EQ(path.Samples().front(), (Vec3{0, 0, 0}));
  const Vec3 middle = path.Samples()[50];
  EXPECT_NEAR(middle.x, 10, 1e-4);
  EXPECT_NEAR(middle.y, 10, 1e-4);
  // Natural spline through (0,0),(1,10),(2,0): y(0.5) = 6.875.
  EXPECT_NEAR(path.Samples()[25].y, 6.875, 1e-3);
}

TEST(Paths, AddPointNotifiesWithTheSource) {
  SmartPath<DX_SmartPnt> path;
  CountingControl c;
  c.AppendTo(path);
  // The source of a change isn't told about it, so c stays at 0 here. With a null source it is
  // told.
  path.AddPoint({1, 2, 3}, &c);
  EXPECT_EQ(c.calls, 0);
  path.AddPoint({1, 2, 3}, nullptr);
  EXPECT_EQ(c.calls, 1);
  path.RemovePoint(0);
  path.RemovePoint(5);  // out of range: nothing
  EXPECT_EQ(path.GetCount(), 1);
}

TEST(SplinePath, ThreePointsGive41ChordSamples) {
  SplinePath path;
  path.AddPoint({0, 0, 0}, nullptr);
  path.AddPoint({100, 0, 0}, nullptr);
  path.AddPoint({200, 50, 0}, nullptr);
  // Tangents are 0.33 of the distance between neighbours: with points 100 apart, tangent1 of the
  // first point leads 33 forward and tangent2 of the second leads 33 back.
  EXPECT_EQ(path.GetPoint(1)->tangent2.Get(), (Vec3{-33, 0, 0}));
  EXPECT_EQ(path.GetPoint(0)->tangent1.Get(), (Vec3{33, 0, 0}));
  path.Rebuild();
  // Each of the two spans gives 20 records, and the end point adds one more. No chord follows the
  // last record, so its length is 0 and the sum over all records is still the total length.
  ASSERT_EQ(path.Chords().size(), 41u);
  EXPECT_EQ(path.Chords().back().length, 0);
  float sum = 0;
  for (const auto& c : path.Chords()) sum += c.length;
  EXPECT_FLOAT_EQ(path.TotalLength(), sum);
}

TEST(SplinePath, TrackerStartsAtTheFirstRecordAndStopsAtTheEnd) {
  SplinePath path;
  path.AddPoint({0, 0, 0}, nullptr);
  path.AddPoint({100, 0, 0}, nullptr);
  path.Rebuild();
  auto tracker = path.NewTracker();
  Vec3 position, direction;
  ASSERT_TRUE(tracker->Advance(0, 2, &position, &direction));
  const ChordSample& first = path.Chords()[0];
  // The offset is laid off at a right angle to the tangent (tx, ty). On this path the tangent
  // points along x, so an offset of 2 moves the position to y = -2.
  EXPECT_NEAR(position.x, first.x + 2 * first.ty, 1e-5);
  EXPECT_NEAR(position.y, first.y - 2 * first.tx, 1e-5);  // offset to the side
  EXPECT_GT(direction.x, 0);
  EXPECT_FALSE(tracker->Advance(1000, 0, &position, &direction));
  // A marker value: once the tracker has run off the end it stays finished, and a failed Advance
  // must leave the caller's position alone.
  position = {-1, -1, -1};
  EXPECT_FALSE(tracker->Advance(1, 0, &position, &direction));
  EXPECT_EQ(position, (Vec3{-1, -1, -1}));
  SplinePath empty;
  EXPECT_FALSE(empty.NewTracker()->Advance(1, 0, &position, &direction));
}

TEST(PolylineWalker, WalksBackAndForth) {
  const std::vector<Vec3> s = {{0, 0, 0}, {10, 0, 0}};
  PolylineWalker w;
  // On a line of length 10, a distance of 15 uses 10 to reach the far end and 5 on the way back.
  w.remaining = 15;
  EXPECT_EQ(w.NextPosition(s), (Vec3{5, 0, 0}));
  EXPECT_FALSE(w.forward);
  // The distance is added to whatever the walker still holds, so a caller feeds it step by step
  // and doesn't overwrite the rest.
  w.remaining += 10;
  EXPECT_EQ(w.NextPosition(s), (Vec3{5, 0, 0}));  // back at the start, then out again
  EXPECT_TRUE(w.forward);
}

TEST(PolylineWalker, CoincidentPointsAndHugeDistancesEnd) {
  PolylineWalker w;
  w.remaining = 5;
  // No step between these points uses up any distance, so walking until it's spent would never
  // end.
  EXPECT_EQ(w.NextPosition({{3, 3, 0}, {3, 3, 0}, {3, 3, 0}}), (Vec3{3, 3, 0}));
  PolylineWalker far;
  // At 1e30 a float is too coarse for subtracting 10 to change it, so the walk can't simply count
  // the distance down. Where it ends is left open, as long as it is on the line.
  far.remaining = 1e30f;
  const Vec3 p = far.NextPosition({{0, 0, 0}, {10, 0, 0}});
  EXPECT_GE(p.x, 0);
  EXPECT_LE(p.x, 10);
  PolylineWalker nan;
  // NaN compares false with everything, and the walker has to answer with the start point.
  nan.remaining = std::nanf("");
  EXPECT_EQ(nan.NextPosition({{0, 0, 0}, {10, 0, 0}}), (Vec3{0, 0, 0}));
  PolylineWalker few;
  EXPECT_EQ(few.NextPosition({{1, 2, 3}}), (Vec3{1, 2, 3}));
  EXPECT_EQ(few.NextPosition({}), (Vec3{}));
}

TEST(PolylineWalker, ZeroLengthStepIsPassedAtOnce) {
  PolylineWalker w;
  w.remaining = 12;
  // Of the 12, the first step uses 10, the zero step nothing and the last step 2, which gives (10,
  // 2, 0).
  EXPECT_EQ(w.NextPosition({{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 5, 0}}), (Vec3{10, 2, 0}));
}

TEST(PointLists, StoredFormsAndOlderCameraPoints) {
  DocumentWriter w;
  WriteContext wc = w.Context();
  CameraPath cams;
  cams.AddPoint({1, 2, 3}, nullptr)->zoom.Assign(150);
  // The last argument picks the element version. The reader below gets no such argument, so it has
  // to tell the two forms apart from the stored bytes.
  WriteCamPathPnts(wc, cams, 0);  // older element: no zoom
  WriteCamPathPnts(wc, cams, 1);
  SplinePath spline;
  spline.AddPoint({0, 0, 0}, nullptr);
  spline.AddPoint({3, 0, 0}, nullptr);
  WriteBSplinePnts(wc, spline);
  // The zoom makes a camera element grow from 20 to 24 bytes. With a four-byte count before each
  // list the sum is 24 + 28 + 84 = 136.
  EXPECT_EQ(w.Size(), (4 + 20) + (4 + 24) + (4 + 2 * 40u));

  ResourceBuffer buffer(w.Bytes().data(), w.Size());
  ResourceArchive archive(&buffer);
  ReadContext rc{&archive};
  CameraPath old, current;
  ReadCamPathPnts(rc, &old);
  ReadCamPathPnts(rc, &current);
  SmartPath<DX_BSplinePnt> splineRead;
  ReadBSplinePnts(rc, &splineRead);
  // The zoom of 150 was not written in the older form, so the point keeps its default of 100.
  EXPECT_EQ(old.GetPoint(0)->zoom.Get(), 100u);
  EXPECT_FLOAT_EQ(old.GetPoint(0)->leg_time.Get(), 5.0f);
  EXPECT_EQ(current.GetPoint(0)->zoom.Get(), 150u);
  EXPECT_EQ(current.GetPoint(0)->position.Get(), (Vec3{1, 2, 3}));
  EXPECT_EQ(splineRead.GetPoint(1)->tangent2.Get(), spline.GetPoint(1)->tangent2.Get());
  // The three lists lie back to back, so a wrong element size in one would shift the next. An
  // empty rest shows that each took exactly its own bytes.
  EXPECT_EQ(buffer.Remaining(), 0u);
  EXPECT_FALSE(archive.Failed());
}

TEST(PointLists, CopiedPathSharesItsPoints) {
  SmartPath<DX_SmartPnt> path;
  path.AddPoint({1, 1, 1}, nullptr);
  SmartPath<DX_SmartPnt> copy(path);
  // This compares the points' identity, not their values: a point edited through the copy changes
  // in the original too.
  EXPECT_EQ(copy.GetPoint(0), path.GetPoint(0));
}

}  // namespace
}  // namespace zv
