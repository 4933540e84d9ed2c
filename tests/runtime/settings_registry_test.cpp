/*
 * Checks reading and writing of settings in the real registry, under a key that belongs to this
 * test process. The fixture opens the key before a test and deletes the whole tree after it. Tests
 * write through the helpers and read back through a second handle or the plain registry calls, so
 * that what is stored is checked too.
 */
#include <gtest/gtest.h>

#include <string>

#include "settings_registry.h"

namespace {

// A key of its own under the test prefix's HKEY_CURRENT_USER, removed afterwards.
class SettingsRegistry : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of each other's keys.
    path_ = L"Software\\Pixelmoor\\ZentavoTests\\" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    key_ = OpenSettingsKey(path_.c_str());
    ASSERT_NE(key_, nullptr);
  }
  // Also runs when SetUp failed, so the key may be null here. Deleting the tree takes subkeys such
  // as "Screen 2" with it.
  void TearDown() override {
    if (key_) RegCloseKey(key_);
    RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
  }
  std::wstring path_;
  HKEY key_ = nullptr;
};

TEST_F(SettingsRegistry, DwordValuesRoundTripAndMissingOnesKeepTheirDefault) {
  // Nothing is written yet, so the second argument must come back unchanged.
  EXPECT_EQ(ReadDwordValue(key_, kSoundVolumeValue, 100), 100u);
  EXPECT_EQ(ReadDwordValue(key_, kMuteSoundValue, 0), 0u);
  WriteDwordValue(key_, kSoundVolumeValue, 50);
  WriteDwordValue(key_, kMuteSoundValue, 1);
  // A fresh open sees what was written.
  HKEY again = OpenSettingsKey(path_.c_str());
  EXPECT_EQ(ReadDwordValue(again, kSoundVolumeValue, 100), 50u);
  EXPECT_EQ(ReadDwordValue(again, kMuteSoundValue, 0), 1u);
  RegCloseKey(again);
}

// The quote characters are part of the stored name: the plain query finds the value with them and
// fails without them.
TEST_F(SettingsRegistry, ValueNamesCarryTheirQuotes) {
  WriteDwordValue(key_, kPicturePositionValue, 1);
  DWORD value = 0, size = sizeof(value);
  EXPECT_EQ(RegQueryValueExW(key_, L"\"PicPos\"", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(value, 1u);
  EXPECT_NE(RegQueryValueExW(key_, L"PicPos", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
}

// The string "50" is not converted to a number. A GUID takes 16 bytes, so stored values of 4 and
// 40 bytes are both refused, and the short one leaves the caller's GUID untouched.
TEST_F(SettingsRegistry, ValuesOfTheWrongTypeOrSizeReadAsTheDefault) {
  const wchar_t text[] = L"50";
  RegSetValueExW(key_, kSoundVolumeValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof(text));
  EXPECT_EQ(ReadDwordValue(key_, kSoundVolumeValue, 100), 100u);
  const BYTE shortId[4] = {1, 2, 3, 4};
  WriteBinaryValue(key_, L"Adapter ID", shortId, sizeof(shortId));
  GUID id{};
  EXPECT_FALSE(ReadBinaryValue(key_, L"Adapter ID", &id, sizeof(id)));
  EXPECT_EQ(id, GUID{});
  BYTE longId[40] = {};
  WriteBinaryValue(key_, L"Adapter ID", longId, sizeof(longId));
  EXPECT_FALSE(ReadBinaryValue(key_, L"Adapter ID", &id, sizeof(id)));
}

TEST_F(SettingsRegistry, BinaryValuesAndScreenSubkeysRoundTrip) {
  const GUID written = {0x12345678, 0x9abc, 0xdef0, {1, 2, 3, 4, 5, 6, 7, 8}};
  HKEY screen = OpenScreenKey(key_, 2);
  ASSERT_NE(screen, nullptr);
  WriteBinaryValue(screen, L"Adapter ID", &written, sizeof(written));
  WriteDwordValue(screen, L"Width", 800);
  RegCloseKey(screen);
  // Opened by its literal name to pin the subkey that number 2 leads to.
  HKEY named;
  ASSERT_EQ(RegOpenKeyExW(key_, L"Screen 2", 0, KEY_READ, &named), ERROR_SUCCESS);
  GUID read{};
  EXPECT_TRUE(ReadBinaryValue(named, L"Adapter ID", &read, sizeof(read)));
  EXPECT_EQ(read, written);
  EXPECT_EQ(ReadDwordValue(named, L"Width", 0), 800u);
  RegCloseKey(named);
}

// A null key is a valid argument to these helpers, so callers can go on with defaults when no key
// could be opened.
TEST(SettingsRegistryNullKey, ReadsGiveDefaultsAndWritesAreSkipped) {
  EXPECT_EQ(ReadDwordValue(nullptr, L"x", 7), 7u);
  WriteDwordValue(nullptr, L"x", 1);
  GUID id{};
  EXPECT_FALSE(ReadBinaryValue(nullptr, L"x", &id, sizeof(id)));
  EXPECT_EQ(OpenScreenKey(nullptr, 1), nullptr);
}

}  // namespace
