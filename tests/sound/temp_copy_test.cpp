// Temporary copies of sound files under Wine: each is a new file of its own inside the
// temporary folder whatever name the document gives, is removed with its owner, and never
// overwrites or removes a file it did not make. The playlist's items go through them.
#include "sound/temp_copy.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "resources/document_adapters.h"
#include "sound/playlist_copy.h"

namespace zv {
namespace {

// Exercises TempCopy, and WriteMissingCopy on top of it, against real files in the temporary
// folder. The helpers go through the Windows API, so the tests see what is on disk and not just
// what a call returned. Where removal matters, a test saves the path while the copy is alive, ends
// the copy and then looks for the file. In the later tests Item builds the playlist entry, and the
// vector given to WriteMissingCopy owns the copies, so the files last as long as its elements.
// Bytes leaves out the terminating zero.
std::vector<uint8_t> Bytes(const char* text) { return std::vector<uint8_t>(text, text + std::char_traits<char>::length(text)); }

// Also true for a folder, since only a failed attribute query counts as missing.
bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Reads at most 4096 bytes, plenty for the short texts used here. Sharing only reading makes the
// open fail while another handle can write to the file, so a copy left open for writing would show
// as "<missing>".
std::string Contents(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<missing>";
  std::string text(4096, '\0');
  DWORD got = 0;
  ReadFile(file, text.data(), DWORD(text.size()), &got, nullptr);
  CloseHandle(file);
  text.resize(got);
  return text;
}

// A file of the test's own in the temporary folder, removed at the end.
struct OwnFile {
  // CREATE_ALWAYS replaces a leftover from an earlier run. The handle is closed at once because it
  // shares nothing, and the code under test has to open the file.
  explicit OwnFile(const std::wstring& name, const char* text) : path(TempFolder() + name) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, text, DWORD(std::char_traits<char>::length(text)), &written, nullptr);
    CloseHandle(file);
  }
  ~OwnFile() { DeleteFileW(path.c_str()); }
  std::wstring path;
};

// Keeps the trailing backslash so that the result can equal TempFolder(), which ends in one.
// Without any backslash, npos + 1 wraps to 0 and the result is empty.
std::wstring FolderOf(const std::wstring& path) { return path.substr(0, path.find_last_of(L'\\') + 1); }

TEST(TempCopy, WritesItsBytesToANewFileInTheTemporaryFolderAndRemovesItWhenDestroyed) {
  ASSERT_FALSE(TempFolder().empty());
  const std::vector<uint8_t> bytes = Bytes("ID3 some sound");
  std::wstring path;
  {
    TempCopy copy;
    ASSERT_TRUE(copy.Write(u"C:\\Music\\song.mp3", bytes.data(), bytes.size()));
    path = copy.path();
    EXPECT_EQ(FolderOf(path), TempFolder());
    // The last 9 characters are the dash and the plain name; what precedes them depends on the
    // process and the serial.
    EXPECT_EQ(path.substr(path.size() - 9), L"-song.mp3");
    EXPECT_EQ(Contents(path), "ID3 some sound");
  }
  EXPECT_FALSE(Exists(path));
}

TEST(TempCopy, AHostileStoredNameStaysAPlainFileOfTheTemporaryFolder) {
  const std::vector<uint8_t> bytes = Bytes("x");
  for (std::u16string_view stored : {u"..\\..\\..\\evil.mp3", u"C:\\windows\\win.ini", u"CON", u"nul.mp3",
                                     u"song.mp3:stream", u"a/../../b.mp3", u"..", u"", u"Z:\\tmp\\x. . ",
                                     u"\\\\.\\C:\\d.mp3"}) {
    TempCopy copy;
    ASSERT_TRUE(copy.Write(stored, bytes.data(), bytes.size())) << std::string(stored.begin(), stored.end());
    // The cut is at the last backslash, so equality rules out a subfolder as well as a path
    // elsewhere.
    EXPECT_EQ(FolderOf(copy.path()), TempFolder());
    // Reading the byte back shows that names such as CON reached a real file and not a device.
    EXPECT_EQ(Contents(copy.path()), "x");
  }
}

TEST(TempCopy, TwoItemsOfTheSameNameHaveCopiesOfTheirOwn) {
  const std::vector<uint8_t> first = Bytes("first"), second = Bytes("second");
  TempCopy a, b;
  ASSERT_TRUE(a.Write(u"C:\\one\\song.mp3", first.data(), first.size()));
  ASSERT_TRUE(b.Write(u"D:\\two\\song.mp3", second.data(), second.size()));
  EXPECT_NE(a.path(), b.path());
  const std::wstring kept = b.path();
  a.Remove();
  // This would read "<missing>" if both items shared one path.
  EXPECT_EQ(Contents(kept), "second");
}

TEST(TempCopy, AFileAlreadyAtTheStoredNameIsNeitherOverwrittenNorRemoved) {
  // Lies in the temporary folder itself, under the plain name that the copies also end in.
  OwnFile original(L"song.mp3", "original");
  const std::vector<uint8_t> bytes = Bytes("document");
  {
    TempCopy written, copied;
    ASSERT_TRUE(written.Write(Utf16Of(original.path), bytes.data(), bytes.size()));
    ASSERT_TRUE(copied.CopyFrom(Utf16Of(original.path)));
    EXPECT_NE(written.path(), original.path);
    EXPECT_NE(copied.path(), original.path);
    EXPECT_EQ(Contents(copied.path()), "original");
  }
  // Both copies are gone by now, so this also shows that removing them spared the original.
  EXPECT_EQ(Contents(original.path), "original");
}

TEST(TempCopy, CopiesOnlyAnOrdinaryLocalFile) {
  const std::wstring folder = TempFolder();
  // Each source fails for its own reason: a missing file, a relative name, the temporary folder
  // itself (its path without the last backslash), a device name, a device path and a share.
  for (const std::wstring& source : {std::wstring(L"C:\\no such folder\\gone.mp3"), std::wstring(L"song.mp3"),
                                     folder.substr(0, folder.size() - 1), std::wstring(L"C:\\x\\NUL"),
                                     std::wstring(L"\\\\.\\NUL"), std::wstring(L"\\\\server\\share\\a.mp3")}) {
    TempCopy copy;
    EXPECT_FALSE(copy.CopyFrom(Utf16Of(source))) << std::string(source.begin(), source.end());
    EXPECT_TRUE(copy.empty());
  }
}

TEST(TempCopy, AMovedCopyIsRemovedOnceByItsNewOwner) {
  const std::vector<uint8_t> bytes = Bytes("x");
  std::vector<TempCopy> copies;
  TempCopy copy;
  ASSERT_TRUE(copy.Write(u"a.mp3", bytes.data(), bytes.size()));
  const std::wstring path = copy.path();
  copies.push_back(std::move(copy));
  copies.emplace_back();  // the vector moves its elements as it grows
  // Looking at the moved-from object is intended: if it still held the path, its destructor could
  // remove a file that now belongs to the vector.
  EXPECT_TRUE(copy.empty());
  EXPECT_TRUE(Exists(path));
  copies.clear();
  EXPECT_FALSE(Exists(path));
}

// Null `bytes` makes an item that has a path but no embedded contents.
KL_AudioFile Item(std::u16string path, const char* bytes) {
  KL_AudioFile item;
  item.file.AssignPath(std::move(path));
  if (bytes) item.file.SetBytes(bytes, int32_t(std::char_traits<char>::length(bytes)));
  return item;
}

TEST(WriteMissingCopy, AnEmbeddedFileMissingOnDiskIsWrittenToACopyThatBecomesItsPath) {
  std::vector<TempCopy> copies;
  KL_AudioFile item = Item(u"C:\\Users\\author\\Music\\missing.mp3", "embedded");
  WriteMissingCopy(item, &copies);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(WideOf(item.file.Path()), copies[0].path());
  EXPECT_EQ(Contents(copies[0].path()), "embedded");
  // Once the copy is written, the item no longer holds the embedded bytes; it refers to the file
  // alone.
  EXPECT_EQ(item.file.Data(), nullptr);
  const std::wstring path = copies[0].path();
  copies.clear();
  EXPECT_FALSE(Exists(path));
}

TEST(WriteMissingCopy, AFileFoundAtItsStoredPathPlaysInPlaceAndIsKept) {
  OwnFile onDisk(L"zv-test-on-disk.mp3", "on disk");
  std::vector<TempCopy> copies;
  // The embedded text differs from the text on disk, so the final check would notice if it had
  // been written over the file.
  KL_AudioFile item = Item(Utf16Of(onDisk.path), "embedded");
  WriteMissingCopy(item, &copies);
  EXPECT_TRUE(copies.empty());
  EXPECT_EQ(WideOf(item.file.Path()), onDisk.path);
  // The embedded bytes are dropped here too, although no copy was made.
  EXPECT_EQ(item.file.Data(), nullptr);
  EXPECT_EQ(item.file.Size(), 0);
  copies.clear();
  EXPECT_EQ(Contents(onDisk.path), "on disk");
}

TEST(WriteMissingCopy, ItemsWithoutBytesOrWithAStoredPathOfNoLocalFileAreHandledSafely) {
  std::vector<TempCopy> copies;
  KL_AudioFile none = Item(u"C:\\Music\\none.mp3", nullptr);
  WriteMissingCopy(none, &copies);
  EXPECT_TRUE(copies.empty());
  EXPECT_EQ(none.file.Path(), u"C:\\Music\\none.mp3");
  // A share or a relative name is never looked up: the embedded bytes are used.
  KL_AudioFile share = Item(u"\\\\server\\share\\song.mp3", "bytes");
  // `copies` is still empty from the first item, so the one entry expected next belongs to the
  // share.
  WriteMissingCopy(share, &copies);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(FolderOf(copies[0].path()), TempFolder());
}

}  // namespace
}  // namespace zv
