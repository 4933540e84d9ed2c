// The demo's star fields as the composer makes them: three twinkling-star fields named
// "Twinkling stars" with continuous time lines, inside the sky, each looking different,
// with the effect and sprite they link to embedded once, and the same every build.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>

#include "document/document_writer.h"
#include "particles/core/air_brush.h"
#include "support/record_io.h"
#include "tools/compose/demo_stars.h"

namespace zv::compose {
namespace {

// The numbers are left, top, right and bottom; the bounds checks on the star positions below use
// the same object.
const Region kSky{"sky", 0, 0, 1920, 302};

// The two byte lists differ in length on purpose of the checks: the four bytes must end up as the
// stored effect file and the three as the image, so a swap of the two shows in the record sizes.
StarContent Content() { return {{1, 2, 3, 4}, {5, 6, 7}, 500}; }

// Writes the fields one after another into a single writer, so comparing two results compares the
// bytes and the order of the whole set at once.
std::vector<uint8_t> Written(const std::vector<std::unique_ptr<KL_ABObj_Constructor>>& fields) {
  DocumentWriter w;
  WriteContext ctx = w.Context();
  for (const auto& f : fields) f->Write(ctx);
  return w.Bytes();
}

TEST(ComposeStars, ThreeDistinctFieldsInsideTheSkyWithContinuousTimeLines) {
  DocResRecord resources;
  const auto fields = MakeStarFields(kSky, Content(), &resources);
  ASSERT_EQ(fields.size(), 3u);
  // Sets collapse equal values: a size of three after the loop means no two fields share a brush
  // size, a star count or a GUID.
  std::set<uint32_t> brushes;
  std::set<size_t> counts;
  std::set<std::array<uint8_t, 16>> guids;
  for (const auto& description : fields) {
    auto* stars = dynamic_cast<KL_TwinklingStars*>(description.get());
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->name, u"Twinkling stars");
    EXPECT_EQ(stars->timing.Kind(), kContinuous);
    EXPECT_NE(stars->timing.TimeLine(), nullptr);
    brushes.insert(stars->brush_size.Get());
    counts.insert(stars->points.size());
    guids.insert(stars->guid.Bytes());
    // Never pure white: the show's error box is found by its white.
    const uint32_t c = stars->colour1.color.Get();
    // The smallest channel has to stay below 255, so 0xFFFFFF fails while 0xFFFFFE passes.
    EXPECT_LT(std::min({c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF}), 255u);
    for (const GeneratorParticle& p : stars->points) {
      ASSERT_GE(p.position.x, kSky.left);
      ASSERT_LE(p.position.x, kSky.right);
      ASSERT_GE(p.position.y, kSky.top);
      ASSERT_LE(p.position.y, kSky.bottom);
      ASSERT_GT(p.channels[kChSize], 0.0f);
      ASSERT_GT(p.channels[kChOpacity], 0.0f);
      ASSERT_LE(p.channels[kChOpacity], 1.0f);
    }
    // It links to the embedded sprite and effect.
    ASSERT_EQ(stars->images.size(), 1u);
    // Checked while visiting each of the three fields: one image and one stored file serve them
    // all, and both name and stamp must match for the link to hold.
    ASSERT_EQ(resources.images.size(), 1u);
    EXPECT_EQ(stars->images[0]->GetPath(), resources.images[0].name);
    EXPECT_EQ(stars->images[0]->Stamp(), resources.images[0].stamp);
    ASSERT_EQ(resources.storedFiles.size(), 1u);
    EXPECT_EQ(stars->effect_file.GetPath(), resources.storedFiles[0].name);
    EXPECT_EQ(stars->effect_file.Stamp(), resources.storedFiles[0].stamp);
  }
  EXPECT_EQ(brushes.size(), 3u);
  EXPECT_EQ(counts.size(), 3u);
  EXPECT_EQ(guids.size(), 3u);
  EXPECT_EQ(resources.storedFiles[0].records.at(0).Size(), 4);
  EXPECT_EQ(resources.images[0].records.at(0).Size(), 3);
}

TEST(ComposeStars, TheSameInputsGiveTheSameFieldsAndTheyReadBack) {
  // Each build gets its own empty resource record, so the second cannot be influenced by what the
  // first one embedded.
  DocResRecord a, b;
  const auto first = MakeStarFields(kSky, Content(), &a);
  const auto second = MakeStarFields(kSky, Content(), &b);
  EXPECT_EQ(Written(first), Written(second));
  bool whole = false;
  auto read = test::RoundTrip(dynamic_cast<const KL_TwinklingStars&>(*first[0]), &whole);
  ASSERT_TRUE(read);
  EXPECT_TRUE(whole);
  EXPECT_EQ(read->name, u"Twinkling stars");
  EXPECT_EQ(read->points.size(), dynamic_cast<const KL_TwinklingStars&>(*first[0]).points.size());
}

TEST(ComposeStars, RegionsFileSkipsLinesItCannotRead) {
  const std::string path = testing::TempDir() + "regions.txt";
  {
    std::ofstream out(path);
    // "broken" has two numbers instead of four, and "empty" has left and right both 5, hence no
    // width. Sky and lake remain, which gives the count of two.
    out << "sky 0 0 1920 302\nbroken 1 2\nempty 5 5 5 9\nlake 0 691 1920 1080\n";
  }
  const std::vector<Region> regions = ReadRegions(path);
  std::remove(path.c_str());
  ASSERT_EQ(regions.size(), 2u);
  // The pointer is asserted before the next line dereferences it.
  ASSERT_NE(FindRegion(regions, "lake"), nullptr);
  EXPECT_EQ(FindRegion(regions, "lake")->top, 691.0f);
  EXPECT_EQ(FindRegion(regions, "broken"), nullptr);
  EXPECT_EQ(FindRegion(regions, "empty"), nullptr);
}

}  // namespace
}  // namespace zv::compose
