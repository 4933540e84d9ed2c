/*
 * Checks three choices made over a device's list of display modes: the mode offered, the mode a
 * full-screen run starts in, and the next lower mode to fall back to. Device and Adapter build
 * records from short lists, and the results are indexes into those lists. The first two choices
 * return an index, while FindNextLowerMode changes chosenMode in the record and returns whether it
 * found one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "mode_choice.h"

namespace {

constexpr D3DFORMAT X8 = D3DFMT_X8R8G8B8, A8 = D3DFMT_A8R8G8B8, R565 = D3DFMT_R5G6B5, X555 = D3DFMT_X1R5G5B5;

struct Mode {
  UINT w, h;
  D3DFORMAT f;
};

// The chosen index is stored unchecked, which lets a case start from one outside the list.
std::unique_ptr<DeviceRecord> Device(D3DDEVTYPE type, const std::vector<Mode>& modes, int chosen = 0) {
  auto d = std::make_unique<DeviceRecord>();
  *d = DeviceRecord{};
  d->type = type;
  // Modes keep the order of the list, so an expected index is simply a position in the case's
  // braces.
  for (const Mode& m : modes) d->modes[d->modeCount++] = ModeRecord{m.w, m.h, m.f, 0, D3DFMT_D16};
  d->chosenMode = chosen;
  return d;
}

// A user mode of 0 by 0 with an unknown format stands for no choice.
std::unique_ptr<AdapterRecord> Adapter(UINT desktopW, UINT desktopH, Mode user = {0, 0, D3DFMT_UNKNOWN}) {
  auto a = std::make_unique<AdapterRecord>();
  *a = AdapterRecord{};
  a->desktopMode = D3DDISPLAYMODE{desktopW, desktopH, 60, X8};
  a->userWidth = user.w;
  a->userHeight = user.h;
  a->userFormat = user.f;
  return a;
}

// With X8, R565 at 640 by 480 the 16-bit one wins, index 1. With A8, X8 there is no 16-bit one, so
// the later wins, again index 1. Without that size the answer is 0.
TEST(ModeChoice, TheOfferedModeIs640By480At16BitsElseTheLast640By480) {
  EXPECT_EQ(ChooseOfferedMode(*Device(D3DDEVTYPE_HAL, {{640, 480, X8}, {640, 480, R565}, {800, 600, X8}})), 1);
  EXPECT_EQ(ChooseOfferedMode(*Device(D3DDEVTYPE_HAL, {{640, 480, A8}, {640, 480, X8}, {800, 600, X8}})), 1);
  EXPECT_EQ(ChooseOfferedMode(*Device(D3DDEVTYPE_HAL, {{800, 600, X8}, {1024, 768, X8}})), 0);
}

struct FullScreenCase {
  const char* name;
  D3DDEVTYPE type;
  std::vector<Mode> modes;
  UINT desktopW, desktopH;
  // Empty braces give zeros, and D3DFMT_UNKNOWN is zero too, so {} equals Adapter's default.
  Mode user;
  int expected;
};

class FullScreenMode : public ::testing::TestWithParam<FullScreenCase> {};

TEST_P(FullScreenMode, StartsAtTheRightMode) {
  const FullScreenCase& c = GetParam();
  EXPECT_EQ(ChooseFullScreenMode(*Adapter(c.desktopW, c.desktopH, c.user), *Device(c.type, c.modes)), c.expected)
      << c.name;
}

// For a hardware device the cases rank the user's mode first, then the desktop's size at 32 bits,
// then the first mode of that size, then mode 0. The software cases go by height instead: of 400,
// 480 and 600 the 480 wins, although the desktop is 768 high.
INSTANTIATE_TEST_SUITE_P(
    Cases, FullScreenMode,
    ::testing::Values(
        FullScreenCase{"desktop size at 32 bits",
                       D3DDEVTYPE_HAL,
                       {{640, 480, X8}, {1920, 1080, R565}, {1920, 1080, X8}, {2560, 1440, X8}},
                       1920, 1080, {}, 2},
        FullScreenCase{"desktop size, no 32-bit mode: the first of that size",
                       D3DDEVTYPE_HAL, {{640, 480, X8}, {1024, 768, R565}, {1024, 768, X555}}, 1024, 768, {}, 1},
        FullScreenCase{"no mode of the desktop's size: mode 0",
                       D3DDEVTYPE_HAL, {{640, 480, X8}, {800, 600, X8}}, 1280, 1024, {}, 0},
        FullScreenCase{"the user's mode wins when the device has it",
                       D3DDEVTYPE_HAL, {{640, 480, X8}, {800, 600, X8}, {1024, 768, X8}}, 1024, 768,
                       {800, 600, X8}, 1},
        FullScreenCase{"a user mode the device lacks is passed over",
                       D3DDEVTYPE_HAL, {{640, 480, X8}, {1024, 768, X8}}, 1024, 768, {800, 600, X8}, 1},
        FullScreenCase{"software: the smallest height other than 400",
                       D3DDEVTYPE_SW, {{640, 400, X8}, {640, 480, X8}, {800, 600, X8}}, 1024, 768, {}, 1},
        FullScreenCase{"software: a 16-bit mode keeps its place among equal heights",
                       D3DDEVTYPE_SW, {{640, 480, R565}, {640, 480, X8}, {800, 600, X8}}, 1024, 768, {}, 0},
        FullScreenCase{"software: a later mode replaces a 32-bit one of equal height",
                       D3DDEVTYPE_SW, {{640, 480, X8}, {640, 480, A8}, {800, 600, X8}}, 1024, 768, {}, 1}));

struct LowerCase {
  const char* name;
  std::vector<Mode> modes;
  int from;
  int expected;  // -1: none
};

class NextLowerMode : public ::testing::TestWithParam<LowerCase> {};

TEST_P(NextLowerMode, FallsBackOneStep) {
  const LowerCase& c = GetParam();
  auto device = Device(D3DDEVTYPE_HAL, c.modes, c.from);
  const bool found = FindNextLowerMode(*device);
  EXPECT_EQ(found, c.expected >= 0) << c.name;
  // A failed search must leave the chosen index as it was, even one outside the list.
  EXPECT_EQ(device->chosenMode, c.expected >= 0 ? c.expected : c.from) << c.name;
}

// Areas decide once no 16-bit mode of the same size is left: below 1024 x 768 = 786432, the 480000
// of 800 x 600 beats the 307200 of 640 x 480. A 32-bit mode without a 16-bit twin goes straight to
// this step, as the third case shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, NextLowerMode,
    ::testing::Values(
        LowerCase{"a 32-bit mode first drops to 16 bits at the same size",
                  {{800, 600, R565}, {1024, 768, R565}, {1024, 768, X8}}, 2, 1},
        LowerCase{"then to the largest smaller area", {{640, 480, X8}, {800, 600, X8}, {1024, 768, R565}}, 2, 1},
        LowerCase{"between equal areas a 32-bit mode wins over an earlier 16-bit one",
                  {{640, 480, R565}, {640, 480, X8}, {800, 600, X8}}, 2, 1},
        LowerCase{"an earlier 32-bit mode of equal area is kept",
                  {{640, 480, X8}, {640, 480, R565}, {800, 600, R565}}, 2, 0},
        LowerCase{"nothing below the smallest", {{640, 480, X8}, {800, 600, X8}}, 0, -1},
        LowerCase{"a chosen index outside the list finds nothing", {{640, 480, X8}}, 5, -1}));

}  // namespace
