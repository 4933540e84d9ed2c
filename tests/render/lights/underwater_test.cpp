// The underwater light's record: the nested underwater effect of current records and the
// halved speed of the oldest ones.
#include <gtest/gtest.h>

#include <algorithm>

#include "document/class_table.h"
#include "render/lights/core/underwater_light.h"
#include "light_record_io.h"

namespace zv::test {
namespace {

// Builds underwater light records as bytes, reads them back with ReadLight and compares both the
// fields and the bytes written again. StoredWater supplies an effect whose values differ from the
// defaults, running Recompute after each Assign. UnderwaterLightRecord puts that effect (or, for
// version 1, a bare speed) inside the light's level and appends the picture, and the tests hand
// the result to the reader.
KL_UnderwaterFX StoredWater() {
  KL_UnderwaterFX water;
  water.amplitude.Assign(80);
  water.amplitude.Recompute();
  water.frequency.Assign(20);
  water.frequency.Recompute();
  water.speed.Assign(40);
  water.speed.Recompute();
  return water;
}

std::vector<uint8_t> UnderwaterLightRecord(int32_t version, uint32_t oldSpeed = 0) {
  RegisterDocumentClasses();  // the time lines of the effect's scene-object level
  DocumentWriter w;
  w.WriteLevel(u"FakeUndervater", version);
  if (version == 1) {
    w.WriteUInt(oldSpeed);
  } else {
    WriteContext ctx = w.Context();
    StoredWater().WriteLevel(ctx);
  }
  PictureLevel(w);
  return w.Take();
}

TEST(UnderwaterRecord, CurrentRecordReadsTheNestedEffectAndWritesTheSameBytes) {
  const std::vector<uint8_t> bytes = UnderwaterLightRecord(2);
  bool whole = false;
  auto light = ReadLight<FakeUndervaterRecord>(bytes, &whole);
  ASSERT_TRUE(light);
  EXPECT_TRUE(whole);
  EXPECT_EQ(light->water.amplitude.Get(), 80u);
  EXPECT_FLOAT_EQ(light->water.frequency.Result(), 0.041f);
  EXPECT_EQ(light->water.speed.Get(), 40u);
  EXPECT_EQ(light->picture.Data(), (FileLinkData{u"picture.jpg", 77}));
  EXPECT_EQ(WrittenLight(*light), bytes);
}

TEST(UnderwaterRecord, VersionOneHalvesTheStoredSpeedAndKeepsTheOtherDefaults) {
  struct Case {
    uint32_t stored, speed;
  };
  // The halving is integer division, which rounds down: 101 gives 50 and 1 gives 0. The Factor
  // check below makes sure the derived value follows the halved speed and does not stay at the
  // default.
  for (const Case c : {Case{101, 50}, Case{1, 0}, Case{50, 25}}) {
    SCOPED_TRACE(c.stored);
    bool whole = false;
    auto light = ReadLight<FakeUndervaterRecord>(UnderwaterLightRecord(1, c.stored), &whole);
    ASSERT_TRUE(light);
    EXPECT_TRUE(whole);
    EXPECT_EQ(light->water.speed.Get(), c.speed);
    EXPECT_FLOAT_EQ(light->water.speed.Factor(), float(c.speed));
    EXPECT_EQ(light->water.amplitude.Get(), KL_UnderwaterFX().amplitude.Get());
  }
}

TEST(UnderwaterRecord, ANestedRecordUnderAnotherTagIsStillReadAsTheEffect) {
  std::vector<uint8_t> bytes = UnderwaterLightRecord(2);
  const std::u16string tag = u"KL_UnderwaterFX";
  // The tag is looked for as raw UTF-16 bytes. Overwriting the first byte turns the K into an X
  // without changing any length, so whatever follows stays at its offset and only the name
  // differs.
  const auto at = std::search(bytes.begin(), bytes.end(), reinterpret_cast<const uint8_t*>(tag.data()),
                              reinterpret_cast<const uint8_t*>(tag.data() + tag.size()));
  ASSERT_NE(at, bytes.end());
  *at = 'X';
  bool whole = false;
  auto light = ReadLight<FakeUndervaterRecord>(bytes, &whole);
  ASSERT_TRUE(light);
  EXPECT_TRUE(whole);
  EXPECT_EQ(light->water.amplitude.Get(), 80u);
}

TEST(UnderwaterRecord, DefaultsAreTheEffectsOwn) {
  FakeUndervaterRecord light;
  EXPECT_EQ(light.water.speed.Get(), 25u);
  EXPECT_FLOAT_EQ(light.water.amplitude.Result(), 0.00625f);
  EXPECT_FLOAT_EQ(light.water.frequency.Result(), 0.101f);
}

}  // namespace
}  // namespace zv::test
