#include <gtest/gtest.h>

#include "saver_mode.h"

namespace {

struct Case {
  const wchar_t* commandLine;
  SaverMode mode;
  uintptr_t parent;
};

class ParseCommandLineTest : public ::testing::TestWithParam<Case> {};

TEST_P(ParseCommandLineTest, GivesModeAndParent) {
  const Case& c = GetParam();
  const CommandLineChoice choice = ParseCommandLine(c.commandLine);
  EXPECT_EQ(choice.mode, c.mode) << testing::PrintToString(std::wstring(c.commandLine));
  EXPECT_EQ(choice.parentWindow, c.parent);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, ParseCommandLineTest,
    ::testing::Values(
        // Only the program name: the settings.
        Case{L"zentavo.scr", SaverMode::Configure, 0},
        Case{L"\"C:\\Program Files\\zentavo.scr\"", SaverMode::Configure, 0},
        Case{L"", SaverMode::Configure, 0},
        Case{L"zentavo.scr ", SaverMode::Configure, 0},
        Case{L"zentavo.scr /", SaverMode::Configure, 0},
        Case{L"zentavo.scr /c", SaverMode::Configure, 0},
        Case{L"zentavo.scr /c:1234", SaverMode::Configure, 1234},
        Case{L"zentavo.scr /C 99", SaverMode::Configure, 99},
        Case{L"zentavo.scr /p 5678", SaverMode::Preview, 5678},
        Case{L"zentavo.scr /p", SaverMode::Preview, 0},
        Case{L"zentavo.scr /p garbage", SaverMode::Preview, 0},
        Case{L"zentavo.scr /s", SaverMode::FullScreen, 0},
        Case{L"zentavo.scr /x", SaverMode::FullScreen, 0},
        Case{L"zentavo.scr -S", SaverMode::FullScreen, 0},
        Case{L"zentavo.scr /s 123", SaverMode::FullScreen, 0},
        Case{L"zentavo.scr /t", SaverMode::TestWindow, 0},
        Case{L"zentavo.scr /r", SaverMode::Inert, 0},
        Case{L"zentavo.scr /a 77", SaverMode::ChangePassword, 77},
        Case{L"zentavo.scr /A", SaverMode::ChangePassword, 0},
        // A quoted name with blanks and switch characters is skipped whole.
        Case{L"\"C:\\My Savers\\zen-tavo /s.scr\" /p 12", SaverMode::Preview, 12},
        Case{L"\"C:\\My Savers\\zentavo.scr\"/p 12", SaverMode::Preview, 12},
        // An unclosed quote leaves nothing after the name.
        Case{L"\"C:\\My Savers\\zentavo.scr /s", SaverMode::Configure, 0},
        // The unquoted name ends at the first blank.
        Case{L"C:\\savers\\zentavo.scr -p 42", SaverMode::Preview, 42},
        Case{L"C:\\a-b\\zentavo.scr", SaverMode::Configure, 0},
        // Text before the switch is passed over.
        Case{L"zentavo.scr xyz /t", SaverMode::TestWindow, 0},
        // A number too large for a handle saturates instead of wrapping round.
        Case{L"zentavo.scr /p 99999999999999999999999999", SaverMode::Preview, UINTPTR_MAX}));

}  // namespace
