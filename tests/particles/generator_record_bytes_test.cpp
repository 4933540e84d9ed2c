// The stored bytes of the generator levels, exactly: a current record read and written again
// gives the same bytes, and a record of every older version it reads is written back as the
// current record of the values it converts to.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "document/params_io.h"
#include "document/timeline.h"
#include "particles/core/air_brush.h"
#include "support/record_io.h"

namespace zv::test {
namespace {

// ---- generators

struct PointRecord {
  Vec3 at;
  // Held in channel order, not in stored order: CurrentPoints interleaves the first five values
  // with the last five when it writes them.
  float channels[kChannelCount];
};

const PointRecord kPoints[] = {
    {{1, 2, 3}, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 0.95f}},
    {{4, 5, 6}, {1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.6f, 1.7f, 1.8f, 1.9f, 1.95f}},
};

// Writes the level header, the fields that the given version stores and then the scene level that
// ends the record. Version 1 has nothing between header and scene level, and a caller must write
// no further level afterwards.
void GeneratorLevel(DocumentWriter& w, int32_t version) {
  w.WriteLevel(u"KL_ParticleGenerator", version);
  if (version >= 2) {
    // The count is in emitters, not floats: 2 announces the six floats below, the positions (30,
    // 40, 0) and (50, 60, 1).
    w.WriteInt(2);
    for (float x : {30.0f, 40.0f, 0.0f, 50.0f, 60.0f, 1.0f}) w.WriteFloat(x);
  }
  if (version >= 3) {
    for (uint32_t v : {5u, 12u, 3u, 9u}) w.WriteUInt(v);
    w.WriteParamValue(1);
  }
  SceneLevel(w);
}

// The current generator level with what versions 1 and 2 leave.
void OlderGeneratorAsCurrent(DocumentWriter& w, bool emitters) {
  w.WriteLevel(u"KL_ParticleGenerator", 3);
  // Version 1 stored no emitter list, so its conversion is an empty one: a count of 0 with no
  // floats after it. Version 2 had the list, and both positions carry over unchanged.
  w.WriteInt(emitters ? 2 : 0);
  if (emitters)
    for (float x : {30.0f, 40.0f, 0.0f, 50.0f, 60.0f, 1.0f}) w.WriteFloat(x);
  // An older level lacks these, so the values are what a reader must fill in: lifetime 20, rate
  // 30, spread 0 and speed 0, followed by emission off.
  for (uint32_t v : {20u, 30u, 0u, 0u}) w.WriteUInt(v);
  w.WriteParamValue(0);
  SceneLevel(w);
}

// Without a generator version (0) the caller writes the generator level.
void TexLevel(DocumentWriter& w, int32_t version, int32_t generatorVersion = 3) {
  w.WriteLevel(u"KL_TexParticleGenerator", version);
  w.WriteInt(2);
  w.WriteWString(u"star.png");
  w.WriteInt64(3);
  w.WriteWString(u"glow.png");
  w.WriteInt64(4);
  w.WriteWString(u"common_res.dll");
  w.WriteInt64(116);
  w.WriteInt(0x00C08040);
  w.WriteUInt(50);
  w.WriteInt(0x00FFFFFF);
  w.WriteUInt(20);
  w.WriteParamValue(2);
  // Later versions append to the older fields, so the textured fields of an older version are a
  // shorter prefix of the current ones.
  if (version >= 2) {
    w.WriteParamValue(6);
    w.WriteParamValue(8);
  }
  if (version >= 3) w.WriteInt(1);
  // The generator level has to come directly after the textured fields, since levels are stored
  // from the derived class down to its base. Passing 0 lets a test put another generator version
  // in this place.
  if (generatorVersion > 0) GeneratorLevel(w, generatorVersion);
}

// Points at the current version: the five stored pairs of every point.
void CurrentPoints(DocumentWriter& w, const PointRecord* points, size_t n) {
  w.WriteUInt(static_cast<uint32_t>(n));
  for (size_t i = 0; i < n; ++i) {
    w.WriteFloat(points[i].at.x);
    w.WriteFloat(points[i].at.y);
    w.WriteFloat(points[i].at.z);
    w.WriteUInt(kStoredChannelPairs);
    // Channel k is stored next to channel k + 5. The first point of kPoints thus gives 0.1, 0.6,
    // 0.2, 0.7, 0.3, 0.8, 0.4, 0.9, 0.5, 0.95, with the pair count 5 in front of them.
    for (uint32_t k = 0; k < kStoredChannelPairs; ++k) {
      w.WriteFloat(points[i].channels[k]);
      w.WriteFloat(points[i].channels[k + kStoredChannelPairs]);
    }
  }
}

void AirBrushLevel(DocumentWriter& w) {
  w.WriteLevel(u"KL_AirBrush", 3);
  w.WriteUInt(16);
  CurrentPoints(w, kPoints, std::size(kPoints));
  TexLevel(w, 3);
}

std::vector<uint8_t> BlingRecord(int32_t version) {
  DocumentWriter w;
  w.WriteLevel(u"KL_Bling", version);
  for (uint32_t v : {40u, 35u, 15u}) w.WriteUInt(v);
  // Version 2 inserts two values between the three older ones and the air-brush level. A reader
  // that ignored the version would take the next level's header for them.
  if (version >= 2) {
    w.WriteUInt(25);
    w.WriteUInt(30);
  }
  AirBrushLevel(w);
  return w.Take();
}

std::vector<uint8_t> CustomRecord() {
  DocumentWriter w;
  w.WriteLevel(u"KL_CustomAirBrush", 1);
  w.WriteWString(u"sprite.png");
  w.WriteInt64(11);
  w.WriteUInt(45);
  AirBrushLevel(w);
  return w.Take();
}

std::vector<uint8_t> TwinklingRecord() {
  DocumentWriter w;
  w.WriteLevel(u"KL_TwinklingStars", 1);
  w.WriteUInt(40);
  AirBrushLevel(w);
  return w.Take();
}

// Each record is built twice by the same function, as input and as expectation, so equality means
// that reading lost nothing and writing added nothing. This holds only while the helpers use the
// current version of each level.
TEST(RecordBytes, CurrentGeneratorRecordsAreWrittenBackByteForByte) {
  EXPECT_EQ(Rewritten<KL_Bling>(BlingRecord(2)), BlingRecord(2));
  EXPECT_EQ(Rewritten<KL_CustomAirBrush>(CustomRecord()), CustomRecord());
  EXPECT_EQ(Rewritten<KL_TwinklingStars>(TwinklingRecord()), TwinklingRecord());
}

TEST(RecordBytes, OlderBlingHasNoSpinAndNoMinimum) {
  DocumentWriter w;
  w.WriteLevel(u"KL_Bling", 2);
  for (uint32_t v : {40u, 35u, 15u, 0u, 0u}) w.WriteUInt(v);
  AirBrushLevel(w);
  EXPECT_EQ(Rewritten<KL_Bling>(BlingRecord(1)), w.Take());
}

// Twinkling stars over an older air-brush, textured or generator level.
std::vector<uint8_t> StarsOver(const std::function<void(DocumentWriter&)>& airBrush) {
  DocumentWriter w;
  w.WriteLevel(u"KL_TwinklingStars", 1);
  w.WriteUInt(40);
  // The callback continues in the same writer and must write each remaining level down to the
  // scene level, because the record is taken as soon as it returns.
  airBrush(w);
  return w.Take();
}

TEST(RecordBytes, OlderAirBrushPointsAreWrittenWithTheirFivePairs) {
  // Version 1: positions only, the channels keep a new particle's values.
  const PointRecord fresh[] = {{{1, 2, 3}, {0, 1, 1, 0, 0, 1, 1, 1, 1, 1}}};
  const auto v1 = StarsOver([](DocumentWriter& w) {
    w.WriteLevel(u"KL_AirBrush", 1);
    w.WriteUInt(16);
    w.WriteInt(1);
    for (float x : {1.0f, 2.0f, 3.0f}) w.WriteFloat(x);
    TexLevel(w, 3);
  });
  const auto v1Now = StarsOver([&](DocumentWriter& w) {
    w.WriteLevel(u"KL_AirBrush", 3);
    w.WriteUInt(16);
    CurrentPoints(w, fresh, 1);
    TexLevel(w, 3);
  });
  EXPECT_EQ(Rewritten<KL_TwinklingStars>(v1), v1Now);

  // Version 2: single values into the first channels, channel 9 cleared.
  const PointRecord singles[] = {{{1, 2, 3}, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 1, 1, 1, 0}}};
  const auto v2 = StarsOver([](DocumentWriter& w) {
    w.WriteLevel(u"KL_AirBrush", 2);
    w.WriteUInt(16);
    w.WriteUInt(1);
    for (float x : {1.0f, 2.0f, 3.0f}) w.WriteFloat(x);
    // At version 2 the count is in single values, while at version 3 it is in pairs. The six
    // values fill channels 0 to 5, and the current record then stores them as (0.1, 0.6), (0.2,
    // 1), (0.3, 1), (0.4, 1), (0.5, 0).
    w.WriteUInt(6);
    for (float x : {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}) w.WriteFloat(x);
    TexLevel(w, 3);
  });
  const auto v2Now = StarsOver([&](DocumentWriter& w) {
    w.WriteLevel(u"KL_AirBrush", 3);
    w.WriteUInt(16);
    CurrentPoints(w, singles, 1);
    TexLevel(w, 3);
  });
  EXPECT_EQ(Rewritten<KL_TwinklingStars>(v2), v2Now);
}

TEST(RecordBytes, OlderTexturedAndGeneratorLevelsAreWrittenAsTheCurrentOnes) {
  auto texAt = [](int32_t version) {
    return StarsOver([=](DocumentWriter& w) {
      w.WriteLevel(u"KL_AirBrush", 3);
      w.WriteUInt(16);
      CurrentPoints(w, kPoints, std::size(kPoints));
      TexLevel(w, version);
    });
  };
  // Version 1 leaves both spare integers and the texture source 0, version 2 the source.
  auto texNow = [](int32_t int2, int32_t int3, int32_t source) {
    // Spelled out in place of a TexLevel call, because TexLevel fixes these three values at 6, 8
    // and 1 while a conversion has to yield others.
    return StarsOver([=](DocumentWriter& w) {
      w.WriteLevel(u"KL_AirBrush", 3);
      w.WriteUInt(16);
      CurrentPoints(w, kPoints, std::size(kPoints));
      w.WriteLevel(u"KL_TexParticleGenerator", 3);
      w.WriteInt(2);
      w.WriteWString(u"star.png");
      w.WriteInt64(3);
      w.WriteWString(u"glow.png");
      w.WriteInt64(4);
      w.WriteWString(u"common_res.dll");
      w.WriteInt64(116);
      w.WriteInt(0x00C08040);
      w.WriteUInt(50);
      w.WriteInt(0x00FFFFFF);
      w.WriteUInt(20);
      w.WriteParamValue(2);
      w.WriteParamValue(int2);
      w.WriteParamValue(int3);
      w.WriteInt(source);
      GeneratorLevel(w, 3);
    });
  };
  EXPECT_EQ(Rewritten<KL_TwinklingStars>(texAt(1)), texNow(0, 0, 0));
  EXPECT_EQ(Rewritten<KL_TwinklingStars>(texAt(2)), texNow(6, 8, 0));

  for (int32_t version : {1, 2}) {
    const auto older = StarsOver([=](DocumentWriter& w) {
      w.WriteLevel(u"KL_AirBrush", 3);
      w.WriteUInt(16);
      CurrentPoints(w, kPoints, std::size(kPoints));
      // Version 0 keeps TexLevel from adding a current generator level, so the older one written
      // next is the only one in the record.
      TexLevel(w, 3, 0);
      GeneratorLevel(w, version);
    });
    const auto now = StarsOver([=](DocumentWriter& w) {
      w.WriteLevel(u"KL_AirBrush", 3);
      w.WriteUInt(16);
      CurrentPoints(w, kPoints, std::size(kPoints));
      TexLevel(w, 3, 0);
      OlderGeneratorAsCurrent(w, version >= 2);
    });
    EXPECT_EQ(Rewritten<KL_TwinklingStars>(older), now) << version;
  }
}

// ---- the scene-object level under a family level

std::vector<uint8_t> TwinklingOverScene(const std::function<void(DocumentWriter&)>& scene) {
  DocumentWriter w;
  w.WriteLevel(u"KL_TwinklingStars", 1);
  w.WriteUInt(40);
  w.WriteLevel(u"KL_AirBrush", 3);
  w.WriteUInt(16);
  CurrentPoints(w, kPoints, 0);
  TexLevel(w, 3, 0);
  w.WriteLevel(u"KL_ParticleGenerator", 3);
  w.WriteInt(0);
  for (uint32_t v : {5u, 12u, 3u, 9u}) w.WriteUInt(v);
  w.WriteParamValue(1);
  scene(w);
  return w.Take();
}

TEST(RecordBytes, OlderSceneLevelsAreWrittenAsTheCurrentOne) {
  // Version 1: the name only; a continuous time line, the default depth, no GUID.
  const auto v1 = TwinklingOverScene([](DocumentWriter& w) {
    w.WriteLevel(u"KL_ABObj_Constructor", 1);
    w.WriteWString(u"Scene");
  });
  const auto v1Now = TwinklingOverScene([](DocumentWriter& w) { SceneLevel(w, MRV_SmartTiming{}, Guid{}, 100); });
  EXPECT_EQ(Rewritten<KL_TwinklingStars>(v1), v1Now);

  // Versions 2 and 3: the legacy timing record becomes the timing block's random line.
  KL_TimeLineControl legacy;
  legacy.kind.Assign(kRandom);
  legacy.time_mode.Assign(2);
  legacy.hidden.min.Assign(200);
  legacy.hidden.max.Assign(400);
  legacy.shown.min.Assign(150);
  AssignNotified(legacy.fade_in, 25);
  AssignNotified(legacy.fade_out, 75);
  MRV_SmartTiming converted;
  converted.Assign(kRandom);
  auto* random = new MRV_RandomTimeLine();
  random->hidden.min.Assign(200);
  random->hidden.max.Assign(400);
  random->shown.min.Assign(150);
  AssignNotified(random->fade_in, 25);
  AssignNotified(random->fade_out, 75);
  // The block takes the random line through the KL_SafePtr; the test itself never deletes the raw
  // pointer.
  converted.SetTiming(KL_SafePtr<MRV_Timing>(random));
  converted.time_mode.Assign(2);
  for (int32_t version : {2, 3}) {
    const auto older = TwinklingOverScene([&](DocumentWriter& w) {
      WriteContext ctx = w.Context();
      w.WriteLevel(u"KL_ABObj_Constructor", version);
      w.WriteWString(u"Scene");
      // Depth joins the level at version 3, which also holds version 2 of the timing record.
      // Version 2 has no depth, so it must come back as the default 100, and version 3 as the
      // stored 80.
      if (version == 3) w.WriteUInt(80);
      legacy.WriteAt(ctx, version == 3 ? 2 : 1);
    });
    const auto now = TwinklingOverScene([&](DocumentWriter& w) {
      SceneLevel(w, converted, Guid{}, version == 3 ? 80 : 100);
    });
    EXPECT_EQ(Rewritten<KL_TwinklingStars>(older), now) << version;
  }
}

// ---- fields by name

TEST(RecordFields, EveryGeneratorClassNamesItsFieldsOnceAndTakesItsOwnTextBack) {
  RegisterFxClasses();
  for (const char16_t* tag : {u"KL_Bling", u"KL_CustomAirBrush", u"KL_TwinklingStars"}) {
    std::unique_ptr<KL_IOF_Item> blank(MainClassRegistry().CreateDefault(tag));
    ASSERT_NE(blank, nullptr);
    std::vector<FieldInfo> fields;
    blank->ListFields(&fields);
    std::set<std::string_view> names;
    for (const FieldInfo& f : fields) {
      EXPECT_TRUE(names.insert(f.name).second) << f.name << " twice in its chain";
      // A field without text still counts for the duplicate check above, but has no text to set or
      // compare.
      if (!f.text) continue;
      const std::optional<std::string> text = blank->FieldText(f.name);
      ASSERT_TRUE(text) << f.name;
      EXPECT_TRUE(blank->SetField(f.name, *text)) << f.name << " refused " << *text;
      EXPECT_EQ(blank->FieldText(f.name), text) << f.name;
    }
    const std::vector<uint8_t> before = Written(*blank);
    for (const FieldInfo& f : fields)
      if (f.text) blank->SetField(f.name, *blank->FieldText(f.name));
    // Comparing whole records, not texts, also catches a setter that disturbs some other field,
    // including one that has no text.
    EXPECT_EQ(Written(*blank), before) << "setting every field to its own text changed the record";
  }
}

}  // namespace
}  // namespace zv::test
