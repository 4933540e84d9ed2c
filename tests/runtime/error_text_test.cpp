/*
 * Checks the message loaded for an error code, and the flag that tells whether the code has a text
 * of its own. The table runs one code at a time through LoadErrorText with ample room; the last
 * test gives it a buffer that is too short.
 */
#include <gtest/gtest.h>

#include <string>

#include "error_codes.h"

namespace {

struct Case {
  // Unsigned, because brace initialisation refuses to narrow a value such as 0x80004005 to
  // int32_t; the test casts it for the call.
  uint32_t code;
  const wchar_t* text;
  bool own;
};

class ErrorTextTest : public ::testing::TestWithParam<Case> {};

TEST_P(ErrorTextTest, LoadsTheCodesMessage) {
  const Case& c = GetParam();
  wchar_t buffer[400];
  // The buffer is filled even when the result is false, so the text is compared in both cases.
  const bool own = LoadErrorText(GetModuleHandleW(nullptr), int32_t(c.code), buffer, 400);
  EXPECT_EQ(std::wstring(buffer), c.text) << std::hex << c.code;
  EXPECT_EQ(own, c.own) << std::hex << c.code;
}

// The shared text for codes without their own, 0 included.
constexpr const wchar_t* kUnspecified = L"There was an unspecified problem with this screen saver.";

INSTANTIATE_TEST_SUITE_P(
    Codes, ErrorTextTest,
    ::testing::Values(
        Case{0x80004005u, kUnspecified, false},
        Case{0x82000001u, L"Direct3D 8.0 could not be initialized.  Please install the latest version of DirectX.", true},
        Case{0x82000007u, L"Could not initialize the screen saver.", true},
        Case{0x8200000Eu, L"Could not create the Direct3D device.", true},
        Case{0x82000003u, L"Could not find any compatible Direct3D devices.", true},
        Case{0x82000005u, L"No hardware-accelerated Direct3D devices were found.", true},
        Case{0x82000006u,
             L"This screen saver requires functionality that is not available on your Direct3D hardware accelerator.",
             true},
        Case{0x82000009u,
             L"This screen saver requires functionality that is not available on your Direct3D hardware "
             L"accelerator with the current desktop display settings.",
             true},
        Case{0x8200000Bu, L"Could not load required media.", true},
        Case{0x8200000Cu, L"Could not reset the Direct3D device.", true},
        Case{0x8007000Eu, L"Not enough memory.", true},
        Case{0x8876017Cu, L"Not enough video memory.", true},
        Case{0x8200000Fu, L"No preview available", true},
        // Codes without a text of their own.
        Case{0x8200000Du, kUnspecified, false},
        Case{0u, kUnspecified, false},
        Case{0x88760868u, kUnspecified, false}));

// Eight places hold seven characters and the terminator, which leaves "Could n" of "Could not load
// required media."
TEST(ErrorText, ASmallBufferGetsATerminatedPrefix) {
  wchar_t buffer[8];
  // Filled beforehand, so a terminator in the last place can only come from the call.
  for (wchar_t& c : buffer) c = L'#';
  LoadErrorText(GetModuleHandleW(nullptr), int32_t(0x8200000Bu), buffer, 8);
  EXPECT_EQ(std::wstring(buffer), L"Could n");
}

}  // namespace
