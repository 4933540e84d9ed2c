// The stored records of the generator leaves: each current record is written back byte
// for byte, older ones as the current record of what they convert to, and the values
// land where they mean something.
#include <gtest/gtest.h>

#include <cmath>

#include "document/timeline.h"
#include "leaf_records.h"
#include "particles/core/aurora.h"
#include "particles/core/fireworks.h"
#include "particles/core/lightning.h"
#include "particles/core/plane_math.h"
#include "particles/core/radial_rays.h"
#include "particles/core/smoke.h"
#include "particles/core/sprite_animations.h"

namespace zv::test {
namespace {

// Eleven settings come first, then the air brush level with a single point. No two settings are
// equal, so a value read from a neighbour's place cannot pass as the right one. The point's first
// channel, 0.5, is the one read back as kChLife.
std::vector<uint8_t> AuroraRecord() {
  DocumentWriter w;
  w.WriteLevel(u"KL_Aurora", 1);
  for (uint32_t v : {40u, 30u, 20u, 5u, 60u, 25u, 7u, 45u, 12u, 9u, 90u}) w.WriteUInt(v);
  WriteAirBrushLevel(w, 3, {{1, 2, 0, {0.5f, 1, 1, 1, 1, 1, 0, 1, 0, 1}, 5}});
  return w.Take();
}

// Builds a font record with two counted lists: files keyed by a character, and images known only
// by their position.
std::vector<uint8_t> FontRecord() {
  DocumentWriter w;
  w.WriteLevel(u"KL_AnimatedFont", 1);
  w.WriteWString(u"Hi");
  w.WriteUInt(100);  // animation speed
  w.WriteUInt(50);   // scale
  w.WriteUInt(24);
  w.WriteUInt(700);
  w.WriteUInt(3);
  w.WriteParamValue(1);
  // This count has to equal the number of entries written below it. Each entry is a character, a
  // name and a 64-bit stamp. With a wrong count the reader would take the next list's count for a
  // character, or a character for that count.
  w.WriteInt(2);  // glyph files, in character order
  w.WriteShort(u'H');
  w.WriteWString(u"h.png");
  w.WriteInt64(11);
  w.WriteShort(u'i');
  w.WriteWString(u"i.png");
  w.WriteInt64(12);
  // These entries have no character in front, so their order alone ties an image to its place:
  // stamp 301 is index 0 and 302 is index 1.
  w.WriteInt(2);  // glyph images, row order
  w.WriteWString(u"glyphs.dll");
  w.WriteInt64(301);
  w.WriteWString(u"glyphs.dll");
  w.WriteInt64(302);
  WriteStaticLevel(w);
  return w.Take();
}

// Eight settings and then the region's corners. The region starts at the origin, so its last
// corner, 800 by 300, is also what Right() and Bottom() must give.
std::vector<uint8_t> FallingStarsRecord() {
  DocumentWriter w;
  w.WriteLevel(u"KL_FallingStars", 1);
  for (uint32_t v : {25u, 50u, 30u, 12u, 75u, 100u, 50u, 40u}) w.WriteUInt(v);
  WriteQuad(w, {0, 0, 0}, {800, 300, 0});
  WriteTexLevel(w, 3);
  return w.Take();
}

// Both arguments go to the origin level, which writes the opening only from version 2 on. With
// version 1 the opening passed here has no effect on the bytes.
std::vector<uint8_t> FireworkRecord(int32_t originVersion = 2, uint32_t opening = 20) {
  DocumentWriter w;
  w.WriteLevel(u"KL_FireworkSimple", 1);
  for (uint32_t v : {6u, 16u, 30u, 50u}) w.WriteUInt(v);
  WriteOriginLevel(w, originVersion, opening);
  return w.Take();
}

// Version 1 differs from version 2 only by seven more timing values, placed between the ten
// settings and the flicker.
std::vector<uint8_t> LightningRecord(int32_t version) {
  DocumentWriter w;
  w.WriteLevel(u"KL_LightningGN", version);
  for (uint32_t v : {6u, 5u, 60u, 1234u, 50u, 30u, 40u, 3u, 2u, 4u}) w.WriteUInt(v);
  // They sit in the middle of the level, so a reader has to consume them in version 1 records even
  // where it has no use for one. Otherwise flicker and glow width would be read from timing
  // values.
  if (version == 1)
    for (uint32_t v : {500u, 700u, 300u, 2000u, 4000u, 1u, 2u}) w.WriteUInt(v);
  w.WriteUInt(30);  // flicker
  w.WriteUInt(24);  // glow width
  w.WriteParamValue(0);
  w.WriteLevel(u"KL_StringGenerator", 1);
  WriteVec(w, {100, 50, 0});
  WriteVec(w, {300, 400, 0});
  WriteTexLevel(w, 3);
  return w.Take();
}

// The version is that of the rectangle level below, not of the plant. Version 1 puts two more
// floats between the corners and the static level.
std::vector<uint8_t> PlantRecord(int32_t rectVersion = 2) {
  DocumentWriter w;
  w.WriteLevel(u"KL_Plant", 1);
  for (uint32_t v : {50u, 20u, 30u, 40u}) w.WriteUInt(v);
  WriteSingleRectLevel(w, rectVersion);
  return w.Take();
}

// Mixes WriteUInt with WriteParamValue, and the order of the two kinds is part of the layout: the
// texture index, the random switch and the turn mode go through WriteParamValue.
std::vector<uint8_t> RaysRecord() {
  DocumentWriter w;
  w.WriteLevel(u"KL_RadialRays", 1);
  for (uint32_t v : {300u, 40u, 12u}) w.WriteUInt(v);
  w.WriteParamValue(1);  // texture index
  w.WriteParamValue(1);  // random
  for (uint32_t v : {77u, 60u, 25u}) w.WriteUInt(v);
  w.WriteParamValue(2);  // turn mode
  w.WriteUInt(30);
  w.WriteUInt(50);
  WriteStaticLevel(w);
  return w.Take();
}

// One setting of its own, the drift, on top of the origin level. The arguments work as in
// FireworkRecord.
std::vector<uint8_t> SmokeRecord(int32_t originVersion = 2, uint32_t opening = 20) {
  DocumentWriter w;
  w.WriteLevel(u"KL_Smoke", 1);
  w.WriteUInt(60);
  WriteOriginLevel(w, originVersion, opening);
  return w.Take();
}

std::vector<uint8_t> StaticAnimationRecord() {
  DocumentWriter w;
  w.WriteLevel(u"KL_StaticAnimation", 1);
  w.WriteUInt(150);
  w.WriteParamValue(1);
  WriteSingleRectLevel(w, 2);
  return w.Take();
}

// The frame speed is the last value of this level and exists only from version 2 on. For version 1
// the argument is ignored and the region level follows at once.
std::vector<uint8_t> BrownRecord(int32_t version, uint32_t frameSpeed = 80) {
  DocumentWriter w;
  w.WriteLevel(u"KL_BrownAnimation", version);
  for (uint32_t v : {5u, 40u, 25u, 10u, 15u}) w.WriteUInt(v);
  if (version >= 2) w.WriteUInt(frameSpeed);
  w.WriteLevel(u"KL_ParticleRctRgnGenerator", 1);
  WriteQuad(w, {50, 60, 0}, {450, 360, 0});
  WriteTexLevel(w, 3);
  return w.Take();
}

// As with BrownRecord, the frame speed is written only from version 2 on. The path level then
// stores its number of points, 3, ahead of the points themselves.
std::vector<uint8_t> PathRecord(int32_t version, uint32_t frameSpeed = 120) {
  DocumentWriter w;
  w.WriteLevel(u"KL_PathAnimtion", version);
  w.WriteUInt(100);
  w.WriteUInt(50);
  // The three values 2, 0 and 1 all differ, so an orientation or flip read one place off is
  // noticed.
  w.WriteParamValue(2);
  w.WriteParamValue(0);
  w.WriteParamValue(1);
  if (version >= 2) w.WriteUInt(frameSpeed);
  w.WriteLevel(u"KL_PathGenerator", 1);
  w.WriteInt(3);
  WriteVec(w, {0, 0, 0});
  WriteVec(w, {100, 0, 0});
  WriteVec(w, {100, 50, 0});
  WriteTexLevel(w, 3);
  return w.Take();
}

// Comparing whole byte vectors catches a field that is dropped, added or changed on the way. It
// cannot catch two fields of one kind swapped in both reading and writing, which is why
// ValuesLandWhereTheyMeanSomething checks the fields by name.
TEST(LeafRecords, CurrentRecordsAreWrittenBackByteForByte) {
  EXPECT_EQ(Rewrite<KL_Aurora>(AuroraRecord()), AuroraRecord());
  EXPECT_EQ(Rewrite<KL_AnimatedFont>(FontRecord()), FontRecord());
  EXPECT_EQ(Rewrite<KL_FallingStars>(FallingStarsRecord()), FallingStarsRecord());
  EXPECT_EQ(Rewrite<KL_FireworkSimple>(FireworkRecord()), FireworkRecord());
  EXPECT_EQ(Rewrite<KL_LightningGN>(LightningRecord(2)), LightningRecord(2));
  EXPECT_EQ(Rewrite<KL_Plant>(PlantRecord()), PlantRecord());
  EXPECT_EQ(Rewrite<KL_RadialRays>(RaysRecord()), RaysRecord());
  EXPECT_EQ(Rewrite<KL_Smoke>(SmokeRecord()), SmokeRecord());
  EXPECT_EQ(Rewrite<KL_StaticAnimation>(StaticAnimationRecord()), StaticAnimationRecord());
  EXPECT_EQ(Rewrite<KL_BrownAnimation>(BrownRecord(2)), BrownRecord(2));
  EXPECT_EQ(Rewrite<KL_PathAnimtion>(PathRecord(2)), PathRecord(2));
}

// The right-hand side is a current record carrying the value that an old record has no place for,
// so each line pins both the conversion and the default it uses.
TEST(LeafRecords, OlderRecordsAreWrittenAsTheCurrentOnes) {
  // The single rectangle's two values of version 1 are dropped.
  EXPECT_EQ(Rewrite<KL_Plant>(PlantRecord(1)), PlantRecord(2));
  // An origin generator of version 1 has no sector opening: 0.
  EXPECT_EQ(Rewrite<KL_Smoke>(SmokeRecord(1)), SmokeRecord(2, 0));
  EXPECT_EQ(Rewrite<KL_FireworkSimple>(FireworkRecord(1)), FireworkRecord(2, 0));
  // Sprite animations of version 1 keep their frame speed's default.
  EXPECT_EQ(Rewrite<KL_BrownAnimation>(BrownRecord(1)), BrownRecord(2, 100));
  // The two sprite classes have different defaults: 100 for the wandering one above, 1 for this
  // one.
  EXPECT_EQ(Rewrite<KL_PathAnimtion>(PathRecord(1)), PathRecord(2, 1));
}

// The old level's own timing values have to replace whatever time line its base level stored, so
// the kind is checked before the numbers.
TEST(LeafRecords, OldLightningTimingBecomesARandomTimeLine) {
  bool whole = false;
  auto bolt = ReadLeaf<KL_LightningGN>(LightningRecord(1), &whole);
  ASSERT_TRUE(bolt);
  EXPECT_TRUE(whole);
  EXPECT_EQ(bolt->timing.Kind(), kRandom);
  auto* line = dynamic_cast<MRV_RandomTimeLine*>(bolt->timing.TimeLine());
  ASSERT_TRUE(line);
  // t4/10, t5/10, t3/10, t3/10, t1/10, t2/10 in the time line's stored order.
  EXPECT_EQ(line->hidden.min.Get(), 200u);
  // The fifth old value: 4000 / 10 = 400.
  EXPECT_EQ(line->hidden.max.Get(), 400u);
  // One old value, 300, supplies both ends of the shown range, so the time shown does not vary:
  // 300 / 10 = 30 for minimum and maximum.
  EXPECT_EQ(line->shown.min.Get(), 30u);
  EXPECT_EQ(line->shown.max.Get(), 30u);
  // 500 / 10 = 50, and 50 reads as 0.5 s: the new unit is a hundredth of a second, so the old 500
  // meant thousandths.
  EXPECT_EQ(line->fade_in.Get(), 50u);
  EXPECT_FLOAT_EQ(line->fade_in.Seconds(), 0.5f);
  EXPECT_EQ(line->fade_out.Get(), 70u);
  EXPECT_EQ(bolt->glow_width.Get(), 24u);  // the fields after the timing values still in step
  // The current record keeps the time line the document stored.
  auto current = ReadLeaf<KL_LightningGN>(LightningRecord(2));
  ASSERT_TRUE(current);
  EXPECT_EQ(current->timing.Kind(), kContinuous);
}

// Each expected number is the stored integer after its field's own scale, so a failure means
// either a field read from the wrong place or a changed scale.
TEST(LeafRecords, ValuesLandWhereTheyMeanSomething) {
  auto stars = ReadLeaf<KL_FallingStars>(FallingStarsRecord());
  ASSERT_TRUE(stars);
  EXPECT_FLOAT_EQ(stars->star_speed.Result(), 200.0f);  // 25 x 8
  EXPECT_FLOAT_EQ(stars->star_rate.Rate(), 1.0f);
  EXPECT_FLOAT_EQ(stars->halo_factor.Result(), 4.0f);
  EXPECT_FLOAT_EQ(stars->fade_out_time.Seconds(), 0.4f);
  EXPECT_NEAR(stars->direction.AxisX().x, std::cos(30 * kPi / 180), 1e-6f);  // the axes follow the angle read
  EXPECT_NEAR(stars->direction.AxisX().y, std::sin(30 * kPi / 180), 1e-6f);
  EXPECT_FLOAT_EQ(stars->Right(), 800.0f);
  EXPECT_FLOAT_EQ(stars->Bottom(), 300.0f);
  EXPECT_FLOAT_EQ(stars->lifetime.Result(), 0.05f);  // the base's 5, in hundredths
  EXPECT_FLOAT_EQ(stars->rate.Rate(), 24.0f);        // 12 x 2

  auto fireworks = ReadLeaf<KL_FireworkSimple>(FireworkRecord());
  ASSERT_TRUE(fireworks);
  EXPECT_EQ(fireworks->rocket_count.Get(), 6u);
  // 30 x 4.
  EXPECT_FLOAT_EQ(fireworks->launch_speed.Result(), 120.0f);
  EXPECT_FLOAT_EQ(fireworks->halo_factor.Result(), 3.0f);
  EXPECT_FLOAT_EQ(fireworks->rate.Rate(), 25.0f);  // 2 x 12 + 1
  EXPECT_FLOAT_EQ(fireworks->element_life.Result(), 2.0f);
  EXPECT_EQ(fireworks->sector.Get(), 270u);
  EXPECT_EQ(fireworks->sector.spread.Get(), 20u);
  // The default point of WriteStaticLevel, the innermost position in the record. It comes out
  // right only if the levels around it were read to their exact length.
  EXPECT_EQ(fireworks->position.Get(), (Vec3{100, 200, 0}));

  auto rays = ReadLeaf<KL_RadialRays>(RaysRecord());
  ASSERT_TRUE(rays);
  EXPECT_EQ(rays->ray_count.Get(), 12u);
  EXPECT_EQ(rays->seed.Get(), 77u);
  EXPECT_FLOAT_EQ(rays->random_minimum.Result(), 0.4f);
  EXPECT_FLOAT_EQ(rays->growth_minimum.Result(), 0.7f);
  EXPECT_FLOAT_EQ(rays->swing_amplitude.Result(), 1.0f);
  EXPECT_EQ(rays->turn_mode.Get(), 2);

  auto font = ReadLeaf<KL_AnimatedFont>(FontRecord());
  ASSERT_TRUE(font);
  EXPECT_EQ(font->text.Get(), u"Hi");
  ASSERT_EQ(font->glyph_files.size(), 2u);
  // The files are looked up by character, the images below by index.
  EXPECT_EQ(font->glyph_files.at(u'i').Stamp(), 12);
  ASSERT_EQ(font->glyph_images.size(), 2u);
  EXPECT_EQ(font->glyph_images[1]->Stamp(), 302);
  EXPECT_FLOAT_EQ(font->scale.Result(), 0.5f);

  auto path = ReadLeaf<KL_PathAnimtion>(PathRecord(2));
  ASSERT_TRUE(path);
  EXPECT_EQ(path->path.GetCount(), 3);
  // 100 x 3.
  EXPECT_FLOAT_EQ(path->path_speed.Factor(), 300.0f);
  EXPECT_EQ(path->orientation.Get(), 2);
  EXPECT_EQ(path->horizontal_flip.Get(), 1);

  auto brown = ReadLeaf<KL_BrownAnimation>(BrownRecord(2));
  ASSERT_TRUE(brown);
  EXPECT_FLOAT_EQ(brown->change_interval.Result(), 1.05f);  // 10 x 0.08 + 0.25
  EXPECT_FLOAT_EQ(brown->steer_time.Result(), 0.32f);       // 15 x 0.02 + 0.02
  EXPECT_FLOAT_EQ(brown->Left(), 50.0f);

  auto aurora = ReadLeaf<KL_Aurora>(AuroraRecord());
  ASSERT_TRUE(aurora);
  EXPECT_EQ(aurora->height.Get(), 40u);
  EXPECT_FLOAT_EQ(aurora->stretch_speed.Factor(), 0.9f);
  EXPECT_FLOAT_EQ(aurora->stretch_amount.Result(), 0.2f);
  EXPECT_FLOAT_EQ(aurora->stretch_wavelength.Result(), 6.0f);
  EXPECT_FLOAT_EQ(aurora->glow_amount.Result(), 0.25f);
  EXPECT_FLOAT_EQ(aurora->sway_amount.Result(), 12.0f);
  EXPECT_FLOAT_EQ(aurora->sway_wavelength.Result(), 10.0f);
  // The last of the eleven settings.
  EXPECT_EQ(aurora->sway_direction.Get(), 90u);
  ASSERT_EQ(aurora->points.size(), 1u);
  EXPECT_FLOAT_EQ(aurora->points[0].channels[kChLife], 0.5f);

  auto plant = ReadLeaf<KL_Plant>(PlantRecord());
  ASSERT_TRUE(plant);
  EXPECT_FLOAT_EQ(plant->speed.Factor(), 1.0f);
  // 20 / 10; the two magnitudes below are the stored value x 0.002, so 30 gives 0.06 and 40 gives
  // 0.08.
  EXPECT_FLOAT_EQ(plant->frequency.Result(), 2.0f);
  EXPECT_FLOAT_EQ(plant->width_magnitude.Result(), 0.06f);
  EXPECT_FLOAT_EQ(plant->bend_magnitude.Result(), 0.08f);
  EXPECT_TRUE(plant->VerticalFlip());  // the textured level's int 2 (6) and int 3 (8)
  EXPECT_TRUE(plant->HorizontalFlip());

  auto bolt = ReadLeaf<KL_LightningGN>(LightningRecord(2));
  ASSERT_TRUE(bolt);
  EXPECT_EQ(bolt->core_width.Get(), 6u);
  EXPECT_EQ(bolt->detail.Get(), 5u);
  // 60 x 0.004.
  EXPECT_FLOAT_EQ(bolt->jaggedness.Result(), 0.24f);
  EXPECT_EQ(bolt->seed.Get(), 1234u);
  EXPECT_FLOAT_EQ(bolt->branch_length.Result(), 0.5f);
  // The stored value is a percentage of a right angle: 100 would be pi / 2, and 30 is 27 degrees.
  EXPECT_NEAR(bolt->branch_angle.Result(), 30 * kPi / 200, 1e-6f);
  EXPECT_FLOAT_EQ(bolt->start_width.Result(), 0.6f);
  EXPECT_EQ(bolt->twigs.Get(), 4u);
  EXPECT_FLOAT_EQ(bolt->flicker.Result(), 0.3f);
  EXPECT_EQ(bolt->end.Get(), (Vec3{300, 400, 0}));

  auto smoke = ReadLeaf<KL_Smoke>(SmokeRecord());
  ASSERT_TRUE(smoke);
  // By this formula 50 is the still middle, and smaller values turn the drift negative.
  EXPECT_FLOAT_EQ(smoke->drift.Result(), 20.0f);  // 60 x 2 - 100

  auto animation = ReadLeaf<KL_StaticAnimation>(StaticAnimationRecord());
  ASSERT_TRUE(animation);
  EXPECT_FLOAT_EQ(animation->frame_speed.Factor(), 1.5f);
  // WriteQuad stores the first corner, the two mixed ones and then the last, so index 3 is the
  // corner opposite the first.
  EXPECT_EQ(animation->rectangle.corners[3].Get(), (Vec3{110, 220, 0}));
}

// Nothing is read here: the link is the one a newly constructed description carries.
TEST(LeafRecords, TheStaticAnimationDrawsWithEffect116OfTheResourceModule) {
  KL_StaticAnimation animation;
  EXPECT_EQ(animation.effect_file.GetPath(), u"common_res.dll");
  EXPECT_EQ(animation.effect_file.Stamp(), 116);
}

// Reading as the common base KL_IOF_Item lets one loop serve all the leaf classes.
TEST(LeafRecords, TruncatedRecordsFailWithoutReadingPastTheEnd) {
  for (const auto& record : {AuroraRecord(), FontRecord(), FallingStarsRecord(), FireworkRecord(), LightningRecord(2),
                             PlantRecord(), RaysRecord(), SmokeRecord(), StaticAnimationRecord(), BrownRecord(2),
                             PathRecord(2)}) {
    // The cuts fall early, in the middle and one byte before the end, where only the last value is
    // incomplete.
    for (size_t cut : {record.size() / 3, record.size() / 2, record.size() - 1}) {
      std::vector<uint8_t> part(record.begin(), record.begin() + static_cast<long>(cut));
      // Starts as true, so the check passes only if the reader itself reports the failure.
      bool whole = true;
      ReadLeaf<KL_IOF_Item>(part, &whole);
      EXPECT_FALSE(whole) << cut;
    }
  }
}

// Text form of a point list: x,y,z triples separated by semicolons. A space after the semicolon is
// accepted when reading but not written back, so the text returned can differ from the text set.
TEST(LeafRecords, PointListsAreSetFromText) {
  KL_AnimatedFont font;
  EXPECT_TRUE(font.SetField("emitters", "10,20,0; 30.5,20,0"));
  ASSERT_EQ(font.emitters.size(), 2u);
  EXPECT_EQ(font.emitters.back().position, (Vec3{30.5f, 20, 0}));
  EXPECT_EQ(font.emitters.back().previous, Vec3{});
  EXPECT_EQ(font.FieldText("emitters"), "10,20,0;30.5,20,0");
  // A point needs all three coordinates.
  EXPECT_FALSE(font.SetField("emitters", "10,20"));
  EXPECT_TRUE(font.SetField("emitters", ""));
  EXPECT_TRUE(font.emitters.empty());

  KL_PathAnimtion walker;
  EXPECT_TRUE(walker.SetField("path", "0,0,0;100,0,0;100,50,0"));
  EXPECT_EQ(walker.path.GetCount(), 3);
  // Setting replaces the list instead of adding to it: three points become one, not four.
  EXPECT_TRUE(walker.SetField("path", "5,5,0"));
  EXPECT_EQ(walker.path.GetCount(), 1);
  EXPECT_EQ(walker.FieldText("path"), "5,5,0");
  // One bad point makes the whole call fail, even after a good one.
  EXPECT_FALSE(walker.SetField("path", "1,2,3;x"));
}

}  // namespace
}  // namespace zv::test
