#include <gtest/gtest.h>

#include "browser_command.h"

namespace {

constexpr const wchar_t* kUrl = L"https://www.example.com/page/?a=1&b=2";

struct Case {
  const wchar_t* command;
  const wchar_t* url;
  const wchar_t* expected;  // null: no command at all
};

class BrowserCommand : public ::testing::TestWithParam<Case> {};

TEST_P(BrowserCommand, PutsTheQuotedUrlInPlace) {
  const Case& c = GetParam();
  const auto line = BuildBrowserCommand(c.command, c.url);
  if (!c.expected) {
    EXPECT_FALSE(line.has_value());
  } else {
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(*line, c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, BrowserCommand,
    ::testing::Values(
        Case{L"\"C:\\Browser\\browser.exe\" -osint -url \"%1\"", kUrl,
             L"\"C:\\Browser\\browser.exe\" -osint -url \"https://www.example.com/page/?a=1&b=2\""},
        Case{L"\"C:\\Browser\\browser.exe\" \"%1\" --new", kUrl,
             L"\"C:\\Browser\\browser.exe\" \"https://www.example.com/page/?a=1&b=2\" --new"},
        // No quoted placeholder: the URL follows, quoted.
        Case{L"C:\\windows\\system32\\winebrowser.exe -nohome", kUrl,
             L"C:\\windows\\system32\\winebrowser.exe -nohome \"https://www.example.com/page/?a=1&b=2\""},
        Case{L"browser.exe %1", kUrl, L"browser.exe %1 \"https://www.example.com/page/?a=1&b=2\""},
        // Percent signs of the registry text are only text, never a format.
        Case{L"browser.exe %s %n %x \"%1\"", kUrl,
             L"browser.exe %s %n %x \"https://www.example.com/page/?a=1&b=2\""},
        Case{L"browser.exe %s%s%s%s", L"https://a/%s", L"browser.exe %s%s%s%s \"https://a/%s\""},
        // Only the first placeholder takes the URL.
        Case{L"b.exe \"%1\" \"%1\"", L"https://a/", L"b.exe \"https://a/\" \"%1\""},
        // Nothing to run, or a URL that would break out of its quotes.
        Case{L"", kUrl, nullptr},
        Case{L"browser.exe", L"", nullptr},
        Case{L"browser.exe \"%1\"", L"https://a/\" & calc", nullptr}));

}  // namespace
