// The persistence vocabulary: a level's field list read, written and set by name, its
// version guards, its read rules (stored as read, or notified when the value differs), the
// conversion hook and the chaining to the base level.
#include <gtest/gtest.h>

#include "document/abobj_constructor.h"
#include "document/class_registry.h"
#include "document/class_table.h"
#include "document/document_writer.h"
#include "document/resource_buffer.h"
#include "document/stored_level.h"

namespace zv {
namespace {

// Counts the notifications its parameter receives.
class Counter final : public MediaControl {
 public:
  // Ignores which parameter called, so a counter attached to several would give their sum.
  void OnParamChanged(MediaControl*) override { ++calls; }
  int calls = 0;
};

// A plain struct inside the level, whose members are reached through two member pointers, first to
// the struct and then to its member.
struct Inner {
  uint32_t a = 0;
  float b = 0;
};

class Level final : public StoredLevel<Level, KL_ABObj_Constructor> {
 public:
  static constexpr char16_t kTag[] = u"ZV_TestLevel";
  static constexpr int32_t kVersion = 3;
  // The order of this list is the order in the stream, and the guards decide which entries a
  // version holds. Version 1 stores old_value but not mode, inner_b or points. Version 2 adds mode
  // and has the dropped value in place of old_value. Version 3 adds inner_b and points and has
  // neither old_value nor the dropped value.
  static constexpr auto StoredFields() {
    using C = Level;
    return Fields(Stored("count", &C::count), Stored("scaled", &C::scaled).Notified(),
                  Stored("colour", &C::colour), Stored("mode", &C::mode).Since(2),
                  Stored("label", &C::label), Stored("link", &C::link), Stored("inner_a", &C::inner, &Inner::a),
                  Stored("inner_b", &C::inner, &Inner::b).Since(3), Stored("area", &C::area),
                  Stored("old_value", &C::old_value).Until(1), Ignored<UInt32Form>("dropped").Only(2, 2),
                  Custom("points", &C::ReadPoints, &C::WritePoints).Since(3))
        .ThenConvert(&C::ConvertOlder);
  }

  MRV_RenderObj* CreateRuntimeObject() override { return nullptr; }

  MediaParamT<uint32_t> count{7};
  // The stored number is multiplied by the factor: 10 gives 5.0, and the 40 in the test record
  // gives 20.0.
  UINTSclaleTo<float> scaled{10, 0.5f};
  SmartCOLORREF colour{0x00112233};
  // Differs from the -9 in the test records, so a skipped field can be told from one that was
  // read.
  MediaParamT<int32_t> mode{-1};
  std::u16string label = u"none";
  KL_HLSLEffectFile link;
  Inner inner;
  MediaQuad area;
  uint32_t old_value = 0;
  std::vector<int32_t> points;
  std::vector<int32_t> converted_at;

 private:
  void ReadPoints(ReadContext& ctx, int32_t) {
    // Each element takes 4 bytes, the first argument after the context. Values are appended, so
    // reading twice into one level would keep the earlier points.
    ReadList(ctx, 4, [&] { points.push_back(ctx.Int()); });
  }
  void WritePoints(WriteContext& ctx) const {
    // The count goes first, as ReadList expects it.
    ctx.archive->WriteInt(static_cast<int32_t>(points.size()));
    for (int32_t p : points) ctx.archive->WriteInt(p);
  }
  // Called after reading for the current version as well, so it has to check the version itself.
  // For version 1 an old_value of 3 replaces the count of 5 by 30.
  void ConvertOlder(ReadContext&, int32_t version) {
    converted_at.push_back(version);
    if (version < 2) count.Assign(old_value * 10);
  }
};

// The base level as its own writer stores it.
std::vector<uint8_t> SceneLevelBytes() {
  struct Plain final : KL_ABObj_Constructor {
    MRV_RenderObj* CreateRuntimeObject() override { return nullptr; }
  } plain;
  plain.name = u"Base";
  DocumentWriter w;
  WriteContext ctx = w.Context();
  // The qualified call bypasses any override and writes the base level alone, without a derived
  // level's header in front.
  plain.KL_ABObj_Constructor::WriteLevel(ctx);
  return w.Take();
}

// Builds the bytes by hand instead of through the field list, so the tests compare that list with
// an independent layout. A change to StoredFields has to be repeated here under the same version
// conditions.
std::vector<uint8_t> Record(int32_t version) {
  DocumentWriter w;
  w.WriteLevel(u"ZV_TestLevel", version);
  w.WriteUInt(5);           // count
  w.WriteUInt(40);          // scaled
  w.WriteInt(0x00445566);   // colour
  if (version >= 2) w.WriteParamValue(-9);
  w.WriteWString(u"hello");
  w.WriteWString(u"fx.fxo");
  // Second half of the link: the stamp that follows the file name.
  w.WriteInt64(12);
  w.WriteUInt(8);           // inner a
  if (version >= 3) w.WriteFloat(2.5f);
  // Four corners of three floats each, so corner 3 receives 9, 10 and 11.
  for (int i = 0; i < 12; ++i) w.WriteFloat(float(i));
  if (version <= 1) w.WriteUInt(3);  // old value
  // The reader has to consume this value although it stores it nowhere, or the base level's header
  // would be read four bytes too early.
  if (version == 2) w.WriteUInt(0xDEAD);
  if (version >= 3) {
    w.WriteInt(2);
    w.WriteInt(11);
    w.WriteInt(22);
  }
  const std::vector<uint8_t> base = SceneLevelBytes();
  w.WriteBytes(base);
  return w.Take();
}

// Reads one complete record, header included, and reports the number of unread bytes in left. A
// result of 0 shows that no field was missed and none was read too many.
std::unique_ptr<Level> ReadLevel(const std::vector<uint8_t>& bytes, size_t* left, Counter* scaledCalls = nullptr) {
  RegisterDocumentClasses();  // the time lines of the base level
  ResourceBuffer buffer(bytes.data(), bytes.size());
  ResourceArchive archive(&buffer);
  ReadContext ctx{&archive};
  auto level = std::make_unique<Level>();
  // Attached before the read, so that notifications sent during it are counted.
  if (scaledCalls) scaledCalls->AppendTo(level->scaled);
  level->Read(ctx, ReadLevelVersion(ctx));
  EXPECT_FALSE(archive.Failed());
  *left = buffer.Remaining();
  return level;
}

// Goes through the virtual Write, so the result starts with the most derived level's header and
// can be compared with a whole record.
std::vector<uint8_t> Written(const KL_IOF_Item& item) {
  DocumentWriter w;
  WriteContext ctx = w.Context();
  item.Write(ctx);
  return w.Take();
}

TEST(StoredFields, TheCurrentVersionReadsAndWritesTheSameBytes) {
  // Starts at 1, so the 0 expected below must have been set by ReadLevel.
  size_t left = 1;
  auto level = ReadLevel(Record(3), &left);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(level->count.Get(), 5u);
  EXPECT_FLOAT_EQ(level->scaled.Result(), 20.0f);
  EXPECT_EQ(level->colour.Get(), 0x00445566u);
  EXPECT_EQ(level->mode.Get(), -9);
  EXPECT_EQ(level->label, u"hello");
  EXPECT_EQ(level->link.Data(), (FileLinkData{u"fx.fxo", 12}));
  EXPECT_EQ(level->inner.a, 8u);
  EXPECT_FLOAT_EQ(level->inner.b, 2.5f);
  EXPECT_EQ(level->area.corners[3].Get(), (Vec3{9, 10, 11}));
  EXPECT_EQ(level->points, (std::vector<int32_t>{11, 22}));
  EXPECT_EQ(level->name, u"Base");  // the base level follows
  EXPECT_EQ(level->converted_at, (std::vector<int32_t>{3}));
  // Closes the circle: the level read from the hand-made bytes writes the same bytes again.
  EXPECT_EQ(Written(*level), Record(3));
}

// Each record ends with the base level, so the name "Base" and the absence of leftover bytes also
// show that the guarded fields before it took the right number of bytes.
TEST(StoredFields, VersionGuardsReadOnlyWhatEachVersionHolds) {
  size_t left = 1;
  auto v1 = ReadLevel(Record(1), &left);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(v1->mode.Get(), -1);        // since 2: the default stays
  EXPECT_FLOAT_EQ(v1->inner.b, 0.0f);   // since 3
  EXPECT_TRUE(v1->points.empty());
  EXPECT_EQ(v1->old_value, 3u);         // until 1
  EXPECT_EQ(v1->count.Get(), 30u);      // converted after the read
  EXPECT_EQ(v1->name, u"Base");

  auto v2 = ReadLevel(Record(2), &left);
  EXPECT_EQ(left, 0u);                  // the dropped value was read past
  EXPECT_EQ(v2->mode.Get(), -9);
  EXPECT_EQ(v2->old_value, 0u);
  EXPECT_EQ(v2->converted_at, (std::vector<int32_t>{2}));

  // A newer version than the class knows reads as the current one.
  std::vector<uint8_t> newer = Record(3);
  // The tag is stored as a four-byte length and two bytes per character. "ZV_TestLevel" has 12
  // characters, so the version starts at byte 4 + 24 = 28, and changing that byte turns 3 into 9.
  newer[4 + 2 * std::u16string_view(Level::kTag).size()] = 9;  // the version's low byte, after the tag
  auto v9 = ReadLevel(newer, &left);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(v9->points, (std::vector<int32_t>{11, 22}));
}

// A level that stores its base level before its own fields.
class BaseFirstLevel final : public StoredLevel<BaseFirstLevel, KL_ABObj_Constructor> {
 public:
  static constexpr char16_t kTag[] = u"ZV_TestBaseFirst";
  static constexpr int32_t kVersion = 2;
  static constexpr auto StoredFields() {
    using C = BaseFirstLevel;
    // The base level's place is a property of the whole list, so it holds for reading and writing
    // alike.
    return Fields(Stored("first", &C::first), Stored("second", &C::second).Since(2))
        .BaseLevelFirst()
        .ThenConvert(&C::Convert);
  }
  MRV_RenderObj* CreateRuntimeObject() override { return nullptr; }

  MediaParamT<uint32_t> first{1};
  // Stays at -1 when a version 1 record is read, which tells a skipped field from a stored one.
  float second = -1;
  std::u16string name_at_convert;

 private:
  // Keeps the name as it is at this moment; it would be empty if the hook ran before the base
  // level was read.
  void Convert(ReadContext&, int32_t) { name_at_convert = name; }
};

TEST(StoredFields, ABaseLevelStoredFirstIsReadAndWrittenBeforeTheFields) {
  RegisterDocumentClasses();
  for (int32_t version : {1, 2}) {
    DocumentWriter w;
    w.WriteLevel(u"ZV_TestBaseFirst", version);
    // The base level, with its own header, sits between this level's header and its fields.
    w.WriteBytes(SceneLevelBytes());
    w.WriteUInt(17);
    if (version >= 2) w.WriteFloat(0.5f);
    const std::vector<uint8_t> bytes = w.Take();

    ResourceBuffer buffer(bytes.data(), bytes.size());
    ResourceArchive archive(&buffer);
    ReadContext ctx{&archive};
    BaseFirstLevel level;
    ASSERT_TRUE(level.Read(ctx, ReadLevelVersion(ctx)));
    EXPECT_EQ(buffer.Remaining(), 0u) << version;
    EXPECT_EQ(level.name, u"Base");
    EXPECT_EQ(level.name_at_convert, u"Base");  // the conversion runs after both
    EXPECT_EQ(level.first.Get(), 17u);
    EXPECT_EQ(level.second, version >= 2 ? 0.5f : -1.0f);
    // Writing uses the current version, so only the version 2 record can come back byte for byte.
    // A version 1 record would gain the second field and a new version number.
    if (version == 2) {
      EXPECT_EQ(Written(level), bytes);
    }
  }
}

TEST(StoredFields, ANotifiedFieldTellsItsControlsOnlyWhenTheValueDiffers) {
  Counter calls;
  size_t left = 0;
  // The returned level is dropped at once; only the counter is of interest.
  ReadLevel(Record(3), &left, &calls);  // 10 -> 40
  EXPECT_EQ(calls.calls, 1);

  const std::vector<uint8_t> record = Record(3);
  Counter same;
  RegisterDocumentClasses();
  auto level = std::make_unique<Level>();
  // Assigned before the counter is attached, so the setup cannot add to the count.
  level->scaled.Assign(40);
  same.AppendTo(level->scaled);
  ResourceBuffer buffer(record.data(), record.size());
  ResourceArchive archive(&buffer);
  ReadContext ctx{&archive};
  level->Read(ctx, ReadLevelVersion(ctx));
  EXPECT_EQ(same.calls, 0);  // read as 40, already 40

  // A stored field tells nobody.
  Counter stored;
  auto quiet = std::make_unique<Level>();
  stored.AppendTo(quiet->count);
  ResourceBuffer again(record.data(), record.size());
  ResourceArchive archive2(&again);
  ReadContext ctx2{&archive2};
  quiet->Read(ctx2, ReadLevelVersion(ctx2));
  // The value did change, from 7 to 5, so the missing notification comes from the read rule and
  // not from an equal value.
  EXPECT_EQ(quiet->count.Get(), 5u);
  EXPECT_EQ(stored.calls, 0);
}

// SetField tries the level's own fields and those of its base, converting the text by the type of
// the field. It returns false and leaves the value alone when the text does not fit.
TEST(StoredFields, FieldsAreSetAndReadByNameOverTheWholeChain) {
  Level level;
  EXPECT_TRUE(level.SetField("count", "12"));
  EXPECT_EQ(level.count.Get(), 12u);
  // Hexadecimal text sets the stored number, not the scaled one: 16 times 0.5 gives 8.
  EXPECT_TRUE(level.SetField("scaled", "0x10"));
  EXPECT_FLOAT_EQ(level.scaled.Result(), 8.0f);
  EXPECT_TRUE(level.SetField("colour", "0x00FFF0E6"));
  // Leading zeros are not kept in the text form.
  EXPECT_EQ(level.FieldText("colour"), "0xFFF0E6");
  EXPECT_TRUE(level.SetField("mode", "-3"));
  EXPECT_EQ(level.mode.Get(), -3);
  // Text is UTF-8 and the field UTF-16: the two bytes C3 BC become the one character U+00FC.
  EXPECT_TRUE(level.SetField("label", "Wasserfall \xC3\xBC"));
  EXPECT_EQ(level.label, u"Wasserfall \u00FC");
  // A link is written as its name, a bar and the stamp.
  EXPECT_TRUE(level.SetField("link", "stream.fxo|3"));
  EXPECT_EQ(level.link.Data(), (FileLinkData{u"stream.fxo", 3}));
  EXPECT_TRUE(level.SetField("inner_b", "0.25"));
  EXPECT_FLOAT_EQ(level.inner.b, 0.25f);
  // Spaces and commas both separate the twelve numbers, while the text read back uses commas
  // alone.
  EXPECT_TRUE(level.SetField("area", "0 0 0, 0 10 0, 20 0 0, 20 10 0"));
  EXPECT_EQ(level.area.corners[3].Get(), (Vec3{20, 10, 0}));
  EXPECT_EQ(level.FieldText("area"), "0,0,0,0,10,0,20,0,0,20,10,0");
  // The base level's fields by the same call.
  EXPECT_TRUE(level.SetField("name", "Stream"));
  EXPECT_EQ(level.name, u"Stream");
  EXPECT_TRUE(level.SetField("depth", "55"));
  EXPECT_EQ(level.depth.Get(), 55u);
  EXPECT_TRUE(level.SetField("guid", "{0123ABCD-4567-89EF-FEDC-BA9876543210}"));
  EXPECT_EQ(level.FieldText("guid"), "{0123ABCD-4567-89EF-FEDC-BA9876543210}");

  // Refused: no such field, text that does not fit, fields without a text form.
  EXPECT_FALSE(level.SetField("no_such_field", "1"));
  EXPECT_FALSE(level.SetField("count", "-1"));
  EXPECT_FALSE(level.SetField("count", "12x"));
  EXPECT_FALSE(level.SetField("area", "1 2 3"));
  EXPECT_FALSE(level.SetField("link", "no stamp"));
  EXPECT_FALSE(level.SetField("points", "1"));
  EXPECT_FALSE(level.SetField("timing", "1"));
  // Still 12 from the first call: neither refused text changed the count.
  EXPECT_EQ(level.count.Get(), 12u);
  EXPECT_EQ(level.FieldText("points"), std::nullopt);
  EXPECT_EQ(level.FieldText("nothing"), std::nullopt);
}

TEST(StoredFields, SettingFromTextNotifiesAsAnEditorWould) {
  Level level;
  Counter calls;
  calls.AppendTo(level.count);
  // 7 is the default of count, so the call succeeds without a change to report.
  EXPECT_TRUE(level.SetField("count", "7"));  // the value it has
  EXPECT_EQ(calls.calls, 0);
  EXPECT_TRUE(level.SetField("count", "8"));
  EXPECT_EQ(calls.calls, 1);
}

// The list does not depend on a version: old_value and dropped appear although version 3 stores
// neither. The level's own fields come first and the base level's after them.
TEST(StoredFields, TheListNamesEveryLevelsFieldsInOrder) {
  Level level;
  std::vector<FieldInfo> fields;
  level.ListFields(&fields);
  std::vector<std::string_view> names;
  for (const FieldInfo& f : fields) names.push_back(f.name);
  const std::vector<std::string_view> expected = {"count", "scaled", "colour", "mode", "label", "link",
                                                  "inner_a", "inner_b", "area", "old_value", "dropped", "points",
                                                  "name", "depth", "legacy_timing", "guid", "timing"};
  EXPECT_EQ(names, expected);
  // The indexes follow the order of StoredFields: 2 is colour and 11 is points. A field inserted
  // before them shifts both.
  EXPECT_EQ(fields[2].encoding, "colour");
  EXPECT_TRUE(fields[0].text);
  EXPECT_FALSE(fields[11].text);  // custom
}

TEST(StoredFields, TextFormsOfNumbersAndStrings) {
  using namespace stored_text;
  uint32_t u = 0;
  // Surrounding spaces are allowed here, unlike the trailing letter refused in "12x".
  EXPECT_TRUE(ParseUInt32(" 42 ", &u));
  EXPECT_EQ(u, 42u);
  EXPECT_TRUE(ParseUInt32("0xFFFFFFFF", &u));
  EXPECT_EQ(u, 0xFFFFFFFFu);
  // One more than the largest 32-bit value, so it must be refused and not wrap to 0.
  EXPECT_FALSE(ParseUInt32("4294967296", &u));
  EXPECT_FALSE(ParseUInt32("", &u));
  int32_t i = 0;
  // The most negative value has no positive counterpart in 32 bits, so a parser that reads the
  // digits first and negates afterwards needs a wider type.
  EXPECT_TRUE(ParseInt32("-2147483648", &i));
  EXPECT_EQ(i, INT32_MIN);
  EXPECT_FALSE(ParseInt32("2147483648", &i));
  float f = 0;
  EXPECT_TRUE(ParseFloat("-1.5e2", &f));
  EXPECT_FLOAT_EQ(f, -150.0f);
  EXPECT_FALSE(ParseFloat("1.5.2", &f));
  EXPECT_EQ(FloatText(0.1f), "0.1");
  EXPECT_TRUE(ParseFloat(FloatText(1.0f / 3.0f), &f));
  EXPECT_EQ(f, 1.0f / 3.0f);  // the shortest text that reads back exactly
  // A character beyond U+FFFF takes four bytes in UTF-8 and two units, a surrogate pair, in
  // UTF-16.
  EXPECT_EQ(FromUtf8("a\xF0\x9F\x98\x80"), std::u16string(u"a\U0001F600"));
  EXPECT_EQ(ToUtf8(u"a\U0001F600"), "a\xF0\x9F\x98\x80");
  EXPECT_EQ(FromUtf8("\xC3"), std::nullopt);  // cut short
  // These bytes would decode to U+D800, half of such a pair, which UTF-8 does not permit.
  EXPECT_EQ(FromUtf8("\xED\xA0\x80"), std::nullopt);  // a lone surrogate
  FileLinkData link;
  EXPECT_TRUE(ParseLink("C:\\a|b.png|-5", &link));  // the stamp follows the last bar
  EXPECT_EQ(link, (FileLinkData{u"C:\\a|b.png", -5}));
}

TEST(MainRegistry, MakesBlankObjectsByTag) {
  // Static, so the reader lives on after the test, as the global registry it is entered in does.
  static const IOF_Virtual_ReaderT<Level> reader;
  MainClassRegistry().Register(Level::kTag, reader);
  std::unique_ptr<KL_IOF_Item> blank(MainClassRegistry().CreateDefault(u"ZV_TestLevel"));
  auto* level = dynamic_cast<Level*>(blank.get());
  ASSERT_NE(level, nullptr);
  // The default of 7 shows that the object was made without reading any stored data.
  EXPECT_EQ(level->count.Get(), 7u);
  EXPECT_EQ(MainClassRegistry().CreateDefault(u"ZV_NoSuchClass"), nullptr);
}

}  // namespace
}  // namespace zv
