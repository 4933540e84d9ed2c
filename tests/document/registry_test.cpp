// GUID text, the registration table and the four class registries.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "document/class_registry.h"
#include "document/class_table.h"
#include "document/document_writer.h"
#include "document/io_item.h"
#include "document/resource_buffer.h"
#include "document/timeline.h"
#include "probe_object.h"

namespace zv {
namespace {

TEST(Guid, TextRoundTripAndNullForm) {
  // The last eight bytes are printed in array order, two before the final dash and six after it.
  Guid g{0x0123ABCDu, 0x4567, 0x89EF, {0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10}};
  EXPECT_EQ(GuidToText(g), u"{0123ABCD-4567-89EF-FEDC-BA9876543210}");
  EXPECT_EQ(ParseBracedGuid(GuidToText(g)), g);
  EXPECT_EQ(GuidToText(Guid{}), u"{00000000-0000-0000-0000-000000000000}");
  // Lower-case digits are accepted although GuidToText writes upper case.
  EXPECT_EQ(ParseBracedGuid(u"{0123abcd-4567-89ef-fedc-ba9876543210}"), g);
}

// Covers missing braces, trailing text, a misplaced dash and a non-hex digit. The space and the
// plus sign matter because common number parsers such as strtoul accept both, so a parser built on
// one has to check each character itself.
TEST(Guid, StrictParsingRefusesAnythingElse) {
  for (const char16_t* bad :
       {u"", u"0123ABCD-4567-89EF-FEDC-BA9876543210", u"{0123ABCD-4567-89EF-FEDC-BA9876543210",
        u"{0123ABCD-4567-89EF-FEDC-BA9876543210}x", u"{0123ABCD-4567-89EF-FEDCBA9876543210-}",
        u"{0123ABCG-4567-89EF-FEDC-BA9876543210}", u"{ 123ABCD-4567-89EF-FEDC-BA9876543210}",
        u"{+123ABCD-4567-89EF-FEDC-BA9876543210}", u"Scripting.FileSystemObject"})
    EXPECT_FALSE(ParseBracedGuid(bad).has_value()) << std::string(bad, bad + std::char_traits<char16_t>::length(bad));
}

TEST(Guid, StoredTextThatIsNoGuidReadsAsNull) {
  DocumentWriter w;
  w.WriteWString(u"{not a guid}");
  ResourceBuffer b(w.Bytes().data(), w.Size());
  ResourceArchive a(&b);
  ReadContext ctx{&a};
  // Starts as a non-null GUID, so the null result proves that ReadGuid overwrote it.
  Guid g{1, 2, 3, {}};
  ReadGuid(ctx, &g);
  EXPECT_TRUE(g.IsNull());
  // The string itself was read in full; only its meaning was refused, so reading can go on after
  // it.
  EXPECT_FALSE(a.Failed());
}

// Compared as numbers the result would be the reverse, since a.data1 is 256 and b.data1 is 1. The
// order is decided by the first byte in little-endian memory, 00 against 01.
TEST(Guid, ByteOrderComparesMemoryBytes) {
  Guid a, b;
  a.data1 = 0x00000100;  // bytes 00 01 00 00
  b.data1 = 0x00000001;  // bytes 01 00 00 00
  EXPECT_TRUE(GuidByteOrder{}(a, b));
  EXPECT_FALSE(GuidByteOrder{}(b, a));
}

TEST(ClassTable, HoldsEveryTagOnceInItsRegistry) {
  int entries[4] = {};
  // Keyed by tag and registry together, because the same tag may stand in two registries.
  std::set<std::pair<std::u16string, int>> tags;
  for (const ClassTableEntry& e : kClassTable) {
    ++entries[static_cast<int>(e.registry)];
    tags.insert({std::u16string(e.tag), static_cast<int>(e.registry)});
  }
  EXPECT_EQ(std::size(kClassTable), 90u);
  // One fewer than the 90 entries, so one pair of tag and registry occurs twice. The four counts
  // below add up to 90 again; adding a class to the table means changing these numbers.
  EXPECT_EQ(tags.size(), 89u);
  EXPECT_EQ(entries[0], 78);
  EXPECT_EQ(entries[1], 7);
  EXPECT_EQ(entries[2], 1);
  EXPECT_EQ(entries[3], 4);
  EXPECT_EQ(FindClassTableEntry(u"KL_WaterJet", RegistryKind::Main)->version, 0);
  EXPECT_EQ(FindClassTableEntry(u"KL_2D_Light", RegistryKind::Lights)->version, 3);
  // The lookup depends on the registry as well: the tag found under Lights is unknown under Main.
  EXPECT_EQ(FindClassTableEntry(u"KL_2D_Light", RegistryKind::Main), nullptr);
}

class Registries : public ::testing::Test {
 protected:
  // The registries are global, so this registration is repeated over entries left by earlier tests
  // in the same process.
  void SetUp() override { test::RegisterTestClasses(); }
};

// The sizes are exact, so a test in this program that registers a real class in one of these three
// registries would break them, depending on the order of the tests.
TEST_F(Registries, DocumentModelRegistersItsFourTimeLinesOnly) {
  EXPECT_EQ(TimingsClassRegistry().Size(), 4u);
  EXPECT_EQ(LightsClassRegistry().Size(), 0u);
  EXPECT_EQ(SlidesClassRegistry().Size(), 0u);
  for (const auto& tag : TimingsClassRegistry().Tags())
    EXPECT_NE(FindClassTableEntry(tag, RegistryKind::Timings), nullptr);
}

TEST_F(Registries, CreateTimingByNameGivesDefaultsAndReadsNothing) {
  // The caller owns the returned line, hence the unique_ptr.
  std::unique_ptr<MRV_Timing> line(CreateTimingByName(u"MRV_RandomTimeLine"));
  auto* random = dynamic_cast<MRV_RandomTimeLine*>(line.get());
  ASSERT_NE(random, nullptr);
  EXPECT_EQ(random->state, kHidden);
  EXPECT_EQ(random->hidden.min.Get(), 100u);
  EXPECT_FLOAT_EQ(random->fade_in.Seconds(), 0.5f);
  EXPECT_EQ(CreateTimingByName(u"MRV_NoSuchTimeLine"), nullptr);
  // Names are matched by exact case.
  EXPECT_EQ(CreateTimingByName(u"mrv_randomtimeline"), nullptr);
}

TEST_F(Registries, UnregisteredTagConsumesTagAndVersionOnly) {
  DocumentWriter w;
  w.WriteLevel(u"KL_NoSuchFX", 3);  // a tag no area registers
  w.WriteInt(0x11223344);
  ResourceBuffer b(w.Bytes().data(), w.Size());
  ResourceArchive a(&b);
  ReadContext ctx{&a};
  EXPECT_EQ(MainClassRegistry().ReadTagged(ctx), nullptr);
  // What remains is the four-byte integer written as the body. Nothing skips the body of an
  // unknown class, so the caller is left standing at its start.
  EXPECT_EQ(b.Remaining(), 4u);
  EXPECT_EQ(ctx.Int(), 0x11223344);
}

TEST_F(Registries, TagsAreExactAndPerRegistry) {
  for (const char16_t* tag : {u"MRV_ContinuesTimeLine", u"mrv_continuestimeline", u"MRV_ContinuesTimeLine "}) {
    DocumentWriter w;
    w.WriteLevel(tag, 1);
    // The base level's header, which the matching class reads after its own. For the other two
    // tags it stays unread.
    w.WriteLevel(u"MRV_Timing", 1);
    ResourceBuffer b(w.Bytes().data(), w.Size());
    ResourceArchive a(&b);
    ReadContext ctx{&a};
    std::unique_ptr<MRV_Timing> line(TimingsClassRegistry().ReadTagged(ctx));
    EXPECT_EQ(line != nullptr, std::u16string(tag) == u"MRV_ContinuesTimeLine");
  }
  // A time-line tag in the main registry is no object.
  DocumentWriter w;
  w.WriteLevel(u"MRV_ContinuesTimeLine", 1);
  ResourceBuffer b(w.Bytes().data(), w.Size());
  ResourceArchive a(&b);
  ReadContext ctx{&a};
  EXPECT_EQ(MainClassRegistry().ReadTagged(ctx), nullptr);
}

// Registers no class, so the registry sizes checked by the other tests stay as they are.
int g_area_calls = 0;
void CountingArea(ClassRegistration&) { ++g_area_calls; }

// The first call passes no areas and must not count as having registered them. The second call
// then runs CountingArea, and the third must not run it again, which leaves the counter at 1.
TEST_F(Registries, AreasRegisterOnceEvenAfterAnEarlierCallWithoutThem) {
  RegisterDocumentClasses();  // as a tool would
  const AreaRegistrar areas[] = {CountingArea};
  RegisterDocumentClasses(areas);
  RegisterDocumentClasses(areas);
  EXPECT_EQ(g_area_calls, 1);
  EXPECT_EQ(TimingsClassRegistry().Size(), 4u);
}

// Hides the inherited tag and keeps the inherited version, so the tag is the one thing that
// differs.
struct WrongTag : MRV_ContinuesTimeLine {
  static constexpr char16_t kTag[] = u"KL_NotInTheTable";
};
// The reverse case: the tag is still found in the table, and the version check has to catch the
// difference.
struct WrongVersion : MRV_ContinuesTimeLine {
  static constexpr int32_t kVersion = 7;
};

// Registering a class that does not match the table does not compile (the ctest tests
// registration_check_* build such registrations and expect the compiler to refuse them);
// the checks they rest on:
TEST(ClassRegistration, ClassesThatDoNotMatchTheTableFailItsChecks) {
  // These are decided while compiling; only the registration at the end of the test runs.
  static_assert(TagIsInTable<MRV_ContinuesTimeLine>(RegistryKind::Timings));
  static_assert(VersionIsTheTables<MRV_ContinuesTimeLine>(RegistryKind::Timings));
  static_assert(!TagIsInTable<WrongTag>(RegistryKind::Timings));
  static_assert(TagIsInTable<WrongVersion>(RegistryKind::Timings));
  static_assert(!VersionIsTheTables<WrongVersion>(RegistryKind::Timings));
  static_assert(!TagIsInTable<MRV_ContinuesTimeLine>(RegistryKind::Main));  // wrong registry
  // A matching class registers under its tag.
  ClassRegistration r;
  r.Timings<MRV_ContinuesTimeLine>();
  EXPECT_NE(TimingsClassRegistry().Find(u"MRV_ContinuesTimeLine"), nullptr);
  EXPECT_EQ(TimingsClassRegistry().Find(u"KL_NotInTheTable"), nullptr);
}

// Every new object, mask and target takes its GUID from the one installable source.
TEST(NewGuid, DefaultIsRandomVersion4AndASourceCanBeInstalled) {
  const Guid a = NewGuid(), b = NewGuid();
  EXPECT_NE(a, b);
  EXPECT_FALSE(a.IsNull());
  // The top four bits of data3 hold the UUID version, so 0x4ABC gives 4. The top two bits of
  // data4[0] are the variant and must be binary 10, which masks to 0x80.
  EXPECT_EQ(a.data3 >> 12, 4);
  EXPECT_EQ(a.data4[0] & 0xC0u, 0x80u);

  SetGuidSource([] { return Guid{7, 8, 9, {}}; });
  EXPECT_EQ(NewGuid(), (Guid{7, 8, 9, {}}));
  // The source is global: left installed, it would hand the same GUID to whatever asks for one
  // later in the process.
  SetGuidSource(nullptr);
  EXPECT_EQ(NewGuid().data3 >> 12, 4);  // the default again
}

}  // namespace
}  // namespace zv
