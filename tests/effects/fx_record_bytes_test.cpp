// The stored bytes of the shader-effect levels, exactly: a current record read and written again
// gives the same bytes, and a record of every older version it reads is written back as the
// current record of the values it converts to.
#include <gtest/gtest.h>

#include <set>

#include "effects/core/fx_constructor.h"
#include "effects/core/move_waterfall.h"
#include "support/record_io.h"

namespace zv::test {
namespace {

const Guid kMaskGuid{0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};

// ---- shader effects

struct FxValues {
  uint32_t scale = 60;
  bool covered = true;  // the covered area's twelve floats count up from 1; else all 0
  int32_t reserved = -4;
};

void FxLevel(DocumentWriter& w, int32_t version, const FxValues& v = {}) {
  w.WriteLevel(u"KL_FX_Constructor", version);
  w.WriteUInt(30);        // speed
  w.WriteParamValue(1);   // background mode
  w.WriteGuid(kMaskGuid);
  w.WriteWString(u"mask");
  w.WriteBool(false);
  w.WriteWString(u"doc.fx");
  w.WriteInt64(42);
  if (version >= 2) w.WriteUInt(v.scale);
  if (version >= 3) {
    for (int i = 0; i < 12; ++i) w.WriteFloat(v.covered ? 1.0f + static_cast<float>(i) : 0.0f);
    w.WriteParamValue(v.reserved);
  }
  SceneLevel(w);
}

void DirectionLevel(DocumentWriter& w, int32_t fxVersion = 3, const FxValues& fx = {}, uint32_t amount = 70) {
  w.WriteLevel(u"KL_DirectionBased", 1);
  w.WriteUInt(amount);
  w.WriteUInt(135);  // angle
  FxLevel(w, fxVersion, fx);
}

std::vector<uint8_t> MoveRecord(int32_t version, int32_t mode, uint32_t back, int32_t fxVersion = 3,
                                const FxValues& fx = {}) {
  DocumentWriter w;
  w.WriteLevel(u"KL_MoveFX", version);
  w.WriteParamValue(mode);
  if (version >= 2) w.WriteUInt(back);
  DirectionLevel(w, fxVersion, fx);
  return w.Take();
}

std::vector<uint8_t> WaterfallRecord(int32_t fxVersion = 3, const FxValues& fx = {}) {
  DocumentWriter w;
  w.WriteLevel(u"KL_WaterfallFX", 1);
  for (uint32_t v : {25u, 3u, 120u, 4u, 300u}) w.WriteUInt(v);
  w.WriteWString(u"noise.png");
  w.WriteInt64(77);
  w.WriteInt(0x00102030);
  w.WriteParamValue(1);
  DirectionLevel(w, fxVersion, fx);
  return w.Take();
}

TEST(RecordBytes, CurrentEffectRecordsAreWrittenBackByteForByte) {
  EXPECT_EQ(Rewritten<KL_MoveFX>(MoveRecord(3, 2, 11)), MoveRecord(3, 2, 11));
  EXPECT_EQ(Rewritten<KL_WaterfallFX>(WaterfallRecord()), WaterfallRecord());
}

TEST(RecordBytes, OlderEffectLevelsAreWrittenAsTheCurrentOnes) {
  const FxValues defaults{50, false, 0};  // what versions 1 and 2 leave
  EXPECT_EQ(Rewritten<KL_WaterfallFX>(WaterfallRecord(1)), WaterfallRecord(3, defaults));
  EXPECT_EQ(Rewritten<KL_WaterfallFX>(WaterfallRecord(2)), WaterfallRecord(3, {60, false, 0}));
  // Move: version 1 takes the amount for the way back, versions 1 and 2 move the modes up.
  EXPECT_EQ(Rewritten<KL_MoveFX>(MoveRecord(1, 1, 0)), MoveRecord(3, 4, 70));
  EXPECT_EQ(Rewritten<KL_MoveFX>(MoveRecord(2, 0, 11)), MoveRecord(3, 3, 11));
}

// ---- fields by name

TEST(RecordFields, EveryEffectClassNamesItsFieldsOnceAndTakesItsOwnTextBack) {
  RegisterFxClasses();
  // Every registered shader brush, so that a new class is checked without an edit here.
  int brushes = 0;
  for (const std::u16string& tag : MainClassRegistry().Tags()) {
    std::unique_ptr<KL_IOF_Item> blank(MainClassRegistry().CreateDefault(tag));
    ASSERT_NE(blank, nullptr);
    if (!dynamic_cast<KL_FX_Constructor*>(blank.get())) continue;
    ++brushes;
    SCOPED_TRACE(std::string(tag.begin(), tag.end()));
    std::vector<FieldInfo> fields;
    blank->ListFields(&fields);
    std::set<std::string_view> names;
    for (const FieldInfo& f : fields) {
      EXPECT_TRUE(names.insert(f.name).second) << f.name << " twice in its chain";
      if (!f.text) continue;
      const std::optional<std::string> text = blank->FieldText(f.name);
      ASSERT_TRUE(text) << f.name;
      EXPECT_TRUE(blank->SetField(f.name, *text)) << f.name << " refused " << *text;
      EXPECT_EQ(blank->FieldText(f.name), text) << f.name;
    }
    const std::vector<uint8_t> before = Written(*blank);
    for (const FieldInfo& f : fields)
      if (f.text) blank->SetField(f.name, *blank->FieldText(f.name));
    EXPECT_EQ(Written(*blank), before) << "setting every field to its own text changed the record";
  }
  EXPECT_GE(brushes, 21) << "the move, the waterfall, the brushes of fire to coloured light, and expand to cloud";
}

TEST(RecordFields, TheComposerSetsAWaterfallByName) {
  RegisterFxClasses();
  std::unique_ptr<KL_IOF_Item> blank(MainClassRegistry().CreateDefault(u"KL_WaterfallFX"));
  auto* fx = dynamic_cast<KL_WaterfallFX*>(blank.get());
  ASSERT_NE(fx, nullptr);
  EXPECT_TRUE(fx->SetField("angle", "270"));
  EXPECT_NEAR(fx->Direction().y, 1.0f, 1e-6f);  // the direction follows, as an editor sees it
  EXPECT_TRUE(fx->SetField("opacity", "45"));
  EXPECT_FLOAT_EQ(fx->opacity.Result(), 0.55f);
  EXPECT_TRUE(fx->SetField("noise_image", "stream_noise.png|4"));
  EXPECT_EQ(fx->noise_image.Data(), (FileLinkData{u"stream_noise.png", 4}));
  EXPECT_TRUE(fx->SetField("base_color", "0xFFF0E6"));
  EXPECT_EQ(fx->base_color.Get(), 0x00FFF0E6u);
  EXPECT_TRUE(fx->SetField("speed", "50"));  // the effect level
  EXPECT_TRUE(fx->SetField("name", "Stream brush"));  // the scene-object level
  EXPECT_EQ(fx->name, u"Stream brush");
}

}  // namespace
}  // namespace zv::test
