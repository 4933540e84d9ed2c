// The scene-description composer: the shipped demo's description gives the demo's objects,
// each statement of the format does what it says, and every fault names its file and line.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "document/crt_random.h"
#include "document/document_writer.h"
#include "document/resource_buffer.h"
#include "document/timeline.h"
#include "effects/core/move_waterfall.h"
#include "objects/meshes/core/scattered_objects.h"
#include "particles/core/air_brush.h"
#include "sound/core/sound_records.h"
#include "runtime/show_core/stored_document.h"
#include "support/record_io.h"
#include "tools/compose/image_size.h"
#include "tools/compose/picture_regions.h"
#include "tools/compose/point_scatter.h"
#include "tools/compose/scene_composer.h"
#include "tools/compose/scene_summary.h"

namespace zv::compose {
namespace {

// A PNG's first 24 bytes: signature, IHDR length and tag, width, height.
std::vector<uint8_t> PngHeader(uint32_t width, uint32_t height) {
  std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  // PNG stores numbers with the high byte first: 1920 is 0x780 and becomes 00 00 07 80, 1080
  // becomes 00 00 04 38. The 16 bytes above and these 8 make the 24.
  for (uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<uint8_t>(v >> shift));
  return b;
}

// One byte for each character, with no terminating zero, so sizes match the text's length.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Files by path, in memory.
class Files {
 public:
  // Adding a path again replaces its bytes. The returned reference lets calls be chained.
  Files& Add(const std::string& path, std::vector<uint8_t> bytes) {
    files_[path] = std::move(bytes);
    return *this;
  }
  Files& Add(const std::string& path, const std::string& text) { return Add(path, Bytes(text)); }
  // The reader holds a pointer to this object, not a copy of the map, so the Files must outlive
  // every composer that reads through it. A path that was not added gives nullopt, which is how a
  // test plays an unreadable file.
  FileReader Reader() const {
    return [this](const std::string& path) -> std::optional<std::vector<uint8_t>> {
      const auto found = files_.find(path);
      if (found == files_.end()) return std::nullopt;
      return found->second;
    };
  }

 private:
  std::map<std::string, std::vector<uint8_t>> files_;
};

// A 1920 x 1080 picture with the demo picture's regions, and a sprite and an effect.
Files PictureFiles() {
  // Tests check the effect's four bytes by size and content, so they cannot be changed here alone.
  Files f;
  f.Add("/m/picture.png", PngHeader(1920, 1080))
      .Add("/m/regions.txt", "sky 0 0 1920 302\nwaterfall 1353 433 1424 691\nlake 0 691 1920 1080\n")
      .Add("/m/sprite.png", PngHeader(64, 64))
      .Add("/m/effect.fxo", std::vector<uint8_t>{1, 2, 3, 4});
  return f;
}

// Exactly one line long: the error messages expected further down count on the text after it
// starting at the description's second line.
constexpr char kPicture[] = "image picture.png /m/picture.png regions /m/regions.txt\n";

// Returns the document's bytes as a string, or an empty string when either reading or finishing
// fails. The error is written only on failure, so a caller that reuses its string sees the last
// fault.
std::string Composed(const std::string& text, std::string* error = nullptr) {
  const Files files = PictureFiles();
  SceneComposer c({}, files.Reader());
  if (!c.AddText("scene.scene", text) || !c.Finish()) {
    if (error) *error = c.Error();
    return {};
  }
  const std::vector<uint8_t> bytes = c.DocumentBytes();
  return {bytes.begin(), bytes.end()};
}

// ---- the shipped demo

// The demo's descriptions as the build composes them, over stand-in files: the regions of
// the real demo picture, small effects and images.
class DemoDescription : public testing::Test {
 protected:
  // Files that end up in the same resource list have different sizes, for example 3 bytes for one
  // effect and 4 for the other, so a test can tell from a record's size which file went in.
  void SetUp() override {
    files_.Add("/made/demo_landscape.jpg", PngHeader(1920, 1080))
        .Add("/made/demo_landscape_regions.txt", "sky 0 0 1920 302\nwaterfall 1353 433 1424 691\n")
        .Add("/made/water_noise.png", std::vector<uint8_t>{4, 5})
        .Add("/made/stream_mask.png", std::vector<uint8_t>{6})
        .Add("/made/star_sprite.png", std::vector<uint8_t>{5, 6, 7})
        .Add("/fx/waterfall.fxo", std::vector<uint8_t>{1, 2, 3})
        .Add("/fx/generator.fxo", std::vector<uint8_t>{1, 2, 3, 4});
    for (const char* name : {"demo.scene", "demo_objects.scene"}) {
      // The two descriptions are the real ones from the content directory; only the pictures and
      // effects they refer to are made up. An edit to the demo is therefore tested here at once.
      std::ifstream in(std::string(ZV_CONTENT_SOURCE_DIR) + "/" + name);
      std::stringstream text;
      text << in.rdbuf();
      files_.Add(std::string("/content/") + name, text.str());
    }
  }

  // The map gives the values for ${made} and ${effects}. A failure is recorded without stopping,
  // since the function returns a value, and the composer comes back even then. It reads through
  // files_, so it must not outlive the fixture.
  std::unique_ptr<SceneComposer> Compose() {
    auto c = std::make_unique<SceneComposer>(
        std::map<std::string, std::string>{{"made", "/made"}, {"effects", "/fx"}}, files_.Reader());
    EXPECT_TRUE(c->Add("/content/demo.scene") && c->Finish()) << c->Error();
    return c;
  }

  Files files_;
};

TEST_F(DemoDescription, TheStreamCoversTheWaterfallAndFlowsDownWithItsFilesInTheRecord) {
  const auto c = Compose();
  ASSERT_EQ(c->Slides().size(), 1u);
  const auto& objects = c->Slides()[0]->objectDescriptions;
  ASSERT_EQ(objects.size(), 4u);
  auto* brush = dynamic_cast<KL_WaterfallFX*>(objects[0].get());
  ASSERT_NE(brush, nullptr);
  EXPECT_EQ(brush->name, u"Stream brush");
  std::vector<CoveredRect> rects;
  brush->AddCoveredRect(&rects);
  ASSERT_EQ(rects.size(), 1u);
  // A CoveredRect holds left, top, width and height, so the region's right and bottom edges are
  // turned into sizes: 1424 - 1353 = 71 and 691 - 433 = 258.
  EXPECT_EQ(rects[0], (CoveredRect{1353, 433, 1424 - 1353, 691 - 433}));
  // Left-bottom and right-top corners too: the grid spans the whole rectangle.
  EXPECT_FLOAT_EQ(brush->covered.corners[1].Get().y, 691);
  EXPECT_FLOAT_EQ(brush->covered.corners[2].Get().x, 1424);
  EXPECT_NEAR(brush->Direction().x, 0.0f, 1e-6f);
  EXPECT_NEAR(brush->Direction().y, 1.0f, 1e-6f);  // down the picture
  EXPECT_GT(brush->layer_count.Get(), 0u);
  EXPECT_TRUE(brush->HasNoisePass());
  EXPECT_EQ(brush->background_mode.Get(), 0);  // the picture is its background: no off-screen pass

  const DocResRecord& r = c->Resources();
  ASSERT_EQ(r.storedFiles.size(), 2u);
  // A link names its resource by path and stamp together, so both have to agree with the stored
  // record. The size of 3 below shows that it is waterfall.fxo.
  EXPECT_EQ(r.storedFiles[0].name, brush->effect_link.GetPath());
  EXPECT_EQ(r.storedFiles[0].stamp, brush->effect_link.Stamp());
  EXPECT_EQ(r.storedFiles[0].records.at(0).Size(), 3);
  ASSERT_EQ(r.images.size(), 3u);  // the picture, the noise map, the star sprite
  EXPECT_EQ(r.images[1].name, brush->noise_image.GetPath());
  EXPECT_EQ(r.images[1].stamp, brush->noise_image.Stamp());
  ASSERT_EQ(r.guidFiles.size(), 1u);
  EXPECT_EQ(r.guidFiles[0].guid, brush->mask_key.guid);
  EXPECT_EQ(r.guidFiles[0].file.Size(), 1);
}

TEST_F(DemoDescription, ThreeDistinctStarFieldsInsideTheSkyLinkTheirFilesEmbeddedOnce) {
  const auto c = Compose();
  const auto& objects = c->Slides()[0]->objectDescriptions;
  const DocResRecord& r = c->Resources();
  // Sets drop equal values, so a size of 3 after the loop means that all three star fields differ
  // in brush, point count and GUID.
  std::set<uint32_t> brushes;
  std::set<size_t> counts;
  std::set<std::array<uint8_t, 16>> guids;
  // Object 0 is the waterfall brush; the star fields follow it.
  for (size_t i = 1; i < objects.size(); ++i) {
    auto* stars = dynamic_cast<KL_TwinklingStars*>(objects[i].get());
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->name, u"Twinkling stars");
    EXPECT_EQ(stars->timing.Kind(), kContinuous);
    EXPECT_NE(stars->timing.TimeLine(), nullptr);
    brushes.insert(stars->brush_size.Get());
    counts.insert(stars->points.size());
    guids.insert(stars->guid.Bytes());
    // Never pure white: the show's error box is found by its white.
    const uint32_t colour = stars->colour1.color.Get();
    // The smallest of the three colour bytes is below 255 exactly when at least one channel is not
    // full, whatever their order. The top byte is left out.
    EXPECT_LT(std::min({colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF}), 255u);
    for (const GeneratorParticle& p : stars->points) {
      ASSERT_GE(p.position.x, 0);
      ASSERT_LE(p.position.x, 1920);
      ASSERT_GE(p.position.y, 0);
      ASSERT_LE(p.position.y, 302);
      ASSERT_GT(p.channels[kChSize], 0.0f);
      ASSERT_GT(p.channels[kChOpacity], 0.0f);
      ASSERT_LE(p.channels[kChOpacity], 1.0f);
    }
    ASSERT_EQ(stars->images.size(), 1u);
    // Each of the three fields must point at this same image record and the same effect record,
    // which is what embedding once means.
    EXPECT_EQ(stars->images[0]->GetPath(), r.images[2].name);
    EXPECT_EQ(stars->images[0]->Stamp(), r.images[2].stamp);
    EXPECT_EQ(stars->effect_file.GetPath(), r.storedFiles[1].name);
    EXPECT_EQ(stars->effect_file.Stamp(), r.storedFiles[1].stamp);
  }
  EXPECT_EQ(brushes.size(), 3u);
  EXPECT_EQ(counts.size(), 3u);
  EXPECT_EQ(guids.size(), 3u);
  EXPECT_EQ(r.storedFiles[1].records.at(0).Size(), 4);
  EXPECT_EQ(r.images[2].records.at(0).Size(), 3);
}

TEST_F(DemoDescription, TheSlideTravelsThePathAndTheSummaryNamesWhereItsObjectsDraw) {
  const auto c = Compose();
  const StoredSlide& slide = *c->Slides()[0];
  EXPECT_EQ(slide.name.Get(), u"Slide 0");
  EXPECT_EQ(slide.renderer->camera.target_width.Get(), 1280u);
  EXPECT_EQ(slide.renderer->camera.path.GetCount(), 3);
  ASSERT_EQ(c->Summaries().size(), 1u);
  const SlideSummary& s = c->Summaries()[0];
  EXPECT_FALSE(s.cameraStill);
  EXPECT_EQ(s.pictureFile, "/made/demo_landscape.jpg");
  EXPECT_EQ(s.pictureWidth, 1920);
  ASSERT_EQ(s.objects.size(), 4u);
  EXPECT_EQ(s.objects[0].tag, "KL_WaterfallFX");
  ASSERT_EQ(s.objects[0].areas.size(), 1u);
  // An Area holds left, top, right and bottom, unlike the CoveredRect of the same waterfall, which
  // holds width and height.
  EXPECT_EQ(s.objects[0].areas[0], (Area{1353, 433, 1424, 691}));
  EXPECT_EQ(s.objects[3].areas[0], (Area{0, 0, 1920, 302}));
}

TEST_F(DemoDescription, TheDocumentIsTheSameEveryTimeAndReadsBackAsThePlayerReadsIt) {
  const std::vector<uint8_t> bytes = Compose()->DocumentBytes();
  // Two separate composers have to give equal bytes, so nothing in the document may depend on the
  // clock, on addresses or on an unseeded random number.
  EXPECT_EQ(Compose()->DocumentBytes(), bytes);

  ResourceBuffer buffer(bytes.data(), bytes.size());
  KL_IOF_R<ResourceBuffer> archive(&buffer);
  ReadContext ctx{&archive};
  EXPECT_EQ(ReadDocumentHeader(ctx), kDocumentHeader);
  std::vector<std::unique_ptr<StoredSlide>> slides;
  Playlist playlist;
  // The callback runs for a slide and must take its parts in stream order: the tag, the version,
  // then the record that this version describes. With a wrong tag the record is not read at all
  // and false is returned.
  ASSERT_TRUE(ReadSlideShowRoot(
      ctx,
      [&](ReadContext& c) {
        std::u16string tag;
        c.archive->ReadWString(&tag);
        const int32_t version = c.Int();
        auto slide = std::make_unique<StoredSlide>();
        if (tag != SlideRecord::kTag || !slide->Read(c, version)) return false;
        slides.push_back(std::move(slide));
        return true;
      },
      &playlist));
  ASSERT_EQ(slides.size(), 1u);
  ASSERT_EQ(slides[0]->objectDescriptions.size(), 4u);
  // Written again, the slides are the composed bytes up to the resource record.
  DocumentWriter again;
  // The header and the root are written from what was just read, so a field lost or changed in
  // reading shows up as a different byte.
  WriteContext wctx = again.Context();
  WriteDocumentHeader(wctx);
  const SlideRecord* list[] = {slides[0].get()};
  WriteSlideShowRoot(wctx, list, playlist);
  // Has to come before std::equal, which walks the composed bytes for the full length of the
  // rewritten ones and would run past their end if those were longer.
  ASSERT_LE(again.Size(), bytes.size());
  EXPECT_TRUE(std::equal(again.Bytes().begin(), again.Bytes().end(), bytes.begin()));
}

// ---- the statements

TEST(SceneDescription, SlidesTakeTheirPictureTimingAndNameAndStampsCountFromTheDeclarations) {
  const Files files = PictureFiles();
  SceneComposer c({}, files.Reader());
  ASSERT_TRUE(c.AddText("a.scene", std::string(kPicture) +
                                       "file effect.fxo /m/effect.fxo stamp 500\n"
                                       "image sprite.png /m/sprite.png\n"
                                       "slide\npicture picture.png\ntiming fade-in 0.5 show 3 fade-out 0 mode hold\n"
                                       "slide Second slide # a comment\npicture picture.png\n"))
      << c.Error();
  ASSERT_TRUE(c.Finish()) << c.Error();
  ASSERT_EQ(c.Slides().size(), 2u);
  const StoredSlide& first = *c.Slides()[0];
  // A slide statement without a name gets "Slide" and its index from 0. For the named slide, the
  // comment and the space before it are not part of the name.
  EXPECT_EQ(first.name.Get(), u"Slide 0");
  EXPECT_EQ(first.fadeIn.Get(), 0.5f);
  EXPECT_EQ(first.showTime.Get(), 3.0f);
  EXPECT_EQ(first.fadeOut.Get(), 0.0f);
  EXPECT_EQ(first.mode.Get(), kSlideModeHold);
  EXPECT_EQ(c.Slides()[1]->name.Get(), u"Second slide");
  EXPECT_EQ(c.Slides()[1]->fadeIn.Get(), 1.0f);  // the defaults
  EXPECT_EQ(c.Slides()[1]->showTime.Get(), 10.0f);
  // Stamps: the first stamp plus the declaration index, or plus the offset given.
  const int64_t first_stamp = c.Resources().images[0].stamp;
  // The declarations count picture.png as 0, effect.fxo as 1 and sprite.png as 2. The effect's own
  // offset of 500 replaces its 1 but does not disturb the count, so the sprite still gets + 2.
  EXPECT_EQ(first.renderer->picture.Stamp(), first_stamp);
  EXPECT_EQ(c.Resources().storedFiles[0].stamp, first_stamp + 500);
  EXPECT_EQ(c.Resources().images[1].stamp, first_stamp + 2);
}

TEST(SceneDescription, ValuesNameLinksRectanglesAndPointsInPixelsOrPercent) {
  const Files files = PictureFiles();
  SceneComposer c({}, files.Reader());
  ASSERT_TRUE(c.AddText("a.scene", std::string(kPicture) +
                                       "file effect.fxo /m/effect.fxo\nslide\npicture picture.png\n"
                                       "object KL_WaterfallFX\neffect = @effect.fxo\ncovered = quad(10% 50% 960 100%)\n"
                                       "object KL_MoveFX\ncovered = quad(waterfall)\narea 0 0 100% 100%\n"))
      << c.Error();
  // Objects, resources and summaries can be read as soon as AddText has succeeded; several tests
  // rely on this and do not call Finish.
  auto* water = dynamic_cast<KL_WaterfallFX*>(c.Slides()[0]->objectDescriptions[0].get());
  ASSERT_NE(water, nullptr);
  EXPECT_EQ(water->effect_link.Stamp(), c.Resources().storedFiles[0].stamp);
  EXPECT_EQ(water->effect_link.GetPath(), u"effect.fxo");
  // Percentages are of the picture: 10% of 1920 is 192, 50% of 1080 is 540 and 100% of 1080 is
  // 1080, while the bare 960 stays in pixels. Corner 0 is the left top and corner 3 the right
  // bottom.
  EXPECT_EQ(water->covered.corners[0].Get(), (Vec3{192, 540, 0}));
  EXPECT_EQ(water->covered.corners[3].Get(), (Vec3{960, 1080, 0}));
  // The areas: those the values name, unless the object says its own.
  const SlideSummary& s = c.Summaries()[0];
  EXPECT_EQ(s.objects[0].areas, (std::vector<Area>{{192, 540, 960, 1080}}));
  // The value names the waterfall region, but the object's own area statement replaces that
  // rectangle instead of adding a second one.
  EXPECT_EQ(s.objects[1].areas, (std::vector<Area>{{0, 0, 1920, 1080}}));
  const std::string json = SummaryJson(c.Summaries());
  EXPECT_NE(json.find("\"areas\": [[192, 540, 960, 1080]]"), std::string::npos) << json;
  EXPECT_NE(json.find("\"picture_size\": [1920, 1080]"), std::string::npos) << json;
}

TEST(SceneDescription, EmbedGivesAFileRecordFieldTheBytesOfADeclaredFile) {
  const Files files = PictureFiles();
  SceneComposer c({}, files.Reader());
  ASSERT_TRUE(c.AddText("a.scene", std::string(kPicture) +
                                       "file effect.fxo /m/effect.fxo\nimage sprite.png /m/sprite.png\nslide\n"
                                       "picture picture.png\nobject KL_3D_in_2D_array_Constructor\n"
                                       "mesh_file = embed(effect.fxo)\ntexture_file = embed(sprite.png)\n"))
      << c.Error();
  auto* scattered = dynamic_cast<KL_3D_in_2D_array_Constructor*>(c.Slides()[0]->objectDescriptions[0].get());
  ASSERT_NE(scattered, nullptr);
  // Unlike a link with @, embed puts the file's bytes into the object's own record, together with
  // the declared name as its path.
  EXPECT_EQ(scattered->mesh_file.Path(), u"effect.fxo");
  // Stops the test on a wrong size, because the next check reads four bytes from Data() without
  // looking.
  ASSERT_EQ(scattered->mesh_file.Size(), 4);
  EXPECT_EQ(std::vector<uint8_t>(scattered->mesh_file.Data(), scattered->mesh_file.Data() + 4),
            (std::vector<uint8_t>{1, 2, 3, 4}));
  EXPECT_EQ(scattered->texture_file.Size(), int32_t(PngHeader(64, 64).size()));
  EXPECT_EQ(scattered->texture_file.Module(), u"");
}

TEST(SceneDescription, AFileDeclaredAgainWithTheSamePathIsEmbeddedOnce) {
  const Files files = PictureFiles();
  SceneComposer c({}, files.Reader());
  ASSERT_TRUE(c.AddText("a.scene", std::string(kPicture) + "image sprite.png /m/sprite.png\n"));
  // The second description repeats both declarations word for word, and the composer still holds
  // two images, not four. The same name with another path is refused instead, as the fault table
  // shows.
  ASSERT_TRUE(c.AddText("b.scene", std::string(kPicture) + "image sprite.png /m/sprite.png\nslide\npicture picture.png\n"))
      << c.Error();
  EXPECT_EQ(c.Resources().images.size(), 2u);
}

TEST(SceneDescription, ScatterSpraysTheSamePointsInsideTheRectangleWithChannelsInRange) {
  const Files files = PictureFiles();
  SceneComposer c({}, files.Reader());
  ASSERT_TRUE(c.AddText("a.scene", std::string(kPicture) +
                                       "slide\npicture picture.png\nobject KL_Bling\n"
                                       "scatter 50 over 100 200 300 260 seed 7 fade 2 size 0.5 1 angle -1 1\n"))
      << c.Error();
  auto* bling = dynamic_cast<KL_Bling*>(c.Slides()[0]->objectDescriptions[0].get());
  ASSERT_NE(bling, nullptr);
  ASSERT_EQ(bling->points.size(), 50u);
  // Replays the composer's draws: the first number from seed 7 gives the first point's x, as left
  // 100 plus the drawn fraction of the width 200. The comparison is exact, so the float arithmetic
  // here has to follow the composer's order of steps.
  CrtRandom random(7);
  const float x = 100 + static_cast<float>(random.Next()) / kCrtRandMax * 200;
  EXPECT_EQ(bling->points[0].position.x, x);
  for (const GeneratorParticle& p : bling->points) {
    EXPECT_GE(p.position.x, 100);
    EXPECT_LE(p.position.x, 300);
    EXPECT_GE(p.position.y, 200);
    EXPECT_LE(p.position.y, 260);
    EXPECT_GE(p.channels[kChSize], 0.5f);
    EXPECT_LE(p.channels[kChSize], 1.0f);
    EXPECT_GE(p.channels[kChAngle], -1.0f);
    EXPECT_LE(p.channels[kChAngle], 1.0f);
  }
  // With no area statement, the sprayed rectangle itself becomes the object's area.
  EXPECT_EQ(c.Summaries()[0].objects[0].areas, (std::vector<Area>{{100, 200, 300, 260}}));
}

TEST(SceneDescription, AChannelAlongTheRectangleFollowsThePointsPlace) {
  const Files files = PictureFiles();
  SceneComposer c({}, files.Reader());
  ASSERT_TRUE(c.AddText("a.scene", std::string(kPicture) +
                                       "slide\npicture picture.png\nobject KL_Bling\n"
                                       "scatter 20 over 100 200 300 260 seed 3 life along 0 10 size 0.5 1\n"))
      << c.Error();
  auto* bling = dynamic_cast<KL_Bling*>(c.Slides()[0]->objectDescriptions[0].get());
  ASSERT_NE(bling, nullptr);
  ASSERT_EQ(bling->points.size(), 20u);
  // The life runs from 0 at the left edge to 10 at the right by the point's x: a point at x = 150
  // is a quarter of the way across and gets 2.5.
  for (const GeneratorParticle& p : bling->points)
    EXPECT_NEAR(p.channels[kChLife], (p.position.x - 100) / 200 * 10, 1e-4f);
  // Nothing is drawn for it: the size is the third draw of each point, after x and y.
  CrtRandom random(3);
  random.Next();
  random.Next();
  // The size range 0.5 to 1 is a minimum of 0.5 plus a drawn fraction of the span 0.5. An extra
  // draw for the life channel would shift the sequence and break this equality.
  EXPECT_EQ(bling->points[0].channels[kChSize], 0.5f + static_cast<float>(random.Next()) / kCrtRandMax * 0.5f);
}

TEST(SceneDescription, AnObjectMayShowAndHideAtRandom) {
  const Files files = PictureFiles();
  SceneComposer c({}, files.Reader());
  ASSERT_TRUE(c.AddText("a.scene", std::string(kPicture) +
                                       "slide\npicture picture.png\nobject KL_MoveFX\n"
                                       "timeline random hidden 2 5 shown 0.5 1.25 fade-in 0.1\n"))
      << c.Error();
  auto* move = c.Slides()[0]->objectDescriptions[0].get();
  EXPECT_EQ(move->timing.Kind(), kRandom);
  auto* line = dynamic_cast<MRV_RandomTimeLine*>(move->timing.TimeLine());
  ASSERT_NE(line, nullptr);
  // The text gives seconds and the record keeps hundredths: 2 becomes 200 and 1.25 becomes 125.
  EXPECT_EQ(line->hidden.min.Get(), 200u);
  EXPECT_EQ(line->hidden.max.Get(), 500u);
  EXPECT_EQ(line->shown.min.Get(), 50u);
  EXPECT_EQ(line->shown.max.Get(), 125u);
  EXPECT_FLOAT_EQ(line->fade_in.Seconds(), 0.1f);
  // The statement gives no fade-out, so this is the default.
  EXPECT_FLOAT_EQ(line->fade_out.Seconds(), 0.5f);
  // The stored record keeps it.
  DocumentWriter w;
  // Writes the object and reads it back by its tag, to show that the kind of timing and the class
  // of its time line both survive storage.
  WriteContext ctx = w.Context();
  move->Write(ctx);
  auto read = test::ReadTaggedAs<KL_MoveFX>(w.Bytes());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->timing.Kind(), kRandom);
  EXPECT_NE(dynamic_cast<MRV_RandomTimeLine*>(read->timing.TimeLine()), nullptr);

  // A fresh composer, so that the failure is judged apart from the good description above. The
  // span given runs backwards, from 2 down to 1; only the file name at the front of the message is
  // checked.
  SceneComposer wrong({}, files.Reader());
  EXPECT_FALSE(wrong.AddText("a.scene", std::string(kPicture) +
                                            "slide\npicture picture.png\nobject KL_MoveFX\ntimeline random shown 2 1\n"));
  EXPECT_NE(wrong.Error().find("a.scene:"), std::string::npos) << wrong.Error();
}

TEST(SceneDescription, FramesMakeOneAnimatedImageAndMasksArePaintedOverTheirRectangle) {
  Files files = PictureFiles();
  files.Add("/m/f0.png", PngHeader(32, 32)).Add("/m/f1.png", PngHeader(32, 32));
  SceneComposer c({}, files.Reader());
  ASSERT_TRUE(c.AddText("a.scene", std::string(kPicture) +
                                       "frames glow.png 0.25 /m/f0.png /m/f1.png\nslide\npicture picture.png\n"
                                       "mask {12345678-9ABC-DEF0-0102-030405060708} m.dds over 0 0 50% 50% feather 0\n"
                                       "object KL_CustomAirBrush\nsprite_image = @glow.png\nobject KL_MoveFX\nmask_guid = @m.dds\n"))
      << c.Error();
  const DocResRecord& r = c.Resources();
  ASSERT_EQ(r.images.size(), 2u);
  EXPECT_EQ(r.images[1].name, u"glow.png");
  ASSERT_EQ(r.images[1].records.size(), 2u);
  // The record keeps the frame's file name without its directory.
  EXPECT_EQ(r.images[1].records[1].Path(), u"f1.png");
  ASSERT_EQ(r.delays.size(), 1u);
  EXPECT_EQ(r.delays[0].stamp, r.images[1].stamp);
  // The one time in the frames statement is repeated for each frame. The delays find their image
  // by its stamp.
  EXPECT_EQ(r.delays[0].seconds, (std::vector<float>{0.25f, 0.25f}));
  auto* brush = dynamic_cast<KL_CustomAirBrush*>(c.Slides()[0]->objectDescriptions[0].get());
  ASSERT_NE(brush, nullptr);
  EXPECT_EQ(brush->sprite_image.Stamp(), r.images[1].stamp);

  // The mask: a 256 x 256 DDS over the picture, opaque over its upper-left quarter only.
  ASSERT_EQ(r.guidFiles.size(), 1u);
  const FileBytes& dds = r.guidFiles[0].file;
  // A DDS file begins with 128 bytes, the 4-byte tag and a 124-byte header; the pixels follow at
  // four bytes each with no padding.
  ASSERT_EQ(dds.Size(), 128 + 256 * 256 * 4);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(dds.Data()), 4), "DDS ");
  // Alpha is the last of a pixel's four bytes, and rows run from the top. For (128, 10) the offset
  // is 128 + (10 * 256 + 128) * 4 + 3 = 10883.
  const auto alpha = [&](int x, int y) { return dds.Data()[128 + (y * 256 + x) * 4 + 3]; };
  EXPECT_EQ(alpha(10, 10), 255);
  // Half of 256 is 128, so 127 is the last column and row inside and 128 the first outside. With
  // feather 0 the edge is hard: 255 on one side and 0 on the other.
  EXPECT_EQ(alpha(127, 127), 255);
  EXPECT_EQ(alpha(128, 10), 0);
  EXPECT_EQ(alpha(10, 128), 0);
  EXPECT_EQ(r.guidFiles[0].guid, *ParseBracedGuid(u"{12345678-9ABC-DEF0-0102-030405060708}"));
  auto* move = dynamic_cast<KL_MoveFX*>(c.Slides()[0]->objectDescriptions[1].get());
  ASSERT_NE(move, nullptr);
  // A mask is linked by copying its GUID, although the description refers to it by its declared
  // name just as it does to images.
  EXPECT_EQ(move->mask_key.guid, r.guidFiles[0].guid);
}

TEST(ScatterChannels, ByNameOrNumberAndNothingElse) {
  struct Case {
    const char* name;
    std::optional<int> index;
  } cases[] = {{"size", kChSize},         {"angle", kChAngle},          {"bling_scale", kChBlingScale},
               {"bling_angle", kChBlingAngle}, {"channel0", 0},        {"channel9", 9},
               {"channel10", std::nullopt}, {"channelx", std::nullopt}, {"sise", std::nullopt}};
  // A number is accepted from 0 to 9 only, and a misspelt name gives no index at all, so a typing
  // error cannot quietly set some other channel.
  for (const Case& c : cases) EXPECT_EQ(ChannelIndex(c.name), c.index) << c.name;
}

TEST(SceneDescription, SoundItemsAndTracksGoWhereThePlayerLooksForThem) {
  Files files = PictureFiles();
  files.Add("/m/tone.wav", std::vector<uint8_t>{9, 9}).Add("/m/song.mp3", std::vector<uint8_t>{8});
  // The map gives the text that replaces ${level}, so the volume line is read as "volume = 40".
  SceneComposer c({{"level", "40"}}, files.Reader());
  ASSERT_TRUE(c.AddText("a.scene", std::string(kPicture) +
                                       "file tone.wav /m/tone.wav\ntrack song.mp3 /m/song.mp3 C:\\Music\\song.mp3\n"
                                       "slide\npicture picture.png\nsound KL_WAV_Constructor\nfile = @tone.wav\n"
                                       "volume = ${level}\n"))
      << c.Error();
  const auto& sounds = c.Slides()[0]->soundDescriptions;
  ASSERT_EQ(sounds.size(), 1u);
  auto* wav = dynamic_cast<WavItemRecord*>(sounds[0].get());
  ASSERT_NE(wav, nullptr);
  EXPECT_EQ(wav->volume.Get(), 40u);
  EXPECT_EQ(wav->file.GetPath(), u"tone.wav");
  // A sound item goes to the slide's sound list alone: it is neither a scene object nor listed in
  // the summary, which tells where objects draw.
  EXPECT_TRUE(c.Slides()[0]->objectDescriptions.empty());
  EXPECT_TRUE(c.Summaries()[0].objects.empty());
  ASSERT_EQ(c.Tracks().size(), 1u);
  EXPECT_EQ(c.Tracks()[0]->name, u"song.mp3");
  // A track has two paths: its bytes are read from /m/song.mp3, while the document stores the path
  // given last.
  EXPECT_EQ(c.Tracks()[0]->file.Path(), u"C:\\Music\\song.mp3");
}

TEST(SceneDescription, IncludedDescriptionsAddToTheSlideAndTheirPathsAreTheirOwn) {
  Files files = PictureFiles();
  // Relative paths start from the directory of the description that holds them: parts/stars.scene
  // is found under /d, and the ../sprite.png inside it goes up from /d/parts to /d/sprite.png.
  files.Add("/d/main.scene", std::string(kPicture) + "slide\npicture picture.png\ninclude parts/stars.scene\n")
      .Add("/d/parts/stars.scene", "image sprite.png ../sprite.png\nobject KL_TwinklingStars\nimages = @sprite.png\n")
      .Add("/d/sprite.png", PngHeader(8, 8));
  SceneComposer c({}, files.Reader());
  ASSERT_TRUE(c.Add("/d/main.scene")) << c.Error();
  ASSERT_TRUE(c.Finish()) << c.Error();
  EXPECT_EQ(c.Slides()[0]->objectDescriptions.size(), 1u);
  // The files are listed in the order of reading, so an included description comes right after
  // what its parent read before the include, followed by its own files.
  EXPECT_EQ(c.FilesRead(), (std::vector<std::string>{"/d/main.scene", "/m/picture.png", "/m/regions.txt",
                                                     "/d/parts/stars.scene", "/d/sprite.png"}));
}

TEST(SceneDescription, ALightTakesOverTheSlidesRendererKeepingPictureAndCameraAndReadsBack) {
  const Files files = PictureFiles();
  SceneComposer c({}, files.Reader());
  ASSERT_TRUE(c.AddText("a.scene", std::string(kPicture) +
                                       "slide\npicture picture.png\ncamera path 1280 720\nleg 100 200 6 100\n"
                                       "light KL_GlassBallLight\nball_size = 80\nturn_mode = 1\n"
                                       "object KL_Bling\nflash_speed = 7\n"
                                       "slide\npicture picture.png\n"))
      << c.Error();
  ASSERT_TRUE(c.Finish()) << c.Error();
  const PictureLightRecord& light = *c.Slides()[0]->renderer;
  EXPECT_EQ(light.Tag(), u"KL_GlassBallLight");
  // Fields after a light statement belong to the light until an object statement starts. So
  // ball_size lands here and flash_speed on the KL_Bling.
  EXPECT_EQ(light.FieldText("ball_size"), "80");
  EXPECT_EQ(light.FieldText("turn_mode"), "1");
  EXPECT_EQ(light.picture.GetPath(), u"picture.png");
  // The camera path was given before the light statement, so the leg has to be carried over to the
  // new renderer.
  EXPECT_EQ(light.camera.path.GetCount(), 1);
  EXPECT_EQ(c.Slides()[0]->objectDescriptions.size(), 1u) << "fields after an object are the object's";
  EXPECT_EQ(c.Summaries()[0].light, "KL_GlassBallLight");
  // A slide that names no light has an empty name in the summary, although its renderer does have
  // a tag, KL_2D_Light.
  EXPECT_EQ(c.Summaries()[1].light, "");
  EXPECT_EQ(c.Slides()[1]->renderer->Tag(), u"KL_2D_Light");
  // The document reads back with the light's record whole.
  const std::vector<uint8_t> bytes = c.DocumentBytes();
  StoredDocument document;
  // The read must succeed before the slides are used. Reading back also shows that a light's own
  // fields are stored, not just its tag.
  ASSERT_TRUE(ReadStoredDocument(bytes.data(), bytes.size(), &document));
  ASSERT_EQ(document.slides.size(), 2u);
  EXPECT_EQ(document.slides[0]->renderer->Tag(), u"KL_GlassBallLight");
  EXPECT_EQ(document.slides[0]->renderer->FieldText("ball_size"), "80");
}

TEST(SceneDescription, AManualTimeLineRisesHoldsAndFallsOverItsLoop) {
  const Files files = PictureFiles();
  SceneComposer c({}, files.Reader());
  ASSERT_TRUE(c.AddText("a.scene", std::string(kPicture) +
                                       "slide\npicture picture.png\nobject KL_MoveFX\ntimeline manual 10 0.5 3.5 7.5 9.5\n"))
      << c.Error();
  auto* move = dynamic_cast<KL_MoveFX*>(c.Slides()[0]->objectDescriptions[0].get());
  ASSERT_NE(move, nullptr);
  EXPECT_EQ(move->timing.Kind(), kManual);
  auto* line = dynamic_cast<MRV_ManualTimeLine*>(move->timing.TimeLine());
  ASSERT_NE(line, nullptr);
  // The loop length is kept in hundredths of a second, so 10 seconds become 1000, while the
  // interval's times below stay in seconds.
  EXPECT_EQ(line->loop_length.Get(), 1000u);
  ASSERT_EQ(line->intervals.Size(), 1u);
  // The order differs from the statement's: the text gives start, faded-in, fading-out and end,
  // the TimeInterval takes start, end, faded-in and fading-out. So 0.5 3.5 7.5 9.5 becomes 0.5,
  // 9.5, 3.5, 7.5.
  EXPECT_EQ(line->intervals.First(), (TimeInterval{0.5f, 9.5f, 3.5f, 7.5f}));
  // Half way up the rise, reached in frame-sized steps.
  for (int i = 0; i <= 20; ++i) line->Update(0.1f * float(i));
  // Update takes the time itself, not the step, and the last call passes 2.0. The rise runs from
  // 0.5 to 3.5, so the value is (2.0 - 0.5) / 3 = 0.5.
  EXPECT_NEAR(line->GetValue(), 0.5f, 1e-5f);
}

struct Fault {
  const char* description;
  const char* message;  // the start of the error, after "scene.scene:"
};

// gtest finds this by argument type and uses it to print the parameter, so a failing row is shown
// by its message instead of the bytes of two pointers.
void PrintTo(const Fault& f, std::ostream* os) { *os << f.message; }

class SceneDescriptionFault : public testing::TestWithParam<Fault> {};

TEST_P(SceneDescriptionFault, StopsWithTheFileTheLineAndWhatIsWrong) {
  std::string error;
  // The picture, slide and picture statements before the row are valid, so the error has to come
  // from the row itself, and no document may result.
  EXPECT_EQ(Composed(std::string(kPicture) + "slide\npicture picture.png\n" + GetParam().description, &error), "");
  // rfind with position 0 matches only at the start, so a row may give just the beginning of a
  // long message, such as the list of a class's fields.
  EXPECT_EQ(error.rfind(std::string("scene.scene:") + GetParam().message, 0), 0u) << error;
}

const Fault kFaults[] = {
    {"frobnicate\n", "4: unknown statement 'frobnicate'"},
    {"object KL_NoSuchClass\n", "4: no registered class 'KL_NoSuchClass'"},
    {"object KL_Bling\nbrush_sise = 3\n", "5: KL_Bling has no field 'brush_sise'; it has flash_speed, fall_time"},
    {"object KL_Bling\nbrush_size = big\n", "5: 'big' does not fit KL_Bling's field 'brush_size' (uint32)"},
    {"object KL_Bling\npoints = 1 2\n", "5: KL_Bling's field 'points' (custom) cannot be set from text"},
    {"object KL_Bling\neffect = @missing.fxo\n", "5: no image, file or mask 'missing.fxo' is declared"},
    {"object KL_MoveFX\ncovered = quad(forest)\n", "5: no region 'forest' in the regions of picture.png"},
    {"object KL_MoveFX\ncovered = quad(5 5 5 9)\n", "5: the rectangle '5 5 5 9' is empty"},
    {"object KL_MoveFX\nscatter 10 over sky\n", "5: KL_MoveFX holds no sprayed points"},
    {"object KL_Bling\nscatter 1000000 over sky\n", "5: scatter sprays 0 to 100000 points"},
    {"object KL_Bling\nscatter 5 over sky size 1\n", "5: missing maximum"},
    {"sound KL_Bling\n", "4: 'KL_Bling' is no sound item"},
    {"object KL_WAV_Constructor\n", "4: 'KL_WAV_Constructor' is no scene object"},
    {"name = x\n", "4: 'name =' outside an object"},
    {"leg 1 2 3 100\n", "4: leg without 'camera path' before it"},
    {"light KL_NoSuchLight\n", "4: no registered picture light 'KL_NoSuchLight'"},
    {"light KL_GlassBallLight\nball_sise = 3\n", "5: KL_GlassBallLight has no field 'ball_sise'"},
    {"timing show -1\n", "4: show cannot be negative"},
    {"picture ${nothing}\n", "4: no value given for ${nothing}"},
    {"image picture.png /m/sprite.png\n", "4: 'picture.png' is declared otherwise at scene.scene:1"},
    {"include scene.scene\n", "4: scene.scene is being read already: descriptions include each other"},
    {"image x.png /m/none.png\n", "4: cannot read /m/none.png"},
    {"frames x.png 0 /m/sprite.png\n", "4: a frame shows for more than 0 seconds"},
    {"mask {12345678-9ABC-DEF0-0102-030405060708} m.dds over sky feather -1\n", "4: feather cannot be negative"},
    {"mask nonsense m.dds /m/sprite.png\n", "4: 'nonsense' is no braced GUID"},
    {"mask {12345678-9ABC-DEF0-0102-030405060708} a.dds over sky\n"
     "mask {12345678-9abc-def0-0102-030405060708} b.dds over sky\n",
     "5: the GUID {12345678-9abc-def0-0102-030405060708} is already the mask 'a.dds' at scene.scene:4"},
    {"object KL_Bling\neffect = embed(picture.png)\n", "5: KL_Bling has no file record field 'effect'"},
    {"object KL_3D_in_2D_array_Constructor\nmesh_file = embed(none.x)\n", "5: no image, file or mask 'none.x' is declared"},
    {"timeline manual 10 0 1 2 3\n", "4: timeline outside a scene object"},
    {"object KL_MoveFX\ntimeline sometimes 1\n", "5: timeline takes 'random' and its spans, or 'manual' and its times"},
    {"object KL_MoveFX\ntimeline manual 1\n", "5: timeline takes manual LOOP START FADED-IN FADING-OUT END"},
    {"object KL_MoveFX\ntimeline manual 10 3 2 4 5\n", "5: the interval's times run 0 <= START"},
    {"object KL_MoveFX\ntimeline manual 0 0 0 0 0\n", "5: a loop lasts more than 0"},
};
// Turns each row into a test of its own, so one wrong message does not hide the others.
INSTANTIATE_TEST_SUITE_P(Table, SceneDescriptionFault, testing::ValuesIn(kFaults));

TEST(SceneDescription, ADocumentWithoutSlidesOrPicturesIsRefused) {
  std::string error;
  EXPECT_EQ(Composed(kPicture, &error), "");
  // The lack of a slide, or of a slide's picture, is known only when all descriptions have been
  // read, so these two messages name no file or line. A statement in the wrong place does, as the
  // last case shows.
  EXPECT_EQ(error, "the descriptions hold no slide");
  EXPECT_EQ(Composed(std::string(kPicture) + "slide Empty\n", &error), "");
  EXPECT_EQ(error, "slide 0 (\"Empty\") has no picture");
  EXPECT_EQ(Composed("object KL_Bling\n", &error), "");
  EXPECT_EQ(error, "scene.scene:1: object before the first slide");
}

TEST(SceneDescription, ADescriptionThatIncludesItselfIsRefused) {
  Files files;
  files.Add("/a.scene", "include b.scene\n").Add("/b.scene", "include a.scene\n");
  SceneComposer c({}, files.Reader());
  EXPECT_FALSE(c.Add("/a.scene"));
  // The fault is reported where the circle closes, at the include in b.scene, and not at the one
  // in a.scene that began it. The names are shown as full paths.
  EXPECT_EQ(c.Error(), "/b.scene:1: /a.scene is being read already: descriptions include each other");
}

// ---- regions and picture sizes

TEST(Regions, NamedRectanglesAreReadAndOtherLinesSkipped) {
  // Only sky and waterfall are whole. Of the others, "not a region" has words for numbers, broken
  // has two numbers instead of four, empty is 5 to 5 and so has no width, and lake has an x in
  // place of its right edge.
  const std::vector<PictureRegion> regions = ParseRegions(
      "sky 0 0 1920 302\n\nnot a region\nbroken 1 2\nempty 5 5 5 9\nwaterfall 1353 433 1424 691\nlake 0 691 x 1080\n");
  ASSERT_EQ(regions.size(), 2u);
  EXPECT_EQ(regions[0].name, "sky");
  const PictureRegion* water = FindRegion(regions, "waterfall");
  ASSERT_NE(water, nullptr);
  EXPECT_FLOAT_EQ(water->left, 1353);
  EXPECT_FLOAT_EQ(water->top, 433);
  EXPECT_FLOAT_EQ(water->right, 1424);
  EXPECT_FLOAT_EQ(water->bottom, 691);
  for (const char* skipped : {"lake", "broken", "empty"}) EXPECT_EQ(FindRegion(regions, skipped), nullptr);
}

// ---- picture sizes

TEST(ImagePixelSize, ReadsPngAndJpegHeadersAndNothingElse) {
  EXPECT_EQ(ImagePixelSize(PngHeader(1920, 1080))->width, 1920);
  EXPECT_EQ(ImagePixelSize(PngHeader(1920, 1080))->height, 1080);
  // SOI, an APP0 segment of 4 bytes, a Huffman table segment (C4, skipped), then SOF2.
  const std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 0, 0, 0xFF, 0xC4, 0, 2,
                                     0xFF, 0xC2, 0, 11, 8, 0x04, 0x38, 0x07, 0x80, 3};
  // The frame header holds the height before the width, the reverse of PNG: 04 38 is 1080 and 07
  // 80 is 1920. The C4 segment lies among the frame header codes without being one, so its bytes
  // must not be taken for a size.
  ASSERT_TRUE(ImagePixelSize(jpeg));
  EXPECT_EQ(ImagePixelSize(jpeg)->width, 1920);
  EXPECT_EQ(ImagePixelSize(jpeg)->height, 1080);
  // Sixteen bytes end right after the frame header's marker and length, so the header is found but
  // its size is cut off.
  EXPECT_FALSE(ImagePixelSize(std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 16)));
  // A JPEG segment's length counts its own two bytes, so anything below 2 is malformed and gives
  // no sound step to the next segment.
  EXPECT_FALSE(ImagePixelSize({0xFF, 0xD8, 0xFF, 0xE0, 0, 0}));  // a segment of no length
  EXPECT_FALSE(ImagePixelSize(Bytes("BM not an image")));
  auto png = PngHeader(4, 4);
  // Twenty bytes keep the width, at 16 to 19, and lose the height, so half a size has to count as
  // none.
  png.resize(20);
  EXPECT_FALSE(ImagePixelSize(png));
}

}  // namespace
}  // namespace zv::compose
