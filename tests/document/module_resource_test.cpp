// Embedded files that name a resource module: the lookup order of LoadFromModule, natively
// through a recording platform and under Wine through the Win32 platform and a real module.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "document/file_data.h"
#include "document/file_link.h"
#include "document/platform.h"
#ifdef _WIN32
#include "document/resource_module_win.h"
#endif

namespace zv {
namespace {

// Checks how a file record that names a resource module gets its bytes, and where a link's time
// stamp comes from. LoadFromModule asks the installed platform for one resource type and load kind
// after another and fills the record from the first hit. The fixture tests install a platform that
// answers from a table and notes the order of the questions. The Windows tests leave the default
// platform in place and load real modules beside the executable. Text turns a record's bytes into
// a string, with an empty one for a null pointer.
std::string Text(const FileBytes& f) {
  return f.Data() ? std::string(reinterpret_cast<const char*>(f.Data()), static_cast<size_t>(f.Size())) : "";
}

// Answers from a fixed table and records each lookup.
class RecordingPlatform final : public DocumentPlatform {
 public:
  // An entry answers just when number, type and load kind all match, so a test can place a
  // resource where a single lookup step finds it.
  struct Entry {
    uint32_t id;
    ModuleResourceType type;
    ModuleLoadKind load;
    std::string bytes;
  };
  std::vector<Entry> entries;
  std::vector<std::pair<ModuleResourceType, ModuleLoadKind>> asked;

  // The question is noted before the search, so misses appear in the list too. The module name is
  // ignored. The returned span points into the entry's own string, so entries must not change
  // while a caller still uses it.
  std::optional<std::span<const uint8_t>> FindModuleResource(std::u16string_view, uint32_t id, ModuleResourceType type,
                                                             ModuleLoadKind load) override {
    asked.emplace_back(type, load);
    for (const Entry& e : entries)
      if (e.id == id && e.type == type && e.load == load)
        return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(e.bytes.data()), e.bytes.size());
    return std::nullopt;
  }
  std::optional<int64_t> FileModificationTime(std::u16string_view) override { return 1700000000; }
};

class InstalledPlatform : public ::testing::Test {
 protected:
  // The platform is a member of the fixture, so it has to be uninstalled before the fixture is
  // destroyed, or the global pointer would outlive it.
  void TearDown() override { InstallDocumentPlatform(nullptr); }
  RecordingPlatform platform;
};

TEST_F(InstalledPlatform, LooksForKlrThenRcdataThenKlrInTheModuleMappedAsAnImage) {
  using T = ModuleResourceType;
  using L = ModuleLoadKind;
  // "late" is reachable by the third lookup alone and "effect" by the second, so together they
  // show that the search goes on after a miss and stops at a hit.
  platform.entries = {{3, T::Klr, L::ImageResource, "late"}, {4, T::RcData, L::DataFile, "effect"}};
  InstallDocumentPlatform(&platform);
  FileData late(3, u"m.dll");
  EXPECT_TRUE(late.LoadFromModule());
  EXPECT_EQ(Text(late), "late");
  // The list keeps growing over loads, so it's compared before the second record is loaded.
  EXPECT_EQ(platform.asked, (std::vector<std::pair<T, L>>{{T::Klr, L::DataFile}, {T::RcData, L::DataFile},
                                                          {T::Klr, L::ImageResource}}));
  FileData effect(4, u"m.dll");
  EXPECT_TRUE(effect.LoadFromModule());
  EXPECT_EQ(Text(effect), "effect");

  FileData missing(9, u"m.dll");
  // The record starts with a byte of its own, so a load that cleared it before searching would be
  // noticed.
  const uint8_t keep[] = {'k'};
  missing.SetBytes(keep, 1);
  EXPECT_FALSE(missing.LoadFromModule());
  EXPECT_EQ(Text(missing), "k");  // unchanged
}

TEST_F(InstalledPlatform, LinkFromAPathTakesTheFileTime) {
  InstallDocumentPlatform(&platform);
  // The table platform gives every path the same time, so the file doesn't have to exist.
  EXPECT_EQ(KL_FileLink3(std::u16string(u"C:\\x.png")).Stamp(), 1700000000);
}

#ifdef _WIN32
// The module built from module_test_resources.rc, beside this executable.
std::u16string TestModule() { return u"document_test_resources.dll"; }

// Resource 5 exists as KLR, 75 as RCDATA and 76 as both, where KLR wins because it is asked for
// first. Number 77 is in neither, and its record keeps a null data pointer.
TEST(Win32Platform, LoadsKlrAndRcdataFromARealModule) {
  FileData klr(5, TestModule());
  ASSERT_TRUE(klr.LoadFromModule());
  EXPECT_EQ(Text(klr), "klr five");
  FileData rcdata(75, TestModule());
  ASSERT_TRUE(rcdata.LoadFromModule());
  EXPECT_EQ(Text(rcdata), "rcdata seventy-five");
  FileData both(76, TestModule());
  ASSERT_TRUE(both.LoadFromModule());
  EXPECT_EQ(Text(both), "klr wins");
  FileData none(77, TestModule());
  EXPECT_FALSE(none.LoadFromModule());
  EXPECT_EQ(none.Data(), nullptr);
  FileData noModule(5, u"no_such_module.dll");
  EXPECT_FALSE(noModule.LoadFromModule());
  // Number 5 exists in the test module, so here it's the empty module name that makes the load
  // fail.
  FileData empty(5, u"");
  EXPECT_FALSE(empty.LoadFromModule());
}

TEST(Win32Platform, NoCodeOfADocumentsModuleEverRuns) {
  FileData found(9, u"document_test_code.dll");
  ASSERT_TRUE(found.LoadFromModule());
  EXPECT_EQ(Text(found), "klr beside code");
  FileData missing(77, u"document_test_code.dll");  // looked for in every way there is
  EXPECT_FALSE(missing.LoadFromModule());
  // With no buffer the call returns the size it would need, or 0 if the variable isn't set. The
  // module's entry point sets it to "1", which would give 2.
  EXPECT_EQ(GetEnvironmentVariableW(L"ZV_TEST_MODULE_CODE_RAN", nullptr, 0), 0u)
      << "the module's entry point ran";
  // The mark itself works: a normal load runs the entry point.
  HMODULE run = LoadLibraryW(L"document_test_code.dll");
  ASSERT_NE(run, nullptr);
  // FreeLibrary doesn't clear the variable, so this ordinary load has to come after the check
  // above.
  EXPECT_NE(GetEnvironmentVariableW(L"ZV_TEST_MODULE_CODE_RAN", nullptr, 0), 0u);
  FreeLibrary(run);
}

TEST(Win32Platform, ModulesOnlyBesideTheProgramOrOnALocalDrive) {
  // The full path of the module that loads by its bare name. The device spellings below are built
  // from this same path, so they are refused for their form and not because the file is absent.
  const std::u16string own = RunningProgramFolder() + u"\\" + TestModule();
  FileData byPath(5, own);
  EXPECT_TRUE(byPath.LoadFromModule());
  for (const std::u16string& refused : {u"\\\\?\\" + own, u"\\\\.\\" + own, u"\\\\host\\share\\" + TestModule(),
                                        u"tests\\" + TestModule()}) {
    FileData record(5, refused);
    EXPECT_FALSE(record.LoadFromModule()) << std::string(refused.begin(), refused.end());
  }
}

TEST(Win32Platform, FileStampIsTheModificationTime) {
  const char* name = "document_stamp_probe.txt";
  // The file is created here so that its modification time is the present. It's removed before the
  // stamp is checked, so a failed check leaves nothing behind.
  std::FILE* f = std::fopen(name, "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("x", f);
  std::fclose(f);
  const int64_t stamp = KL_FileLink3(std::u16string(u"document_stamp_probe.txt")).Stamp();
  std::remove(name);
  EXPECT_GT(stamp, 1600000000);  // seconds since 1970, now
  // A file that can't be found gives stamp 0, not an error.
  EXPECT_EQ(KL_FileLink3(std::u16string(u"no_such_file.png")).Stamp(), 0);
}
#endif

}  // namespace
}  // namespace zv
