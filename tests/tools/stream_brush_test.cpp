// The demo composer's water: the regions file it reads, and the waterfall effect it builds
// over the "waterfall" rectangle with its files entered once in the resource record.
#include <gtest/gtest.h>

#include "tools/compose/demo_waterfall.h"

namespace zv {
namespace {

TEST(Regions, NamedRectanglesAreReadAndOtherLinesSkipped) {
  const std::vector<PictureRegion> regions =
      ParseRegions("sky 0 0 1920 302\n\nnot a region\nwaterfall 1353 433 1424 691\nlake 0 691 x 1080\n");
  ASSERT_EQ(regions.size(), 2u);
  EXPECT_EQ(regions[0].name, "sky");
  const PictureRegion* water = FindRegion(regions, "waterfall");
  ASSERT_NE(water, nullptr);
  EXPECT_FLOAT_EQ(water->left, 1353);
  EXPECT_FLOAT_EQ(water->top, 433);
  EXPECT_FLOAT_EQ(water->right, 1424);
  EXPECT_FLOAT_EQ(water->bottom, 691);
  EXPECT_EQ(FindRegion(regions, "lake"), nullptr);
}

StreamFiles Files() {
  StreamFiles files;
  files.effect = {1, 2, 3};
  files.noiseMap = {4, 5};
  files.mask = {6};
  files.effectStamp = 100;
  files.noiseStamp = 101;
  files.maskGuid = Guid{0x12345678u, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};
  return files;
}

TEST(StreamBrush, CoversTheRegionAndFlowsDownWithItsFilesInTheRecord) {
  const PictureRegion area{"waterfall", 10, 20, 110, 220};
  DocResRecord resources;
  const auto brush = MakeStreamBrush(area, Files(), &resources);
  EXPECT_EQ(brush->name, u"Stream brush");
  std::vector<CoveredRect> rects;
  brush->AddCoveredRect(&rects);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0], (CoveredRect{10, 20, 100, 200}));
  // Left-bottom and right-top corners too: the grid spans the whole rectangle.
  EXPECT_FLOAT_EQ(brush->covered.corners[1].Get().y, 220);
  EXPECT_FLOAT_EQ(brush->covered.corners[2].Get().x, 110);
  EXPECT_NEAR(brush->Direction().x, 0.0f, 1e-6f);
  EXPECT_NEAR(brush->Direction().y, 1.0f, 1e-6f);  // down the picture
  EXPECT_GT(brush->layer_count.Get(), 0u);
  EXPECT_TRUE(brush->HasNoisePass());
  EXPECT_EQ(brush->background_mode.Get(), 0);  // the picture is its background: no off-screen pass

  ASSERT_EQ(resources.storedFiles.size(), 1u);
  EXPECT_EQ(resources.storedFiles[0].name, brush->effect_link.GetPath());
  EXPECT_EQ(resources.storedFiles[0].stamp, brush->effect_link.Stamp());
  EXPECT_EQ(resources.storedFiles[0].records.at(0).Size(), 3);
  ASSERT_EQ(resources.images.size(), 1u);
  EXPECT_EQ(resources.images[0].name, brush->noise_image.GetPath());
  EXPECT_EQ(resources.images[0].stamp, 101);
  ASSERT_EQ(resources.guidFiles.size(), 1u);
  EXPECT_EQ(resources.guidFiles[0].guid, brush->mask_key.guid);
  EXPECT_EQ(resources.guidFiles[0].file.Size(), 1);
}

TEST(StreamBrush, WithoutARecordOnlyTheEffectIsMade) {
  const auto brush = MakeStreamBrush({"waterfall", 0, 0, 8, 8}, Files(), nullptr);
  EXPECT_EQ(brush->effect_link.Stamp(), 100);
  EXPECT_EQ(brush->mask_key.guid, Files().maskGuid);
}

}  // namespace
}  // namespace zv
