// The one rule for the paths a document names: which of them the player may open, and the
// full path a resource module's name stands for.
#include "document/document_path.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace zv {
namespace {

// Runs tables of paths through the functions that decide what a document may open. IsLocalFilePath
// and IsDeviceName answer yes or no, while ResolveModulePath takes a stored module name and the
// program's folder and gives a full path, or an empty string as a refusal. Each row of the two big
// tables becomes a test of its own, and the PrintTo overloads make a failing row readable.
// ModulePathKey is checked last, as the form in which two spellings of one path compare equal.
struct PathCase {
  std::u16string_view path;
  bool local;
};

// The cases as their test names show them (gtest would print the structs' bytes).
void PrintTo(const PathCase& c, std::ostream* os) {
  *os << testing::PrintToString(std::u16string(c.path)) << (c.local ? " is local" : " is not local");
}

class LocalFilePathTest : public testing::TestWithParam<PathCase> {};

TEST_P(LocalFilePathTest, AcceptsOnlyFilesOnALocalDrive) {
  EXPECT_EQ(IsLocalFilePath(GetParam().path), GetParam().local);
}

// The accepted rows share one shape: a drive letter, a colon, a separator and at the end a file
// name. "C:song.mp3" lacks the separator, so Windows reads it against the current folder of drive
// C, and "\Music\song.mp3" depends on the current drive. Both could mean a different file on each
// run.
INSTANTIATE_TEST_SUITE_P(
    Paths, LocalFilePathTest,
    testing::Values(PathCase{u"C:\\Music\\song.mp3", true},  //
                    PathCase{u"d:/music/song.mp3", true},
                    PathCase{u"C:\\a.mp3", true},
                    PathCase{u"C:\\Music\\..\\x.mp3", true},  // still a file of this machine
                    PathCase{u"song.mp3", false},             // relative to whatever folder
                    PathCase{u"Music\\song.mp3", false},
                    PathCase{u"C:song.mp3", false},
                    PathCase{u"\\Music\\song.mp3", false},
                    PathCase{u"\\\\server\\share\\song.mp3", false},
                    PathCase{u"//server/share/song.mp3", false},
                    PathCase{u"\\\\.\\PhysicalDrive0", false},
                    PathCase{u"\\\\?\\C:\\song.mp3", false},
                    PathCase{u"\\??\\C:\\song.mp3", false},
                    PathCase{u"C:\\Music\\song.mp3:stream", false},
                    PathCase{u"C:\\Music\\NUL", false},
                    PathCase{u"C:\\Music\\con.mp3", false},
                    PathCase{u"C:\\Music\\", false},
                    PathCase{u"C:\\Music\\..", false},
                    PathCase{u"C:\\Music\\*.mp3", false},
                    PathCase{u"C:\\", false},
                    PathCase{u"", false},
                    PathCase{u"1:\\x.mp3", false}));

// Windows reserves these names whatever extension follows and in any letter case. "AUX .mp3" shows
// that a space before the dot doesn't hide the device, and U+00B9, the superscript one, counts as
// the digit in COM1.
TEST(DeviceName, DevicesWithAnyExtensionButNotLongerNames) {
  for (std::u16string_view device : {u"CON", u"nul.mp3", u"Com1.txt", u"lpt9", u"AUX .mp3", u"COM\u00B9",
                                     u"CONOUT$", u"clock$"})
    EXPECT_TRUE(IsDeviceName(device)) << std::string(device.begin(), device.end());
  // A device name must match the whole part before the dot: COM takes one digit, so COM10 is an
  // ordinary file.
  for (std::u16string_view file : {u"COM10.mp3", u"console.mp3", u"common_res.dll", u"nulls"})
    EXPECT_FALSE(IsDeviceName(file)) << std::string(file.begin(), file.end());
}

struct ModuleCase {
  std::u16string_view stored;
  std::u16string_view resolved;  // empty: refused
};

void PrintTo(const ModuleCase& c, std::ostream* os) {
  *os << testing::PrintToString(std::u16string(c.stored)) << (c.resolved.empty() ? " refused" : " resolved");
}

class ModulePathTest : public testing::TestWithParam<ModuleCase> {};

TEST_P(ModulePathTest, BareNamesLiveBesideTheProgramOtherPathsMustBeLocal) {
  // The folder matters to bare names alone. A row that stores a full path has to come out the same
  // whatever folder is passed.
  EXPECT_EQ(ResolveModulePath(GetParam().stored, u"C:\\Saver"), GetParam().resolved);
}

// Accepted paths come back normalized. In "D:/Art/../Res/./fx.dll" the slashes turn into
// backslashes, ".." removes Art and "." disappears, which leaves "D:\Res\fx.dll". At the root ".."
// has nothing to remove, so "C:\..\..\fx.dll" stays on the drive as "C:\fx.dll".
INSTANTIATE_TEST_SUITE_P(
    Modules, ModulePathTest,
    testing::Values(ModuleCase{u"common_res.dll", u"C:\\Saver\\common_res.dll"},  // the program's own
                    ModuleCase{u"C:\\Saver\\common_res.dll", u"C:\\Saver\\common_res.dll"},
                    ModuleCase{u"D:/Art/../Res/./fx.dll", u"D:\\Res\\fx.dll"},
                    ModuleCase{u"C:\\..\\..\\fx.dll", u"C:\\fx.dll"},
                    ModuleCase{u"\\\\host\\share\\common_res.dll", u""},  // a network share
                    ModuleCase{u"//host/share/common_res.dll", u""},
                    ModuleCase{u"\\\\?\\C:\\Saver\\common_res.dll", u""},
                    ModuleCase{u"\\\\.\\C:\\Saver\\common_res.dll", u""},
                    ModuleCase{u"res\\common_res.dll", u""},  // relative to whatever folder
                    ModuleCase{u"..\\common_res.dll", u""},
                    ModuleCase{u"C:common_res.dll", u""},
                    ModuleCase{u"common_res.dll:stream", u""},
                    ModuleCase{u"NUL", u""},
                    ModuleCase{u"con.dll", u""},
                    ModuleCase{u"..", u""},
                    ModuleCase{u"*.dll", u""},
                    ModuleCase{u"", u""}));

TEST(ModulePath, AFolderWithItsSeparatorAndNoFolder) {
  EXPECT_EQ(ResolveModulePath(u"common_res.dll", u"C:\\Saver\\"), u"C:\\Saver\\common_res.dll");
  // The program's own folder is trusted as it is, even when not on a local drive.
  EXPECT_EQ(ResolveModulePath(u"common_res.dll", u"\\\\host\\savers"), u"\\\\host\\savers\\common_res.dll");
  // Without a folder the bare name is refused instead of being handed back, since a bare name
  // given to the Windows loader would be looked for along its search path.
  EXPECT_EQ(ResolveModulePath(u"common_res.dll", u""), u"");
}

TEST(ModulePath, KeysIgnoreCaseAndSeparatorSpelling) {
  // Folding case and slashes lets one module reached by two spellings share a key.
  EXPECT_EQ(ModulePathKey(u"c:\\Saver\\Common_Res.DLL"), ModulePathKey(u"C:/SAVER/common_res.dll"));
  // The folder is part of the key, so modules of the same name in two places stay apart.
  EXPECT_NE(ModulePathKey(u"C:\\Saver\\common_res.dll"), ModulePathKey(u"C:\\Elsewhere\\common_res.dll"));
}

}  // namespace
}  // namespace zv
