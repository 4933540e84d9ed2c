// The names of temporary copies: whatever a document stores as a file's path, the copy is
// a plain file of its own inside the temporary folder.
#include "sound/core/temp_copy_name.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace zv {
namespace {

struct NameCase {
  std::u16string_view stored;
  std::u16string_view plain;
};

// The cases as their test names show them (gtest would print the structs' bytes).
void PrintTo(const NameCase& c, std::ostream* os) {
  *os << testing::PrintToString(std::u16string(c.stored));
  if (c.stored == c.plain) {
    *os << " kept";
  } else {
    *os << " to " << testing::PrintToString(std::u16string(c.plain));
  }
}

class PlainFileNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(PlainFileNameTest, ReducesToOnePlainName) {
  const NameCase& c = GetParam();
  const std::u16string plain = PlainFileName(c.stored);
  EXPECT_EQ(plain, c.plain);
  EXPECT_EQ(plain.find_first_of(u"\\/:*?\"<>|"), std::u16string::npos);
  EXPECT_NE(plain, u".");
  EXPECT_NE(plain, u"..");
  EXPECT_FALSE(IsDeviceName(plain));
  EXPECT_LE(plain.size(), kMaxPlainNameLength + 1);  // +1: the '_' before a device name
}

INSTANTIATE_TEST_SUITE_P(
    StoredPaths, PlainFileNameTest,
    testing::Values(NameCase{u"C:\\Music\\song.mp3", u"song.mp3"},  //
                    NameCase{u"song.mp3", u"song.mp3"},             // no folder at all
                    NameCase{u"C:/Music/song.mp3", u"song.mp3"},    // forward slashes
                    NameCase{u"..\\..\\Windows\\win.ini", u"win.ini"},
                    NameCase{u"C:\\Music\\..", u"track"},
                    NameCase{u"..", u"track"},
                    NameCase{u".", u"track"},
                    NameCase{u"", u"track"},
                    NameCase{u"C:\\Music\\", u"track"},
                    NameCase{u"C:song.mp3", u"song.mp3"},               // drive-relative
                    NameCase{u"\\\\server\\share\\a.mp3", u"a.mp3"},    // network share
                    NameCase{u"\\\\.\\C:\\x\\b.mp3", u"b.mp3"},         // device namespace
                    NameCase{u"song.mp3:hidden", u"hidden"},            // an alternate stream
                    NameCase{u"CON", u"_CON"},
                    NameCase{u"nul.mp3", u"_nul.mp3"},
                    NameCase{u"C:\\x\\Com1.txt", u"_Com1.txt"},
                    NameCase{u"lpt9", u"_lpt9"},
                    NameCase{u"AUX .mp3", u"_AUX .mp3"},
                    NameCase{u"COM\u00B9", u"_COM\u00B9"},
                    NameCase{u"CONOUT$", u"_CONOUT$"},
                    NameCase{u"COM10.mp3", u"COM10.mp3"},    // not a device
                    NameCase{u"console.mp3", u"console.mp3"},  // not a device
                    NameCase{u"song.mp3. . .", u"song.mp3"},   // Windows would drop these itself
                    NameCase{u"  song.mp3", u"song.mp3"},
                    NameCase{u"a*b?c<d>e|f\"g.mp3", u"abcdefg.mp3"},
                    NameCase{u"tab\there\x01.mp3", u"tabhere.mp3"},
                    NameCase{u"...", u"track"},
                    NameCase{u"Lied f\u00FCr dich.mp3", u"Lied f\u00FCr dich.mp3"}));

TEST(PlainFileName, KeepsTheExtensionOfALongName) {
  const std::u16string stored = u"C:\\" + std::u16string(300, u'a') + u".mp3";
  const std::u16string plain = PlainFileName(stored);
  EXPECT_EQ(plain.size(), kMaxPlainNameLength);
  EXPECT_EQ(plain.substr(plain.size() - 4), u".mp3");
  EXPECT_EQ(plain.substr(0, 3), u"aaa");
}

TEST(PlainFileName, NeverCutsASurrogatePairInHalf) {
  std::u16string stored = u"a";  // puts the cut after the first half of a pair
  for (int i = 0; i < 80; ++i) stored += u"\U0001F3B5";  // two code units each
  stored += u".mp3";
  const std::u16string plain = PlainFileName(stored);
  ASSERT_LE(plain.size(), kMaxPlainNameLength);
  const char16_t before = plain[plain.size() - 5];
  EXPECT_TRUE(before >= 0xDC00 && before <= 0xDFFF) << "the pair before the extension is whole";
}

TEST(TempCopyName, CarriesTheProcessAndASerialBeforeThePlainName) {
  EXPECT_EQ(TempCopyName(u"C:\\Music\\song.mp3", 0x1a2b, 7), u"zv1a2b-7-song.mp3");
  EXPECT_EQ(TempCopyName(u"CON", 0, 0), u"zv0-0-_CON");
  EXPECT_EQ(TempCopyName(u"x.mp3", 0xFFFFFFFFu, 4294967295u), u"zvffffffff-4294967295-x.mp3");
  // Two items with the same name, or two processes, get different copies.
  EXPECT_NE(TempCopyName(u"a.mp3", 5, 1), TempCopyName(u"a.mp3", 5, 2));
  EXPECT_NE(TempCopyName(u"a.mp3", 5, 1), TempCopyName(u"a.mp3", 6, 1));
}

}  // namespace
}  // namespace zv
