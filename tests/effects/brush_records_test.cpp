// Stored records of the shader brushes: every version each level reads, the older ones
// with their defaults and conversions, written back as the current record byte for byte;
// registration under the class tags; every field set by name.
#include <gtest/gtest.h>

#include "brush_record_writers.h"
#include "effects/core/background_copy.h"
#include "effects/core/fire_fx.h"
#include "effects/core/light_fx.h"
#include "effects/core/light_fx_ii.h"
#include "effects/core/pattern_brush.h"
#include "effects/core/underwater_fx.h"
#include "effects/core/water_fx.h"
#include "effects/core/waves_fx.h"

namespace zv::test {
namespace {

// ---- fire

struct FireValues {
  // Colours are COLORREF values with red in the low byte: 0x0000C0FF is red 0xFF, green 0xC0, blue
  // 0. All values here differ from the defaults that the version 1 check expects, so a field that
  // was skipped on reading can't pass for one that was read.
  uint32_t first = 0x0000C0FF, second = 0x00000080;
  int32_t spare = 6;
  uint32_t density = 120, brightness = 30, stretch = 200;
};

// Kept apart from WriteFireValues because version 2 stores the reserved integer between the two
// groups, while version 3 runs them together. The order of the writes is the record format itself,
// so moving one changes the bytes for both versions.
void WriteFireOwnFields(DocumentWriter& w, const FireValues& f) {
  w.WriteInt(static_cast<int32_t>(f.first));
  w.WriteInt(static_cast<int32_t>(f.second));
  w.WriteParamValue(f.spare);
  w.WriteWString(u"flames.png");
  w.WriteInt64(11);
  w.WriteWString(u"noise.png");
  w.WriteInt64(12);
}

void WriteFireValues(DocumentWriter& w, const FireValues& f) {
  w.WriteUInt(f.density);
  w.WriteUInt(f.brightness);
  w.WriteUInt(f.stretch);
}

// A record nests from the most derived class down: the fire's tag and fields first, then the
// effect level, which in turn ends with the scene-object level. Only the effect level can be
// varied by the caller; the fire's own values stay at those of FireValues.
std::vector<uint8_t> FireV3(const FxLevelValues& fx = {}) {
  DocumentWriter w;
  w.WriteLevel(u"KL_FireFX", 3);
  WriteFireOwnFields(w, {});
  WriteFireValues(w, {});
  WriteBrushFxLevel(w, 3, fx);
  return w.Take();
}

// Version 2 kept the covered area and the reserved integer in its own level, ahead of an
// effect level of version 1 or 2.
std::vector<uint8_t> FireV2(int32_t fxVersion) {
  // The quad counts up from 5, so its twelve floats are 5 to 16 and corner i starts at 5 + 3i. The
  // effect level must be version 1 or 2 here: from version 3 on the helper writes a covered area
  // of its own, and the record would hold two.
  DocumentWriter w;
  w.WriteLevel(u"KL_FireFX", 2);
  WriteQuad(w, 5);
  WriteFireOwnFields(w, {});
  w.WriteParamValue(-9);
  WriteFireValues(w, {});
  WriteBrushFxLevel(w, fxVersion);
  return w.Take();
}

// Version 1 has no fields between the fire's tag and the effect level. That level is at version 3,
// so the covered area comes from it, counting up from 1.
std::vector<uint8_t> FireV1() {
  DocumentWriter w;
  w.WriteLevel(u"KL_FireFX", 1);
  WriteBrushFxLevel(w, 3);
  return w.Take();
}

TEST(BrushRecords, FireAtEveryVersion) {
  bool whole = false;
  EXPECT_EQ(Rewritten<KL_FireFX>(FireV3()), FireV3());

  // Version 2: the area and the integer land in the effect level.
  for (int32_t fxVersion : {1, 2}) {
    // The area written from 5 puts corner 0 at (5, 6, 7) and corner 3 at (14, 15, 16), which
    // proves that the floats were moved to the effect level in order and none was dropped.
    auto fire = ReadTaggedAs<KL_FireFX>(FireV2(fxVersion), &whole);
    ASSERT_TRUE(fire) << fxVersion;
    EXPECT_TRUE(whole) << fxVersion;
    EXPECT_EQ(fire->covered.corners[0].Get(), (Vec3{5, 6, 7}));
    EXPECT_EQ(fire->covered.corners[3].Get(), (Vec3{14, 15, 16}));
    EXPECT_EQ(fire->reserved.Get(), -9);
    EXPECT_EQ(fire->first_color.Get(), 0x0000C0FFu);
    EXPECT_EQ(fire->pattern_image.Data(), (FileLinkData{u"flames.png", 11}));
    EXPECT_EQ(fire->noise_image.Data(), (FileLinkData{u"noise.png", 12}));
    // The stored 200 is a percentage, so the clone's derived value has to be 2.0.
    EXPECT_FLOAT_EQ(CloneOf(*fire)->pattern_stretch.Result(), 2.0f);
    // An effect level of version 1 holds no scale, so the object keeps 50; version 2 stores 60.
    EXPECT_EQ(fire->scale.Get(), fxVersion >= 2 ? 60u : 50u);
  }
  // The braces give scale 60, area from 5 and reserved integer -9: the values that version 2
  // spread over two levels, now all expected in the effect level. The effect level of version 2 is
  // used because it stores the scale of 60.
  EXPECT_EQ(Rewritten<KL_FireFX>(FireV2(2)), FireV3({60, 5, -9}));

  // Version 1: every own field at its default.
  auto fire = ReadTaggedAs<KL_FireFX>(FireV1(), &whole);
  ASSERT_TRUE(fire);
  EXPECT_TRUE(whole);
  EXPECT_EQ(fire->first_color.Get(), 0x0000FFFFu);  // yellow
  EXPECT_EQ(fire->second_color.Get(), 0x000000FFu); // red
  EXPECT_EQ(fire->pattern_image.Data(), (FileLinkData{u"common_res.dll", 93}));
  EXPECT_EQ(fire->noise_image.Data(), (FileLinkData{u"common_res.dll", 8}));
  EXPECT_EQ(fire->density.Get(), 100u);
  EXPECT_EQ(fire->brightness.Get(), 15u);
  EXPECT_EQ(fire->pattern_stretch.Get(), 100u);
  // The area counts up from 1, so corner 1 takes the fourth to sixth floats: 4, 5, 6.
  EXPECT_EQ(fire->covered.corners[1].Get(), (Vec3{4, 5, 6}));  // from the effect level
}

// These are the derived results of the defaults, not the stored numbers: density 100 gives 0,
// brightness 15 gives 0.3 and stretch 100 gives 1.
TEST(BrushRecords, FireDefaults) {
  KL_FireFX fire;
  EXPECT_EQ(fire.effect_link.Data(), (FileLinkData{u"common_res.dll", 92}));
  EXPECT_FLOAT_EQ(fire.speed.Factor(), 1.0f);
  EXPECT_FLOAT_EQ(fire.density.Result(), 0.0f);
  EXPECT_FLOAT_EQ(fire.brightness.Result(), 0.3f);
  EXPECT_FLOAT_EQ(fire.pattern_stretch.Result(), 1.0f);
  EXPECT_EQ(fire.GridCells(), 8u);
  EXPECT_FALSE(fire.UsesBackground());
}

// ---- underwater (read as a nested record: it has no reader of its own)

template <class T>
std::unique_ptr<T> ReadLevel(const std::vector<uint8_t>& bytes, bool* whole) {
  // Creates the object directly and calls its Read, with no lookup of the class by tag, so it also
  // works for a class the registry doesn't know. The registration is still needed for the classes
  // nested further down in the record.
  RegisterFxClasses();  // the time lines of the scene-object level
  ResourceBuffer buffer(bytes.data(), bytes.size());
  KL_IOF_R<ResourceBuffer> archive(&buffer);
  ReadContext ctx{&archive};
  auto object = std::make_unique<T>();
  // The level's version has to be taken from the archive before Read, which needs it to choose the
  // layout. A true result alone isn't enough for `whole`: the buffer must not have failed and no
  // byte may be left over.
  const bool ok = object->Read(ctx, ReadLevelVersion(ctx));
  *whole = ok && !buffer.Failed() && buffer.Remaining() == 0;
  // The object is returned even when reading failed, so a caller has to look at `whole` before
  // relying on its values.
  return object;
}

// Both versions get the same layout, so only the number in the level's header differs.
std::vector<uint8_t> UnderwaterRecord(int32_t version) {
  DocumentWriter w;
  w.WriteLevel(u"KL_UnderwaterFX", version);
  w.WriteUInt(80);
  w.WriteUInt(0);
  WriteBrushFxLevel(w, 3);
  return w.Take();
}

TEST(BrushRecords, UnderwaterReadsBothValuesAtAnyVersionAndHasNoReader) {
  for (int32_t version : {1, 2}) {
    bool whole = false;
    auto fx = ReadLevel<KL_UnderwaterFX>(UnderwaterRecord(version), &whole);
    EXPECT_TRUE(whole) << version;
    auto clone = CloneOf(*fx);
    // The stored 80 and 0 come out as 0.01 and 0.001, read from a clone so that copying the values
    // is covered too.
    EXPECT_FLOAT_EQ(clone->amplitude.Result(), 0.01f);
    EXPECT_FLOAT_EQ(clone->frequency.Result(), 0.001f);
    EXPECT_EQ(clone->covered.corners[0].Get(), (Vec3{1, 2, 3}));
  }
  bool whole = false;
  // The writer stores version 1, although the reader accepts 2 as well, so only the version 1
  // record can be compared byte for byte.
  EXPECT_EQ(Written(*ReadLevel<KL_UnderwaterFX>(UnderwaterRecord(1), &whole)), UnderwaterRecord(1));
  // Registered first, so that the null result below means this tag is absent and not that the
  // registry is still empty.
  RegisterFxClasses();
  EXPECT_EQ(MainClassRegistry().Find(u"KL_UnderwaterFX"), nullptr);

  KL_UnderwaterFX fresh;
  EXPECT_EQ(fresh.effect_link.Data(), (FileLinkData{u"common_res.dll", 88}));
  EXPECT_FLOAT_EQ(fresh.speed.Factor(), 25.0f);
  EXPECT_FLOAT_EQ(fresh.amplitude.Result(), 0.00625f);
  EXPECT_FLOAT_EQ(fresh.frequency.Result(), 0.101f);
}

// ---- pattern brush, its stored twin, background copy

void WritePatternLevel(DocumentWriter& w) {
  // Time mode 1 is passed in place of the helper's usual 2; it is also the mode of a fresh pattern
  // brush, checked further down.
  w.WriteLevel(u"KL_PatternBrush", 1);
  w.WriteWString(u"tiles.dll");
  w.WriteInt64(300);
  w.WriteInt(1);
  w.WriteInt(0);
  w.WriteUInt(30);
  w.WriteUInt(250);
  w.WriteUInt(10);
  w.WriteUInt(20);
  WriteBrushFxLevel(w, 3, {}, 1);
}

std::vector<uint8_t> PatternRecord(bool twin) {
  DocumentWriter w;
  // The twin adds just a header of its own around a complete pattern level; it stores no further
  // field.
  if (twin) w.WriteLevel(u"KL_PatternBrushC", 1);
  WritePatternLevel(w);
  return w.Take();
}

TEST(BrushRecords, PatternBrushAndItsTwin) {
  for (bool twin : {false, true}) {
    bool whole = false;
    EXPECT_EQ(Rewritten<KL_PatternBrush>(PatternRecord(twin)), PatternRecord(twin)) << twin;
    auto brush = ReadTaggedAs<KL_PatternBrush>(PatternRecord(twin), &whole);
    ASSERT_TRUE(brush);
    // The requested type is the base for both records, so the cast tells whether the tag produced
    // the twin or the plain brush.
    EXPECT_EQ(dynamic_cast<KL_PatternBrushC*>(brush.get()) != nullptr, twin);
    EXPECT_TRUE(brush->PatternFromModule());
    EXPECT_EQ(brush->mirror_vertical.Get(), 1);
    EXPECT_EQ(brush->rotation.Get(), 30u);
    // The clone of either is a plain pattern brush with the same values.
    std::unique_ptr<KL_FX_Constructor> clone(brush->Clone());
    // typeid is compared instead of using dynamic_cast, because a cast to KL_PatternBrush would
    // succeed for the twin as well. Through a reference to a polymorphic type, typeid gives the
    // type of the object itself.
    const KL_FX_Constructor& cloned = *clone;
    EXPECT_EQ(typeid(cloned), typeid(KL_PatternBrush));
    auto* plain = static_cast<KL_PatternBrush*>(clone.get());
    EXPECT_FLOAT_EQ(plain->pattern_scale.Result(), 2.5f);
    // The two offsets differ in sign: the stored 10 becomes -0.1 along x, while 20 becomes +0.2
    // along y.
    EXPECT_FLOAT_EQ(plain->offset_x.Result(), -0.1f);
    EXPECT_FLOAT_EQ(plain->offset_y.Result(), 0.2f);
    EXPECT_EQ(plain->timing.time_mode.Get(), 1);
    EXPECT_EQ(plain->mask_key, brush->mask_key);
  }
  KL_PatternBrush fresh;
  EXPECT_EQ(fresh.effect_link.Data(), (FileLinkData{u"common_res.dll", 78}));
  EXPECT_EQ(fresh.timing.time_mode.Get(), 1);
  EXPECT_FLOAT_EQ(fresh.speed.Factor(), 1.0f);
  EXPECT_FALSE(fresh.PatternFromModule());
}

std::vector<uint8_t> CopyRecord() {
  DocumentWriter w;
  w.WriteLevel(u"KL_BackgroundCopy", 1);
  // The six numbers all differ, so two swapped fields would show. The y flag comes before the x
  // flag in the record, hence 1 and then 0 for the checks on add_one_y and add_one_x.
  for (int32_t v : {1, 2, 3, 4, 100, 50}) w.WriteParamValue(v);
  w.WriteParamValue(1);
  w.WriteParamValue(0);
  WriteBrushFxLevel(w, 3);
  return w.Take();
}

TEST(BrushRecords, BackgroundCopy) {
  bool whole = false;
  EXPECT_EQ(Rewritten<KL_BackgroundCopy>(CopyRecord()), CopyRecord());
  auto copy = ReadTaggedAs<KL_BackgroundCopy>(CopyRecord(), &whole);
  ASSERT_TRUE(copy);
  auto clone = CloneOf(*copy);
  EXPECT_EQ(clone->area.extra1.Get(), 100);
  EXPECT_EQ(clone->area.extra2.Get(), 50);
  EXPECT_EQ(clone->area.bottom.Get(), 4);
  EXPECT_EQ(clone->add_one_y.Get(), 1);
  EXPECT_EQ(clone->add_one_x.Get(), 0);
  EXPECT_EQ(KL_BackgroundCopy().effect_link.Data(), (FileLinkData{u"common_res.dll", 75}));
}

// ---- waves and water

std::vector<uint8_t> WavesRecord() {
  DocumentWriter w;
  w.WriteLevel(u"KL_WavesFX", 1);
  w.WriteUInt(80);
  w.WriteUInt(40);
  w.WriteUInt(90);
  w.WriteParamValue(1);
  WriteBrushFxLevel(w, 3);
  return w.Take();
}

std::vector<uint8_t> WaterRecord() {
  DocumentWriter w;
  w.WriteLevel(u"KL_WaterFX", 1);
  // The fifth value is the angle; at 180 degrees the direction is (-1, 0), which the test reads
  // from the clone.
  for (uint32_t v : {30u, 40u, 50u, 60u, 180u, 25u, 20u}) w.WriteUInt(v);
  // The three colour bytes differ, so a mix-up of channels would show in the comparison.
  w.WriteInt(0x00204080);
  w.WriteWString(u"bumps.png");
  w.WriteInt64(19);
  WriteBrushFxLevel(w, 3);
  return w.Take();
}

TEST(BrushRecords, WavesAndWater) {
  EXPECT_EQ(Rewritten<KL_WavesFX>(WavesRecord()), WavesRecord());
  EXPECT_EQ(Rewritten<KL_WaterFX>(WaterRecord()), WaterRecord());

  // The clone's vectors come from the stored angles.
  auto waves = CloneOf(*ReadTaggedAs<KL_WavesFX>(WavesRecord()));
  // At 90 degrees the waves' direction is (0, -1), since y grows downwards in the picture. With
  // the reverse flag stored as 1, the normal points the opposite way, (0, 1).
  EXPECT_NEAR(waves->Direction().y, -1.0f, 1e-6f);
  EXPECT_NEAR(waves->Normal().y, 1.0f, 1e-6f);  // reversed normal at 90 degrees
  EXPECT_FLOAT_EQ(waves->amplitude.Result(), 0.02f);
  EXPECT_FLOAT_EQ(waves->frequency.Result(), 0.021f);
  auto water = CloneOf(*ReadTaggedAs<KL_WaterFX>(WaterRecord()));
  EXPECT_NEAR(water->Direction().x, -1.0f, 1e-6f);
  EXPECT_FLOAT_EQ(water->surface.Result(), 0.003f);
  EXPECT_FLOAT_EQ(water->first_wave.Result(), 0.031f);
  EXPECT_FLOAT_EQ(water->light_height.Result(), 2.0f);
  EXPECT_EQ(water->color.Get(), 0x00204080u);
  EXPECT_EQ(water->bump_image.Data(), (FileLinkData{u"bumps.png", 19}));

  KL_WavesFX freshWaves;
  EXPECT_EQ(freshWaves.effect_link.Data(), (FileLinkData{u"common_res.dll", 77}));
  EXPECT_FLOAT_EQ(freshWaves.speed.Factor(), 25.0f);
  KL_WaterFX freshWater;
  EXPECT_EQ(freshWater.effect_link.Data(), (FileLinkData{u"common_res.dll", 90}));
  EXPECT_EQ(freshWater.bump_image.Data(), (FileLinkData{u"common_res.dll", 89}));
  EXPECT_FLOAT_EQ(freshWater.speed.Factor(), 1.0f);
  EXPECT_FLOAT_EQ(freshWater.scale.Result(), 0.6f);
  EXPECT_EQ(freshWater.angle.Get(), 40u);
  EXPECT_EQ(freshWater.color.Get(), 0x00FFFFFFu);
}

// ---- lights

std::vector<uint8_t> LightRecord() {
  DocumentWriter w;
  w.WriteLevel(u"KL_LightFX", 1);
  w.WriteUInt(70);
  w.WriteParamValue(2);
  WriteBrushFxLevel(w, 3);
  return w.Take();
}

// Versions 1 and 2 share one layout. What differs is how the blend number and the effect link are
// understood, so the same bytes after the header can yield two different objects.
std::vector<uint8_t> LightIIRecord(int32_t version, int32_t blend, const FxLevelValues& fx = {}) {
  DocumentWriter w;
  w.WriteLevel(u"KL_LightFX_II", version);
  w.WriteUInt(80);
  w.WriteParamValue(1);
  w.WriteParamValue(blend);
  w.WriteInt(0x0000FFFF);
  WriteBrushFxLevel(w, 3, fx);
  return w.Take();
}

TEST(BrushRecords, Lights) {
  EXPECT_EQ(Rewritten<KL_LightFX>(LightRecord()), LightRecord());
  auto light = CloneOf(*ReadTaggedAs<KL_LightFX>(LightRecord()));
  EXPECT_FLOAT_EQ(light->intensity.Result(), 0.7f);
  EXPECT_EQ(light->Shape(), LightShape::kFlicker);
  KL_LightFX fresh;
  EXPECT_EQ(fresh.effect_link.Data(), (FileLinkData{u"common_res.dll", 76}));
  EXPECT_FLOAT_EQ(fresh.speed.Factor(), 40.0f);
  EXPECT_FLOAT_EQ(fresh.intensity.Result(), 0.4f);

  KL_LightFX_II freshII;
  // Unlike KL_LightFX above, a fresh object starts with an empty effect link and zero intensity.
  // The link to resource 190 comes from reading a version 1 record, not from the constructor.
  EXPECT_EQ(freshII.effect_link.Data(), FileLinkData{});
  EXPECT_FLOAT_EQ(freshII.speed.Factor(), 1.0f);
  EXPECT_FLOAT_EQ(freshII.intensity.Result(), 0.0f);
  EXPECT_EQ(freshII.color.Get(), 0u);
}

// `stored_blend` is the number in the record and `blend` the one expected after reading. They
// differ only for version 1 with 3, which becomes 4; in version 2 the number 3 stands for
// Linear_Dodge and is kept.
struct LightIICase {
  int32_t version;
  int32_t stored_blend;
  int32_t blend;
  const char* technique;
  FileLinkData effect;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LightIICase; otherwise a failing case would be printed as raw bytes.
void PrintTo(const LightIICase& c, std::ostream* os) {
  *os << "version " << c.version << ", stored blend " << c.stored_blend;
}

class LightIIVersions : public ::testing::TestWithParam<LightIICase> {};

TEST_P(LightIIVersions, OlderRecordsTakeEffect190AndTheirFourthBlendIsSum) {
  const auto& c = GetParam();
  bool whole = false;
  // The record always carries the link doc.fx with stamp 42. A version 1 record must drop it in
  // favour of resource 190, a version 2 record must keep it.
  auto light = ReadTaggedAs<KL_LightFX_II>(LightIIRecord(c.version, c.stored_blend), &whole);
  ASSERT_TRUE(light);
  EXPECT_TRUE(whole);
  EXPECT_EQ(light->blend_mode.Get(), c.blend);
  EXPECT_STREQ(light->Technique(), c.technique);
  EXPECT_EQ(light->effect_link.Data(), c.effect);
  // Written back as the current record of what it converted to.
  FxLevelValues fx;
  // The expected record is version 2 with the converted blend and link, so reading it again
  // converts nothing a second time: 3 became 4 once and stays 4.
  fx.effect = c.effect.path;
  fx.effect_stamp = c.effect.stamp;
  EXPECT_EQ(Written(*light), LightIIRecord(2, c.blend, fx));
}

INSTANTIATE_TEST_SUITE_P(Table, LightIIVersions,
                         ::testing::Values(LightIICase{1, 3, 4, "Blend_Sum", {u"common_res.dll", 190}},
                                           LightIICase{1, 1, 1, "Blend_Screen", {u"common_res.dll", 190}},
                                           LightIICase{2, 3, 3, "Linear_Dodge", {u"doc.fx", 42}},
                                           LightIICase{2, 0, 0, "Blend_Normal", {u"doc.fx", 42}}));

// ---- fields by name

TEST(BrushRecords, FieldsSetByNameKeepTheDerivedValues) {
  RegisterFxClasses();
  std::unique_ptr<KL_IOF_Item> item(MainClassRegistry().CreateDefault(u"KL_WavesFX"));
  auto* waves = dynamic_cast<KL_WavesFX*>(item.get());
  ASSERT_NE(waves, nullptr);
  EXPECT_TRUE(waves->SetField("angle", "90"));
  // No recomputation is called between setting a field and reading the vector, so SetField itself
  // has to refresh it. At 90 degrees the normal is (1, 0), at right angles to the direction;
  // setting the reverse flag turns it to (0, 1).
  EXPECT_NEAR(waves->Normal().x, 1.0f, 1e-6f);
  EXPECT_TRUE(waves->SetField("reverse_normal", "1"));
  EXPECT_NEAR(waves->Normal().y, 1.0f, 1e-6f);
  std::unique_ptr<KL_IOF_Item> waterItem(MainClassRegistry().CreateDefault(u"KL_WaterFX"));
  auto* water = dynamic_cast<KL_WaterFX*>(waterItem.get());
  ASSERT_NE(water, nullptr);
  EXPECT_TRUE(water->SetField("angle", "90"));
  // The water's y has the opposite sign to the waves': 90 degrees gives +1 here, where the waves'
  // direction has -1.
  EXPECT_NEAR(water->Direction().y, 1.0f, 1e-6f);
}

TEST(BrushRecords, TruncatedRecordsFailWithoutReadingPastThem) {
  for (const std::vector<uint8_t>& bytes : {FireV3(), FireV2(1), WaterRecord(), LightIIRecord(1, 3), PatternRecord(true)}) {
    // The cuts fall near the start, in the middle and one byte before the end; the last one shows
    // that even a single missing byte is noticed.
    for (size_t keep : {size_t{10}, bytes.size() / 2, bytes.size() - 1}) {
      std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(keep));
      // Starts as true so that the check passes only if the reader clears it. The common base
      // class is requested because the records belong to different brushes.
      bool whole = true;
      ReadTaggedAs<KL_FX_Constructor>(cut, &whole);
      EXPECT_FALSE(whole) << keep;
    }
  }
}

}  // namespace
}  // namespace zv::test
