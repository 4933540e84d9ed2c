// Stored records of the engine-family levels: every version each level reads, the
// conversions of older versions, and the current records written back byte for byte.
#include <gtest/gtest.h>

#include "engine_records.h"
#include "particles/systems/core/burst_systems.h"
#include "particles/systems/core/single_sprite.h"
#include "particles/systems/core/splash_systems.h"

namespace zv::test {
namespace {

// Corners run down the left side, then down the right. No two are alike, so swapping corners 1 and
// 2, (10, 80) and (110, 20), would be noticed by the splash and spray tests.
void WriteCorners(DocumentWriter& w) {
  const float xyz[4][3] = {{10, 20, 0}, {10, 80, 0}, {110, 20, 0}, {110, 80, 0}};
  for (const auto& c : xyz)
    for (float f : c) w.WriteFloat(f);
}

// Levels are stored from the most derived class down to the base, each with its own version. The
// defaults give the current record; the parameters vary the control level alone, and shape plays a
// part in the older versions that stored a shape instead of a texture name.
std::vector<uint8_t> StaticRecord(int32_t controlVersion = 5, int32_t blockVersion = 6, int32_t shape = 3) {
  DocumentWriter w;
  w.WriteLevel(u"MRV_StaticObject", 1);
  w.WriteUInt(25);  // turn speed
  w.WriteInt(1);    // turn direction
  w.WriteLevel(u"MRV_SingleParticle", 1);
  WriteCorners(w);
  WriteControlLevel(w, controlVersion, blockVersion, shape);
  return w.Take();
}

TEST(ControlRecord, TheCurrentRecordIsReadAndWrittenBackByteForByte) {
  const std::vector<uint8_t> bytes = StaticRecord();
  bool whole = false;
  auto s = ReadTaggedAs<MRV_StaticObject>(bytes, &whole);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(whole);
  // Comparing all bytes catches a field that is read but not written, or written in another place,
  // even if no check below names it.
  EXPECT_EQ(Written(*s), bytes);
  EXPECT_EQ(s->turn_speed.Get(), 25u);
  EXPECT_FLOAT_EQ(s->turn_speed.Factor(), 10.0f);
  EXPECT_EQ(s->turn_direction.Get(), 1);
  EXPECT_EQ(s->corners.corners[3].Get(), (Vec3{110, 80, 0}));
  EXPECT_FLOAT_EQ(s->speed.Factor(), 1.5f);
  const ParticleProps& p = s->properties;
  EXPECT_EQ(p.texture_name.Get(), u"Sparkle");
  ASSERT_EQ(p.images.size(), 1u);
  EXPECT_EQ(p.images[0]->GetPath(), u"drop.png");
  EXPECT_EQ(p.effect.Stamp(), 9);
  EXPECT_FLOAT_EQ(p.frame_speed.Factor(), 0.3f);
  // 2.55 x 40 is about 102, leaving about 153. The cast drops the fraction, so the expected value
  // is computed with the same float expression instead of being written as a number that rounding
  // could miss by one.
  EXPECT_EQ(p.colour.Alpha(), static_cast<uint8_t>(255 - 2.55f * 40));
  EXPECT_FLOAT_EQ(p.shrink_from.Result(), 0.7f);
  EXPECT_FLOAT_EQ(p.size_jitter.Result(), 0.9f);
  EXPECT_FLOAT_EQ(p.spin_speed.Factor(), 0.35f);
  EXPECT_FLOAT_EQ(p.size_end.Result(), 0.6f);
  EXPECT_EQ(p.orientation.Get(), 1);
  EXPECT_EQ(p.angle_spread.Get(), 5u);
  EXPECT_EQ(p.glow_mode.Get(), 1);
  EXPECT_EQ(p.blur_quality.Get(), 60u);
  EXPECT_EQ(p.glow_colour.Get(), 0x00FF00u);
  EXPECT_FLOAT_EQ(p.glow_brightness.Result(), 1.5f);
  EXPECT_EQ(p.glow_passes.Get(), 3);
}

// Builds a version 6 block by hand with a foreign glow link. If the link were kept, the bytes
// written would differ from those of the ordinary record at the end.
TEST(ControlRecord, TheGlowEffectLinkIsAlwaysEffect202) {
  DocumentWriter w;
  w.WriteLevel(u"MRV_StaticObject", 1);
  w.WriteUInt(25);
  w.WriteInt(1);
  w.WriteLevel(u"MRV_SingleParticle", 1);
  WriteCorners(w);
  w.WriteLevel(u"MRV_ParticleSystemCtrl", 5);
  w.WriteParamValue(6);
  w.WriteWString(u"Sparkle");
  std::vector<uint8_t> block;
  {
    DocumentWriter b;
    // Version 6 holds the fields of version 5 followed by the glow effect's link, so the version 5
    // fields are written here and the link is added below.
    WriteBlockFields(b, 5);
    block = b.Take();
  }
  w.WriteBytes(block);
  w.WriteWString(u"elsewhere.fxo");  // read and dropped
  w.WriteInt64(5);
  // The control level's own speed, which follows the property block.
  w.WriteUInt(150);
  WriteSceneLevel(w);
  auto s = ReadTaggedAs<MRV_StaticObject>(w.Take());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Written(*s), StaticRecord());
}

// Which fields an older property block holds: the rest keep their defaults.
TEST(ControlRecord, OlderPropertyBlocksKeepTheDefaultsOfWhatTheyLack) {
  // Stops at 5 because 6 is the current version. Each version adds to the one before: ramps and
  // blending from 2, start and end sizes from 3, orientation and start angle from 4, glow from 5.
  for (int32_t block = 1; block <= 5; ++block) {
    bool whole = false;
    auto s = ReadTaggedAs<MRV_StaticObject>(StaticRecord(5, block), &whole);
    ASSERT_NE(s, nullptr) << block;
    EXPECT_TRUE(whole) << block;
    const ParticleProps& p = s->properties;
    EXPECT_EQ(p.size.Get(), 24u) << block;
    EXPECT_EQ(p.shrink_from.Get(), block >= 2 ? 70u : 100u) << block;
    EXPECT_EQ(p.blend_mode.Get(), block >= 2 ? 1 : 0) << block;
    EXPECT_EQ(p.size_start.Get(), block >= 3 ? 40u : 0u) << block;
    EXPECT_EQ(p.glow_mode.Get(), block >= 5 ? 1 : 0) << block;
    // Several defaults are not zero, such as 2 passes here and a blur quality of 50 below. A
    // reader that cleared the missing fields instead of leaving them alone would fail.
    EXPECT_EQ(p.glow_passes.Get(), block >= 5 ? 3 : 2) << block;
    EXPECT_EQ(p.blur_quality.Get(), block >= 5 ? 60u : 50u) << block;
    EXPECT_EQ(p.glow_colour.Get(), block >= 5 ? 0x00FF00u : 0xFFFFu) << block;
    // Before orientations: spinning exactly when the stored spin speed is nonzero.
    EXPECT_EQ(p.orientation.Get(), block >= 4 ? 1 : block >= 2 ? 2 : 0) << block;
    EXPECT_EQ(p.start_angle.Get(), block >= 4 ? 15u : 0u) << block;
  }
}

// These versions have no property block: the look's fields stand in the control level itself, and
// the texture name is found from the shape index, 3 giving "Sphere". Frame direction and flipping
// came with version 2 and the speed with version 4; before that the speed stays at its default of
// 100.
TEST(ControlRecord, OlderControlVersionsStoredTheLookDirectly) {
  for (int32_t version = 1; version <= 4; ++version) {
    bool whole = false;
    auto s = ReadTaggedAs<MRV_StaticObject>(StaticRecord(version), &whole);
    ASSERT_NE(s, nullptr) << version;
    EXPECT_TRUE(whole) << version;
    const ParticleProps& p = s->properties;
    ASSERT_EQ(p.images.size(), 1u);
    EXPECT_EQ(p.texture_name.Get(), u"Sphere") << version;
    EXPECT_EQ(p.effect.GetPath(), u"particles.fxo");
    EXPECT_EQ(p.frame_speed.Get(), 30u);
    EXPECT_EQ(p.size.Get(), 24u);
    EXPECT_EQ(p.colour.color.Get(), 0x102030u);
    EXPECT_EQ(p.colour.transparency.Get(), 40u);
    EXPECT_EQ(p.frame_direction.Get(), version >= 2 ? 1 : 0) << version;
    EXPECT_EQ(p.flip_vertical.Get(), version >= 2 ? 1 : 0) << version;
    EXPECT_EQ(s->speed.Get(), version >= 4 ? 150u : 100u) << version;
    EXPECT_EQ(p.shrink_from.Get(), 100u);
    // Written back as the current record.
    auto again = RoundTrip(*s);
    ASSERT_NE(again, nullptr);
    // The first writing has already turned the old layout into the current one, so a second pass
    // must change nothing.
    EXPECT_EQ(Written(*again), Written(*s));
  }
}

// Indices outside the six known shapes, above and below, must give an empty name and not reach
// past the table. Versions 1 and 3 are both run so that the same names come out of either.
TEST(ControlRecord, ShapeIndicesNameTheTexture) {
  const struct {
    int32_t shape;
    const char16_t* name;
  } cases[] = {{0, u"Particle shape 1"}, {1, u"Particle shape 2"}, {2, u"Particle shape 3"}, {3, u"Sphere"},
               {4, u"Bubble"},           {5, u"Rain dreop"},       {6, u""},                 {7, u""},
               {-1, u""}};
  for (const auto& c : cases)
    for (int32_t version : {1, 3}) {
      auto s = ReadTaggedAs<MRV_StaticObject>(StaticRecord(version, 6, c.shape));
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->properties.texture_name.Get(), c.name) << c.shape << " at version " << version;
    }
}

TEST(ControlRecord, AShapeListOfNoEntriesLeavesTheNameAndAnImpossibleCountFailsTheRecord) {
  DocumentWriter w;
  w.WriteLevel(u"MRV_StaticObject", 1);
  w.WriteUInt(0);
  w.WriteInt(0);
  w.WriteLevel(u"MRV_SingleParticle", 1);
  WriteCorners(w);
  w.WriteLevel(u"MRV_ParticleSystemCtrl", 3);
  w.WriteInt(0);           // no images
  // The reader has to hold this count against the bytes that remain. Taking it at its word would
  // mean looping over, or making room for, some two billion values.
  w.WriteInt(0x7FFFFFFF);  // shape values: more than the record holds
  // Starts as true so that the check below proves the read cleared it. The object itself is still
  // returned, holding what was read before the impossible count.
  bool whole = true;
  auto s = ReadTaggedAs<MRV_StaticObject>(w.Take(), &whole);
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(whole);
  EXPECT_EQ(s->properties.texture_name.Get(), u"");
}

TEST(PathObjectRecord, PointsSpeedAndOrientation) {
  DocumentWriter w;
  w.WriteLevel(u"MRV_SigleObjectPath", 1);
  w.WriteUInt(30);
  w.WriteInt(2);
  w.WriteLevel(u"MRV_ParticlePathCtrl", 1);
  // The number of points comes before them, and each is three floats. The last point is the one
  // checked, since a wrong count or a slip in any earlier point would shift it.
  w.WriteInt(3);
  for (float f : {0.f, 0.f, 0.f, 100.f, 0.f, 0.f, 100.f, 50.f, 0.f}) w.WriteFloat(f);
  WriteControlLevel(w);
  const std::vector<uint8_t> bytes = w.Take();
  bool whole = false;
  auto s = ReadTaggedAs<MRV_SigleObjectPath>(bytes, &whole);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(whole);
  EXPECT_FLOAT_EQ(s->path_speed.Factor(), 3.0f);
  EXPECT_EQ(s->orientation.Get(), 2);
  ASSERT_EQ(s->path.GetCount(), 3);
  EXPECT_EQ(s->path.GetPoint(2)->position.Get(), (Vec3{100, 50, 0}));
  EXPECT_EQ(Written(*s), bytes);
}

// ---- bursts and fountains

void WriteBurstFields(DocumentWriter& w, bool withCount, bool aimed) {
  for (float f : {200.f, 300.f, 0.f}) w.WriteFloat(f);
  if (withCount) w.WriteUInt(40);
  w.WriteUInt(25);   // speed: 100 pixels a second
  w.WriteUInt(150);  // distance
  w.WriteInt(1);     // 3D
  w.WriteUInt(90);   // direction
  w.WriteUInt(30);   // spread
  w.WriteUInt(8);    // gravity: 40
  w.WriteInt(1);     // inverted
  if (aimed) {
    w.WriteInt(1);
    w.WriteUInt(12);
  }
}

// Versions 2 and 3 share one layout and differ just in the number. That number still matters,
// because the reader gives ramps to versions below 3.
std::vector<uint8_t> BurstRecord(int32_t version, int32_t blockVersion = 6) {
  DocumentWriter w;
  w.WriteLevel(u"MRV_BurstPtclSys", version);
  WriteBurstFields(w, true, version >= 2);
  WriteControlLevel(w, 5, blockVersion);
  return w.Take();
}

TEST(BurstRecord, EveryVersion) {
  for (int32_t version = 1; version <= 3; ++version) {
    bool whole = false;
    const std::vector<uint8_t> bytes = BurstRecord(version);
    auto b = ReadTaggedAs<MRV_BurstPtclSys>(bytes, &whole);
    ASSERT_NE(b, nullptr) << version;
    EXPECT_TRUE(whole) << version;
    EXPECT_EQ(b->emitter.point.Get(), (Vec3{200, 300, 0}));
    EXPECT_EQ(b->count.Get(), 40u);
    EXPECT_FLOAT_EQ(b->burst_speed.Result(), 100);
    EXPECT_EQ(b->distance.Get(), 150u);
    EXPECT_EQ(b->three_d.Get(), 1);
    EXPECT_EQ(b->sector.Get(), 90u);
    EXPECT_NEAR(b->sector.AxisX().x, 0, 1e-6f);  // the axes follow the read direction
    EXPECT_NEAR(b->sector.AxisX().y, 1, 1e-6f);
    EXPECT_EQ(b->sector.spread.Get(), 30u);
    EXPECT_FLOAT_EQ(b->gravity.Result(), 40);
    EXPECT_EQ(b->invert_gravity.Get(), 1);
    // Version 1 has no such fields, so 0 must remain instead of bytes taken from the level that
    // follows.
    EXPECT_EQ(b->aimed.Get(), version >= 2 ? 1 : 0);
    EXPECT_EQ(b->radius.Get(), version >= 2 ? 12u : 0u);
    // Older records are written back as version 3, so just that one can match its own bytes.
    if (version == 3) {
      EXPECT_EQ(Written(*b), bytes);
    }
  }
}

// Bursts before version 3 whose block has no ramps get a fade in up to 10 percent and a fade out
// from 60 percent of life. A block that stores ramps wins: its 15 and 80 stay.
TEST(BurstRecord, OlderVersionsGetTheirRampsUnlessThePropertyBlockStoresThem) {
  for (int32_t version : {1, 2}) {
    auto plain = ReadTaggedAs<MRV_BurstPtclSys>(BurstRecord(version, 1));  // a block without ramps
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->properties.grow_until.Get(), 0u);
    EXPECT_EQ(plain->properties.shrink_from.Get(), 100u);
    EXPECT_EQ(plain->properties.fade_in_until.Get(), 10u);
    EXPECT_EQ(plain->properties.fade_out_from.Get(), 60u);
    EXPECT_FLOAT_EQ(plain->properties.fade_out_from.Result(), 0.6f);
    auto stored = ReadTaggedAs<MRV_BurstPtclSys>(BurstRecord(version, 6));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->properties.fade_in_until.Get(), 15u);
    EXPECT_EQ(stored->properties.fade_out_from.Get(), 80u);
  }
  // The same block without ramps inside a version 3 burst: the conversion must not run, so the
  // fade in stays at its default of 0.
  auto current = ReadTaggedAs<MRV_BurstPtclSys>(BurstRecord(3, 1));
  EXPECT_EQ(current->properties.fade_in_until.Get(), 0u);
}

TEST(FountainRecord, VersionTwoAndTheFirstVersionThatKeptTheBurstFields) {
  DocumentWriter w2;
  w2.WriteLevel(u"MRV_FontainPtclSys", 2);
  w2.WriteUInt(60);  // 12 a second
  // The nested burst is a complete record with its own level head and base levels, so it can be
  // copied in as it stands.
  const std::vector<uint8_t> burst = BurstRecord(3);
  w2.WriteBytes(burst);
  const std::vector<uint8_t> bytes = w2.Take();
  bool whole = false;
  auto f = ReadTaggedAs<MRV_FontainPtclSys>(bytes, &whole);
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(whole);
  EXPECT_FLOAT_EQ(f->rate.rate.Result(), 12);
  EXPECT_EQ(f->count.Get(), 40u);
  EXPECT_EQ(Written(*f), bytes);

  DocumentWriter w1;
  w1.WriteLevel(u"MRV_FontainPtclSys", 1);
  w1.WriteUInt(60);
  // Version 1 has no burst level at all: the fields follow the rate directly, so the fountain's
  // reader has to read them itself.
  WriteBurstFields(w1, false, false);
  WriteControlLevel(w1, 5, 1);
  auto old = ReadTaggedAs<MRV_FontainPtclSys>(w1.Take(), &whole);
  ASSERT_NE(old, nullptr);
  EXPECT_TRUE(whole);
  EXPECT_FLOAT_EQ(old->rate.rate.Result(), 12);
  EXPECT_EQ(old->count.Get(), 0u);
  EXPECT_EQ(old->distance.Get(), 150u);
  EXPECT_EQ(old->invert_gravity.Get(), 1);
  // The block written here is version 1 and has no ramps, so 60 comes from the conversion that old
  // bursts get too.
  EXPECT_EQ(old->properties.fade_out_from.Get(), 60u);
  EXPECT_EQ(old->properties.size.Get(), 24u);
  // The name and the size above come from the control level. Finding them right shows that the
  // reader ended the burst fields at the correct byte.
  EXPECT_EQ(old->properties.texture_name.Get(), u"Sparkle");
}

TEST(PresetRecords, FireWaterJetAndLightBeams) {
  const std::vector<uint8_t> burst = BurstRecord(3);
  // Writes the part the three presets share, so each record below differs in its head and its own
  // values alone.
  auto fountain = [&](DocumentWriter& w) {
    w.WriteLevel(u"MRV_FontainPtclSys", 2);
    w.WriteUInt(60);
    w.WriteBytes(burst);
  };
  DocumentWriter fire;
  fire.WriteLevel(u"KL_PtclFire", 1);
  // The negative number shows that this value is read with its sign; the three after it are
  // unsigned and all different, so a swap would show.
  fire.WriteInt(-3);
  for (uint32_t v : {4u, 5u, 6u}) fire.WriteUInt(v);
  fountain(fire);
  const std::vector<uint8_t> fireBytes = fire.Take();
  bool whole = false;
  auto f = ReadTaggedAs<KL_PtclFire>(fireBytes, &whole);
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(whole);
  EXPECT_EQ(f->fire_mode.Get(), -3);
  EXPECT_EQ(f->fire_value3.Get(), 6u);
  EXPECT_EQ(Written(*f), fireBytes);
  // Clone hands over a raw pointer, which the unique_ptr takes to free it. Reading a field of the
  // derived class then shows that the copy was made as a fire and not just as its base.
  std::unique_ptr<MRV_ParticleSystemCtrl> copy(f->Clone());
  EXPECT_EQ(static_cast<KL_PtclFire&>(*copy).fire_value2.Get(), 5u);

  DocumentWriter jet;
  // A level of version 0 with no fields of its own; the fountain follows at once.
  jet.WriteLevel(u"KL_WaterJet", 0);
  fountain(jet);
  const std::vector<uint8_t> jetBytes = jet.Take();
  auto j = ReadTaggedAs<KL_WaterJet>(jetBytes, &whole);
  ASSERT_NE(j, nullptr);
  EXPECT_TRUE(whole);
  EXPECT_EQ(Written(*j), jetBytes);

  DocumentWriter beams;
  beams.WriteLevel(u"KL_LightBeams", 1);
  fountain(beams);
  const std::vector<uint8_t> beamBytes = beams.Take();
  auto l = ReadTaggedAs<KL_LightBeams>(beamBytes, &whole);
  ASSERT_NE(l, nullptr);
  EXPECT_TRUE(whole);
  EXPECT_EQ(Written(*l), beamBytes);
}

// ---- splashes and sprays

void WriteSplashHead(DocumentWriter& w) {
  WriteCorners(w);  // the area
  for (float f : {50.f, 60.f, 0.f}) w.WriteFloat(f);
  w.WriteUInt(20);  // radius
  w.WriteUInt(45);  // direction
  w.WriteUInt(90);  // spread
  w.WriteInt(1);    // selector
  w.WriteUInt(30);  // count
}

// The fields that came before lifetime and motion: three times in hundredths of a second, and a
// flag that decides whether they shape the size (1) or the opacity (0). The 99 has to be read to
// keep the place, and its value is dropped.
void WriteOlderLife(DocumentWriter& w, uint32_t t1, uint32_t t2, uint32_t t3, int32_t flag) {
  w.WriteUInt(35);  // size jitter
  w.WriteInt(99);   // of no use
  w.WriteUInt(t1);
  w.WriteUInt(t2);
  w.WriteUInt(t3);
  w.WriteInt(flag);
}

// The three times and the flag matter for version 1 alone; version 2 stores lifetime and motion in
// their place.
std::vector<uint8_t> SplashRecord(int32_t version, uint32_t t1 = 50, uint32_t t2 = 100, uint32_t t3 = 50,
                                  int32_t flag = 0) {
  DocumentWriter w;
  w.WriteLevel(u"MRV_SplashPtclSys", version);
  WriteSplashHead(w);
  if (version >= 2) {
    w.WriteUInt(250);  // lifetime
    w.WriteUInt(180);  // motion direction
    w.WriteUInt(20);   // motion spread
    w.WriteUInt(80);   // speed
  } else {
    WriteOlderLife(w, t1, t2, t3, flag);
  }
  // With no block to supply ramps, those found after reading a version 1 splash can come only from
  // its three times.
  WriteControlLevel(w, 4);  // a control level without a property block
  return w.Take();
}

TEST(SplashRecord, VersionTwo) {
  const std::vector<uint8_t> bytes = SplashRecord(2);
  bool whole = false;
  auto s = ReadTaggedAs<MRV_SplashPtclSys>(bytes, &whole);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(whole);
  EXPECT_EQ(s->area_emitter.area.corners[1].Get(), (Vec3{10, 80, 0}));
  EXPECT_EQ(s->sector_emitter.point.Get(), (Vec3{50, 60, 0}));
  EXPECT_EQ(s->sector_emitter.radius.Get(), 20u);
  EXPECT_EQ(s->sector_emitter.sector.Get(), 45u);
  EXPECT_EQ(s->sector_emitter.sector.spread.Get(), 90u);
  EXPECT_EQ(s->selector.Get(), 1);
  EXPECT_EQ(s->count.Get(), 30u);
  EXPECT_FLOAT_EQ(s->lifetime.Seconds(), 2.5f);
  EXPECT_EQ(s->motion.Get(), 180u);
  // The axis for 180 degrees points left, which shows that it is worked out again after the angle
  // has been read.
  EXPECT_NEAR(s->motion.AxisX().x, -1, 1e-6f);
  EXPECT_EQ(s->motion.spread.Get(), 20u);
  EXPECT_FLOAT_EQ(s->motion_speed.Result(), 80);
  // Written back as the current record of what was read (its control level is current).
  auto again = RoundTrip(*s);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Written(*again), Written(*s));
}

// Life is the sum of the times: 50 + 100 + 50 is 2 seconds. The first ramp ends at t1's share, 50
// of 200 or 25 percent, and the last begins at the share of t1 + t2, 150 of 200 or 75. Flag 0
// makes them fades, flag 1 size changes. In the third case both shares are 10 of 30, cut to 33;
// working back from t3 would give 100 - 66 = 34 instead.
TEST(SplashRecord, VersionOneTurnsItsThreeTimesIntoALifeAndItsRamps) {
  struct Case {
    uint32_t t1, t2, t3;
    int32_t flag;
    float life;
    uint32_t grow, shrink, fade_in, fade_out;
  } cases[] = {
      {50, 100, 50, 0, 2.0f, 0, 100, 25, 75},
      {50, 100, 50, 1, 2.0f, 25, 75, 0, 100},
      {10, 0, 20, 0, 0.3f, 0, 100, 33, 33},
      // No time at all: no division by zero, no ramps.
      {0, 0, 0, 0, 0.0f, 0, 100, 0, 100},
      {0, 0, 0, 1, 0.0f, 0, 100, 0, 100},
  };
  for (const Case& c : cases) {
    bool whole = false;
    auto s = ReadTaggedAs<MRV_SplashPtclSys>(SplashRecord(1, c.t1, c.t2, c.t3, c.flag), &whole);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(whole);
    const ParticleProps& p = s->properties;
    EXPECT_FLOAT_EQ(s->lifetime.Seconds(), c.life) << c.t1 << " " << c.t2 << " " << c.t3;
    EXPECT_EQ(p.grow_until.Get(), c.grow) << c.t1 << " " << c.flag;
    EXPECT_EQ(p.shrink_from.Get(), c.shrink) << c.t1 << " " << c.flag;
    EXPECT_EQ(p.fade_in_until.Get(), c.fade_in) << c.t1 << " " << c.flag;
    EXPECT_EQ(p.fade_out_from.Get(), c.fade_out) << c.t1 << " " << c.flag;
    EXPECT_EQ(p.size_jitter.Get(), 35u);
    // The stored jitter is the percentage taken away, so 35 leaves 0.65 as the smallest factor.
    EXPECT_FLOAT_EQ(p.size_jitter.Result(), 0.65f);
    // Version 1 knew no motion, so the particles get the full circle as spread and a speed of 0.
    EXPECT_EQ(s->motion.spread.Get(), 360u);
    EXPECT_FLOAT_EQ(s->motion_speed.Result(), 0);
    EXPECT_EQ(s->count.Get(), 30u);
  }
}

// The sum is 0xFFFFFFF0 + 0x20 + 0x10, which is 2 to the 32nd plus 32. Kept in 32 bits it would
// wrap to 32, and t1's share of that would lie far above 100 percent. The sum has to be formed in
// a wider type and the lifetime held at the largest 32-bit value.
TEST(SplashRecord, TimesWhoseSumPassesThirtyTwoBitsStillGiveRampsInRange) {
  auto s = ReadTaggedAs<MRV_SplashPtclSys>(SplashRecord(1, 0xFFFFFFF0u, 0x20, 0x10, 0));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->lifetime.Get(), UINT32_MAX);
  EXPECT_LE(s->properties.fade_in_until.Get(), 100u);
  EXPECT_LE(s->properties.fade_out_from.Get(), 100u);
}

TEST(SprayRecord, VersionTwoAndTheFirstVersionThatKeptTheArea) {
  DocumentWriter w2;
  w2.WriteLevel(u"MRV_SprayPtclSys", 2);
  w2.WriteUInt(40);  // 8 a second
  // A whole splash record nests after the rate, just as the burst does in a fountain.
  w2.WriteBytes(SplashRecord(2));
  bool whole = false;
  auto s = ReadTaggedAs<MRV_SprayPtclSys>(w2.Take(), &whole);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(whole);
  EXPECT_FLOAT_EQ(s->rate.rate.Result(), 8);
  EXPECT_FLOAT_EQ(s->lifetime.Seconds(), 2.5f);

  DocumentWriter w1;
  w1.WriteLevel(u"MRV_SprayPtclSys", 1);
  w1.WriteUInt(40);
  WriteCorners(w1);
  // Flag 1 makes the times size ramps, so grow_until becomes 25 below by the same sum as in a
  // version 1 splash.
  WriteOlderLife(w1, 50, 100, 50, 1);
  WriteControlLevel(w1, 5, 1);
  auto old = ReadTaggedAs<MRV_SprayPtclSys>(w1.Take(), &whole);
  ASSERT_NE(old, nullptr);
  EXPECT_TRUE(whole);
  EXPECT_FLOAT_EQ(old->rate.rate.Result(), 8);
  EXPECT_EQ(old->area_emitter.area.corners[2].Get(), (Vec3{110, 20, 0}));
  EXPECT_FLOAT_EQ(old->lifetime.Seconds(), 2.0f);
  EXPECT_EQ(old->properties.grow_until.Get(), 25u);
  EXPECT_EQ(old->motion.spread.Get(), 360u);
  // This version stores an area and no selector, so 0 has to remain, the choice under which the
  // area is used.
  EXPECT_EQ(old->selector.Get(), 0);
  EXPECT_EQ(old->properties.texture_name.Get(), u"Sparkle");
}

TEST(PresetRecords, FogAndBokeh) {
  auto spray = [](DocumentWriter& w) {
    w.WriteLevel(u"MRV_SprayPtclSys", 2);
    w.WriteUInt(40);
    // The nested splash is built here instead of taken from SplashRecord, whose control level is
    // version 4. That one would be written back in the current layout, and the byte comparisons
    // below could not hold.
    DocumentWriter s;
    s.WriteLevel(u"MRV_SplashPtclSys", 2);
    WriteSplashHead(s);
    for (uint32_t v : {250u, 180u, 20u, 80u}) s.WriteUInt(v);
    WriteControlLevel(s);
    w.WriteBytes(s.Take());
  };
  DocumentWriter fog;
  fog.WriteLevel(u"KL_PtclFog", 1);
  fog.WriteUInt(77);
  spray(fog);
  const std::vector<uint8_t> fogBytes = fog.Take();
  bool whole = false;
  auto f = ReadTaggedAs<KL_PtclFog>(fogBytes, &whole);
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(whole);
  EXPECT_EQ(f->fog_value.Get(), 77u);
  EXPECT_EQ(Written(*f), fogBytes);
  // The fog's slow scales.
  EXPECT_FLOAT_EQ(f->motion_speed.Result(), 0.8f);
  EXPECT_FLOAT_EQ(f->rate.rate.Result(), 0.4f);
  EXPECT_FLOAT_EQ(f->properties.spin_speed.Factor(), 7 * 0.0005f);
  EXPECT_FLOAT_EQ(f->WarmUpTime(), 8.0f);

  DocumentWriter bokeh;
  bokeh.WriteLevel(u"KL_BokehLights", 1);
  bokeh.WriteInt(-9);
  spray(bokeh);
  const std::vector<uint8_t> bokehBytes = bokeh.Take();
  auto b = ReadTaggedAs<KL_BokehLights>(bokehBytes, &whole);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(whole);
  EXPECT_EQ(b->bokeh_value.Get(), -9);
  EXPECT_EQ(Written(*b), bokehBytes);
  // Bokeh keeps the spray's ordinary rate, so the slow scales belong to the fog alone and not to
  // the spray they share.
  EXPECT_FLOAT_EQ(b->rate.rate.Result(), 8);
}

}  // namespace
}  // namespace zv::test

namespace zv::test {
namespace {

// Every class of the family from its current record, as the tests above write them.
std::vector<std::vector<uint8_t>> EveryRecord() {
  // Older versions stand beside the current ones, so the cuts below also fall inside the
  // conversion code: a version 2 control level and the first versions of burst and splash.
  std::vector<std::vector<uint8_t>> records = {StaticRecord(), StaticRecord(2), BurstRecord(3), BurstRecord(1),
                                               SplashRecord(2), SplashRecord(1)};
  DocumentWriter fountain;
  fountain.WriteLevel(u"MRV_FontainPtclSys", 2);
  fountain.WriteUInt(60);
  fountain.WriteBytes(BurstRecord(3));
  records.push_back(fountain.Take());
  return records;
}

// A record cut short anywhere reads without reading past its end, and what it gives runs.
TEST(DamagedRecords, EveryPrefixReadsAndRuns) {
  for (const std::vector<uint8_t>& whole : EveryRecord()) {
    // Starts with an empty record. As 3 and 4 have no common factor, the cuts fall at every offset
    // within a four-byte value, at a third of the cost of trying each length.
    for (size_t n = 0; n < whole.size(); n += 3) {
      // A copy of exactly n bytes. With a view into the whole record, the bytes after the cut
      // would still be there and a read past the end could go unnoticed.
      const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
      bool all = true;
      auto s = ReadTaggedAs<MRV_ParticleSystemCtrl>(cut, &all);
      // A cut record may give no object or an incomplete one, but an object must never come with
      // the report that everything was read.
      EXPECT_FALSE(all && n < whole.size() && s) << n;
      if (!s) continue;
      // Running the copy instead of the object read puts Clone to work on half-filled fields as
      // well.
      std::unique_ptr<MRV_ParticleSystemCtrl> clone(s->Clone());
      TestMech mech;
      clone->AttachMech(&mech);
      clone->Reset();
      // Update gets times on the clock, 0.05 to 0.25 second, not equal steps.
      for (int f = 1; f <= 5; ++f) clone->Update(0.05f * static_cast<float>(f));
      RecordingParticleTarget target;
      // No result is checked: the point is that drawing completes whatever values the cut left
      // behind, even with no image or no particles.
      clone->Render(target);
    }
  }
}

}  // namespace
}  // namespace zv::test
