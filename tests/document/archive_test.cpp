// The byte format of every primitive, the player's archive over memory, and what reads do
// at and past the end of the block.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "document/archive.h"
#include "document/document_writer.h"
#include "document/resource_buffer.h"

namespace zv {
namespace {

// Takes a view with an explicit length so that NULs inside a literal survive; building the string
// from a bare pointer would stop at the first one. The conversion from view to string is explicit,
// hence the helper.
std::u16string Units(std::u16string_view s) { return std::u16string(s); }

struct StringCase {
  const char* name;
  std::u16string stored;  // code units as stored (may hold NULs)
  StringForm form;
  // 4 is a three-byte marker plus a length byte. 6 adds a 16-bit length after a length byte of
  // 0xFF, and 10 adds a 32-bit length after a 16-bit 0xFFFF.
  size_t header;          // bytes before the characters
  std::u16string value;   // what the reader yields
};

// The cases as their test names show them (gtest would print the structs' bytes).
void PrintTo(const StringCase& c, std::ostream* os) { *os << c.name; }

class WideStringForms : public ::testing::TestWithParam<StringCase> {};

// Checks that the stored length, not the first NUL, decides how far the reader advances, while the
// value handed back ends at that NUL.
TEST_P(WideStringForms, ConsumeHeaderPlusAllUnitsAndCutAtNul) {
  const StringCase& c = GetParam();
  DocumentWriter w;
  w.WriteWStringAs(c.stored, c.form);
  w.WriteInt(0x5A5A5A5A);  // sentinel: the next read starts after every stored unit
  // Two bytes per unit plus the four of the sentinel: "KL_FireFX" has 9 units, so 4 + 18 + 4 = 26.
  ASSERT_EQ(w.Size(), c.header + 2 * c.stored.size() + 4);

  ResourceBuffer buffer(w.Bytes().data(), w.Size());
  // Starts non-empty so that the cases with an empty value prove the reader clears its target.
  std::u16string value = u"previous";
  buffer.ReadWString(&value);
  EXPECT_EQ(value, c.value);
  // Only the sentinel may be left. For "ab\0cd" this shows that the units after the NUL were
  // consumed although the value is "ab".
  EXPECT_EQ(buffer.Remaining(), 4u);
  int32_t sentinel = 0;
  buffer.ReadFixed(&sentinel);
  EXPECT_EQ(sentinel, 0x5A5A5A5A);
  EXPECT_FALSE(buffer.Failed());
}

// Lengths on either side of the 16-bit limit: 300 no longer fits a length byte, and 70000 no
// longer fits a 16-bit length.
const std::u16string k300(300, u'x');
const std::u16string k70000(70000, u'y');

// The lengths sit around the points where the header grows. 254 is the largest that fits the
// length byte, since 255 (0xFF) announces the 16-bit form. Short strings in wide forms and an
// unusual marker must read back as well, so the reader may insist on neither the shortest form nor
// the usual marker bytes. NonAsciiUnits holds a surrogate pair, which counts as two units.
INSTANTIATE_TEST_SUITE_P(
    Archive, WideStringForms,
    ::testing::Values(
        StringCase{"Empty", u"", {}, 4, u""},
        StringCase{"Short", u"KL_FireFX", {}, 4, u"KL_FireFX"},
        StringCase{"Length254", std::u16string(254, u'a'), {}, 4, std::u16string(254, u'a')},
        StringCase{"Length255UsesWord", std::u16string(255, u'b'), {}, 6, std::u16string(255, u'b')},
        StringCase{"Length300", k300, {}, 6, k300},
        StringCase{"Length70000", k70000, {}, 10, k70000},
        StringCase{"SmallInWordForm", u"abc", {LengthForm::Word}, 6, u"abc"},
        StringCase{"SmallInDWordForm", u"abc", {LengthForm::DWord}, 10, u"abc"},
        StringCase{"EmptyInDWordForm", u"", {LengthForm::DWord}, 10, u""},
        StringCase{"NulInTheMiddle", Units(std::u16string_view(u"ab\0cd", 5)), {}, 4, u"ab"},
        StringCase{"LeadingNul", Units(std::u16string_view(u"\0zz", 3)), {}, 4, u""},
        StringCase{"OddMarker", u"tag", {LengthForm::Shortest, {0x00, 0x11, 0x22}}, 4, u"tag"},
        StringCase{"NonAsciiUnits", u"\u00e9\u4e2d\xd83d\xde00", {}, 4, u"\u00e9\u4e2d\xd83d\xde00"}));

TEST(Archive, FixedWidthPrimitivesAreLittleEndianWithoutPadding) {
  DocumentWriter w;
  w.WriteInt(-2);
  w.WriteShort(0x1234);
  w.WriteByte(0xAB);
  w.WriteUInt(0xDEADBEEF);
  w.WriteFloat(1.5f);
  w.WriteInt64(-3);
  w.WritePair({7, -8});
  w.WriteQWord(0x0102030405060708ull);
  // 39 bytes in all. The unsigned int starts at offset 7, right after the single byte, which shows
  // that nothing is aligned. 1.5f is 0x3FC00000 and so appears as 00 00 C0 3F.
  const std::vector<uint8_t> expected = {0xFE, 0xFF, 0xFF, 0xFF, 0x34, 0x12, 0xAB, 0xEF, 0xBE, 0xAD, 0xDE,
                                         0x00, 0x00, 0xC0, 0x3F, 0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                         0xFF, 7,    0,    0,    0,    0xF8, 0xFF, 0xFF, 0xFF, 8,    7,
                                         6,    5,    4,    3,    2,    1};
  EXPECT_EQ(w.Bytes(), expected);

  ResourceBuffer b(w.Bytes().data(), w.Size());
  ResourceArchive a(&b);
  int32_t i = 0;
  int16_t s = 0;
  uint8_t by = 0;
  uint32_t u = 0;
  float f = 0;
  int64_t l = 0;
  Pair32 p;
  uint64_t q = 0;
  // The bytes carry no type information, so the reads must repeat the order of the writes exactly.
  a.ReadInt(&i);
  a.ReadShort(&s);
  a.ReadByte(&by);
  a.ReadUInt(&u);
  a.ReadFloat(&f);
  a.ReadInt64(&l);
  a.ReadPair(&p);
  a.ReadQWord(&q);
  EXPECT_EQ(i, -2);
  EXPECT_EQ(s, 0x1234);
  EXPECT_EQ(by, 0xAB);
  EXPECT_EQ(u, 0xDEADBEEFu);
  EXPECT_EQ(f, 1.5f);
  EXPECT_EQ(l, -3);
  EXPECT_EQ(p, (Pair32{7, -8}));
  EXPECT_EQ(q, 0x0102030405060708ull);
  EXPECT_EQ(b.Remaining(), 0u);
  EXPECT_FALSE(a.Failed());
}

TEST(Archive, BoolByteOtherThanZeroOrOneReadsAsTrue) {
  const uint8_t bytes[] = {0, 1, 2, 0xFF};
  ResourceBuffer b(bytes, sizeof bytes);
  for (bool expected : {false, true, true, true}) {
    // Starts as the opposite of the expected value, so a read that leaves the target alone fails
    // the test.
    bool v = !expected;
    b.ReadBool(&v);
    EXPECT_EQ(v, expected);
    uint8_t raw;
    // Looks at the byte held in the bool itself; a plain comparison could pass even with a raw 2
    // or 0xFF stored there.
    std::memcpy(&raw, &v, 1);
    EXPECT_LE(raw, 1);  // a valid bool, not the raw byte
  }
}

TEST(Archive, ShortRecordReadsSizeBytesPath) {
  DocumentWriter w;
  const uint8_t data[] = {9, 0, 8};
  w.WriteShortFileRecord(data, u"C:\\x\\a.wav");
  w.WriteShortFileRecord({}, u"empty.wav");
  ResourceBuffer b(w.Bytes().data(), w.Size());
  FileBytes first, second;
  b.ReadFileDataShort(&first);
  // What is left is the second record: a 4-byte size of 0, a 4-byte string header and the 9 units
  // of "empty.wav", 26 bytes together.
  EXPECT_EQ(b.Remaining(), 4u + 4 + 2 * 9);
  b.ReadFileDataShort(&second);
  ASSERT_EQ(first.Size(), 3);
  // The data has a zero in the middle, so this also shows that the size, not a terminator, bounds
  // the bytes.
  EXPECT_EQ(std::vector<uint8_t>(first.Data(), first.Data() + 3), std::vector<uint8_t>(data, data + 3));
  EXPECT_EQ(first.Path(), u"C:\\x\\a.wav");
  EXPECT_EQ(first.GetFileName(), u"a.wav");
  EXPECT_EQ(second.Data(), nullptr);
  EXPECT_EQ(second.Size(), 0);
  EXPECT_EQ(second.Path(), u"empty.wav");
  // The path is kept in full, yet the file name is empty for this record, which has neither data
  // nor a backslash in its path.
  EXPECT_EQ(second.GetFileName(), u"");
  EXPECT_FALSE(b.Failed());
}

TEST(Archive, FullRecordReadsIdModuleSizeBytesPath) {
  DocumentWriter w;
  const uint8_t data[] = {1, 2, 3, 4};
  w.WriteFileRecord(75, u"common_res.dll", data, u"fire.fxo");
  ResourceBuffer b(w.Bytes().data(), w.Size());
  FileData r;
  b.ReadFileData(&r);
  EXPECT_EQ(r.ResourceId(), 75);
  EXPECT_EQ(r.Module(), u"common_res.dll");
  ASSERT_EQ(r.Size(), 4);
  EXPECT_EQ(r.Data()[3], 4);
  EXPECT_EQ(r.Path(), u"fire.fxo");
  EXPECT_EQ(b.Remaining(), 0u);

  // The writer writes what it read, byte for byte.
  DocumentWriter again;
  again.WriteFileData(r);
  EXPECT_EQ(again.Bytes(), w.Bytes());
}

// Reading a narrow string from memory empties the target but consumes nothing, so the length byte
// and characters are still ahead of the next read.
TEST(Archive, NarrowStringIsNotDecodedFromMemory) {
  DocumentWriter w;
  w.WriteNarrowString("abc");
  ResourceBuffer b(w.Bytes().data(), w.Size());
  ResourceArchive a(&b);
  std::string s = "old";
  a.ReadString(&s);
  EXPECT_EQ(s, "");
  EXPECT_EQ(b.Remaining(), w.Size());
  EXPECT_EQ(w.Bytes(), (std::vector<uint8_t>{3, 'a', 'b', 'c'}));
}

// The write calls must leave both position and content alone. The final read proves it: all 4
// bytes remain and still decode to 1.
TEST(Archive, PlayerArchiveWritesNothing) {
  const uint8_t bytes[] = {1, 0, 0, 0};
  ResourceBuffer b(bytes, sizeof bytes);
  ResourceArchive a(&b);
  FileData record(3, u"m.dll");
  a.WriteFileData(record);
  a.WriteFileDataShort(record);
  a.WriteWString(u"x");
  a.WriteInt64(1);
  a.WriteFloat(1);
  a.WritePair({});
  a.WriteInt(1);
  a.WriteShort(1);
  a.WriteUInt(1);
  a.WriteByte(1);
  a.WriteBool(true);
  a.WriteParamValue(1);
  a.WriteRaw(4, bytes);
  EXPECT_EQ(b.Remaining(), 4u);
  int32_t v = 0;
  a.ReadInt(&v);
  EXPECT_EQ(v, 1);
}

// A buffer without memory leaves targets as they were, strings included, unlike a stored empty
// string, which clears its target.
TEST(Archive, NoMemoryMeansEveryReadDoesNothing) {
  ResourceBuffer b;
  int32_t v = 42;
  std::u16string s = u"keep";
  b.ReadFixed(&v);
  b.ReadWString(&s);
  EXPECT_EQ(v, 42);
  EXPECT_EQ(s, u"keep");
  EXPECT_EQ(b.Remaining(), 0u);
}

TEST(ArchiveBounds, ReadPastTheEndFailsAndLaterReadsYieldNothing) {
  DocumentWriter w;
  w.WriteShort(7);
  w.WriteInt(99);
  std::vector<uint8_t> bytes = w.Take();
  bytes.resize(4);  // the int loses its last two bytes
  ResourceBuffer b(bytes.data(), bytes.size());
  int16_t s = 0;
  int32_t i = -1;
  b.ReadFixed(&s);
  // Needs 4 bytes and finds 2. The read is all or nothing: the target keeps -1, and the two
  // leftover bytes are given up, so Remaining drops to 0.
  b.ReadFixed(&i);
  EXPECT_EQ(s, 7);
  EXPECT_EQ(i, -1);
  EXPECT_TRUE(b.Failed());
  EXPECT_EQ(b.Remaining(), 0u);
  uint8_t byte = 5;
  // One byte would have fitted in the two left over; it is still refused because the failure is
  // permanent for this buffer.
  b.ReadFixed(&byte);
  EXPECT_EQ(byte, 5);
}

// Sizes and counts that cannot fit in what is left fail before anything is allocated
// (under ASan an attempt to allocate 2 GB would itself be reported).
struct BadSizeCase {
  const char* name;
  std::vector<uint8_t> bytes;
};

void PrintTo(const BadSizeCase& c, std::ostream* os) { *os << c.name; }

class ImpossibleSizes : public ::testing::TestWithParam<BadSizeCase> {};

TEST_P(ImpossibleSizes, FailTheArchive) {
  const auto& bytes = GetParam().bytes;
  {
    ResourceBuffer b(bytes.data(), bytes.size());
    std::u16string s = u"keep";
    b.ReadWString(&s);
    FileBytes f;
    // Reads from the buffer that the string has already failed, so no file data may come out of it
    // either.
    b.ReadFileDataShort(&f);
    EXPECT_TRUE(b.Failed());
    EXPECT_EQ(f.Data(), nullptr);
  }
}

// The first case claims 16 units, or 32 bytes, with 2 present. The second claims 0x7FFFFFFF units,
// whose byte count no longer fits a signed 32-bit integer. The last two end inside the 16-bit
// length and inside the marker.
INSTANTIATE_TEST_SUITE_P(
    ArchiveBounds, ImpossibleSizes,
    ::testing::Values(
        BadSizeCase{"StringLongerThanBlock", {0xFF, 0xFE, 0xFF, 0x10, 'a', 0}},
        BadSizeCase{"HugeDWordString", {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
        BadSizeCase{"TruncatedWordLength", {0xFF, 0xFE, 0xFF, 0xFF, 0x01}},
        BadSizeCase{"TruncatedHeader", {0xFF, 0xFE}}));

TEST(ArchiveBounds, FileRecordSizeNegativeOrBeyondTheBlockFails) {
  // Four bytes follow the size, so 5 is the smallest positive size that must fail; the others
  // cover negative values and the extremes.
  for (int32_t size : {-1, INT32_MIN, 5, INT32_MAX}) {
    DocumentWriter w;
    w.WriteInt(size);
    w.WriteInt(0);  // 4 bytes follow
    ResourceBuffer b(w.Bytes().data(), w.Size());
    FileBytes f;
    b.ReadFileDataShort(&f);
    EXPECT_TRUE(b.Failed()) << size;
    EXPECT_EQ(f.Data(), nullptr);
  }
}

TEST(ArchiveBounds, CountsAreCheckedAgainstTheRest) {
  DocumentWriter w;
  w.WriteInt(3);
  for (int i = 0; i < 3; ++i) w.WriteInt(i);
  ResourceBuffer c(w.Bytes().data(), w.Size());
  ResourceArchive ac(&c);
  EXPECT_TRUE(ac.AcceptCount(4, 4));    // 16 bytes are left
  EXPECT_FALSE(ac.AcceptCount(5, 4));   // 20 are not
  EXPECT_TRUE(ac.Failed());
  // The failure above sticks to its buffer, so the negative count needs a fresh one to show that
  // it fails by itself.
  ResourceBuffer d(w.Bytes().data(), w.Size());
  ResourceArchive ad(&d);
  EXPECT_FALSE(ad.AcceptCount(-1, 1));
  EXPECT_TRUE(ad.Failed());

  ResourceBuffer e(w.Bytes().data(), w.Size());
  std::vector<uint32_t> values;
  // The leading 3 is the count, and its 12 bytes of values fill the rest of the block exactly,
  // which must still be accepted.
  e.ReadUIntVector(&values);
  EXPECT_EQ(values, (std::vector<uint32_t>{0, 1, 2}));
  EXPECT_FALSE(e.Failed());
}

// A requested form is a minimum. 300 units do not fit a length byte, so the 6-byte header is used.
// 0xFFFF would fit 16 bits as a number, but that value announces the 32-bit form, so the header
// grows to 10 bytes.
TEST(DocumentWriter, WidensAFormThatCannotHoldTheLength) {
  DocumentWriter w;
  w.WriteWStringAs(std::u16string(300, u'q'), {LengthForm::Byte});
  EXPECT_EQ(w.Size(), 6u + 600);
  DocumentWriter x;
  x.WriteWStringAs(std::u16string(0xFFFF, u'q'), {LengthForm::Word});
  EXPECT_EQ(x.Size(), 10u + 2 * 0xFFFF);
}

}  // namespace
}  // namespace zv
