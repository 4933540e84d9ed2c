// The web-page button's browser start: the command registered for http runs with the URL,
// and a value that is not a string or does not fit starts nothing. HKEY_CLASSES_ROOT of
// this process is pointed at a private key, so the machine's own registration stays as it is.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "web_page.h"

namespace {

constexpr wchar_t kUrl[] = L"https://www.example.com/?utm_source=screensaver";

std::wstring Beside(const wchar_t* name) {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path);
  return folder.substr(0, folder.find_last_of(L"\\/") + 1) + name;
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

class WebPage : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = L"Software\\ZentavoTests\\web-page-" + std::to_wstring(GetCurrentProcessId());
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, root_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &classes_,
                              nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegOverridePredefKey(HKEY_CLASSES_ROOT, classes_), ERROR_SUCCESS);
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    records_ = std::wstring(temp) + L"zv-web-" + std::to_wstring(GetCurrentProcessId()) + L"-";
  }
  void TearDown() override {
    RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
    RegCloseKey(classes_);
    RegDeleteTreeW(HKEY_CURRENT_USER, root_.c_str());
    for (const std::wstring& r : used_) DeleteFileW(r.c_str());
  }

  // The open command of http, as `size` bytes of `type`.
  void SetCommand(DWORD type, const void* bytes, size_t size) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(classes_, L"http\\shell\\open\\command", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, nullptr, 0, type, static_cast<const BYTE*>(bytes), DWORD(size)), ERROR_SUCCESS);
    RegCloseKey(key);
  }
  void SetCommand(const std::wstring& text, DWORD type = REG_SZ) {
    SetCommand(type, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  }

  // The recorder standing in for the browser, with the URL's placeholder and arguments
  // that pad the command to `length` characters.
  static std::wstring RecorderCommand(size_t length) {
    std::wstring command = L"\"" + Beside(L"command_recorder.exe") + L"\" \"%1\" -pad";
    while (command.size() < length) command += L'x';
    return command;
  }

  // Opens the page with the recorder writing to a file of its own; the file's path.
  std::wstring Open(bool* started) {
    const std::wstring record = records_ + std::to_wstring(used_.size()) + L".txt";
    used_.push_back(record);
    SetEnvironmentVariableW(L"ZV_RECORD_FILE", record.c_str());
    *started = OpenWebPage(kUrl);
    return record;
  }

  static std::wstring WaitForRecord(const std::wstring& record) {
    for (int i = 0; i < 200 && !Exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // written and closed
    std::wstring line;
    if (FILE* f = _wfopen(record.c_str(), L"rb")) {
      wchar_t c;
      while (fread(&c, sizeof(c), 1, f) == 1) line += c;
      fclose(f);
    }
    return line;
  }

  HKEY classes_ = nullptr;
  std::wstring root_, records_;
  std::vector<std::wstring> used_;
};

TEST_F(WebPage, TheRegisteredCommandRunsWithTheQuotedUrl) {
  for (DWORD type : {DWORD(REG_SZ), DWORD(REG_EXPAND_SZ)}) {
    SetCommand(RecorderCommand(0), type);
    bool started = false;
    const std::wstring record = Open(&started);
    ASSERT_TRUE(started);
    const std::wstring line = WaitForRecord(record);
    EXPECT_NE(line.find(std::wstring(L"\"") + kUrl + L"\" -pad"), std::wstring::npos) << type;
  }
}

TEST_F(WebPage, ACommandOfAtMost129CharactersRunsAlsoWithoutItsTerminator) {
  const std::wstring longest = RecorderCommand(129);  // 260 bytes with its terminator
  SetCommand(longest);
  bool started = false;
  std::wstring record = Open(&started);
  EXPECT_TRUE(started);
  EXPECT_NE(WaitForRecord(record).find(L"-pad"), std::wstring::npos);
  // A value stored without its terminator is terminated where it ends, not run into
  // whatever follows it. (Wine stores such a value with a terminator added, Windows as it
  // is given.)
  const std::wstring unterminated = RecorderCommand(120);
  SetCommand(REG_SZ, unterminated.data(), unterminated.size() * sizeof(wchar_t));
  record = Open(&started);
  EXPECT_TRUE(started);
  EXPECT_NE(WaitForRecord(record).find(L"-pad"), std::wstring::npos);
}

TEST_F(WebPage, AValueThatDoesNotFitOrIsNoStringStartsNothing) {
  std::vector<std::wstring> records;
  bool started = true;
  // Too long: one character more than fits, and far more. Cut short, either would still
  // start the recorder.
  for (size_t length : {size_t(130), size_t(400)}) {
    SetCommand(RecorderCommand(length));
    records.push_back(Open(&started));
    EXPECT_FALSE(started) << length;
  }
  // The same command stored as other types of value.
  const std::wstring command = RecorderCommand(0);
  std::wstring multi = command;
  multi.push_back(L'\0');
  for (DWORD type : {DWORD(REG_MULTI_SZ), DWORD(REG_BINARY)}) {
    SetCommand(type, multi.c_str(), (multi.size() + 1) * sizeof(wchar_t));
    records.push_back(Open(&started));
    EXPECT_FALSE(started) << type;
  }
  const DWORD number = 1;
  SetCommand(REG_DWORD, &number, sizeof(number));
  records.push_back(Open(&started));
  EXPECT_FALSE(started);
  RegDeleteTreeW(classes_, L"http");
  records.push_back(Open(&started));
  EXPECT_FALSE(started) << "no browser registered";
  std::this_thread::sleep_for(std::chrono::seconds(2));
  for (const std::wstring& record : records) EXPECT_FALSE(Exists(record)) << "a recorder was started";
}

}  // namespace
