// Stored records of the shader effects: every level read back as written, older versions
// converted as the player expects, registration under the class tags.
#include <gtest/gtest.h>

#include <ostream>

#include "effects/core/move_waterfall.h"
#include "support/record_io.h"

namespace zv::test {
namespace {

// The same constant is written into the records and expected back from the read, so a change here
// reaches both sides of each comparison.
const Guid kMaskGuid{0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};

// The effect level at an older version: speed 7, background mode 1, mask key, link.
void WriteFxLevel(DocumentWriter& w, int32_t version) {
  // The order of these writes is the record format. Version 2 adds one unsigned value and version
  // 3 twelve floats and a parameter value, each after the older fields, and the scene level closes
  // the level at any version.
  w.WriteLevel(u"KL_FX_Constructor", version);
  w.WriteUInt(7);
  w.WriteParamValue(1);
  w.WriteGuid(kMaskGuid);
  w.WriteWString(u"mask");
  w.WriteBool(false);
  w.WriteWString(u"doc.fx");
  w.WriteInt64(42);
  // 100 differs from the 50 that a version 1 record ends up with, so a check can tell a value that
  // was read from one that was left alone.
  if (version >= 2) w.WriteUInt(100);
  if (version >= 3) {
    // Counting up from 0 gives each of the four corners its own triple. Corner 3 takes floats 9 to
    // 11 and reads as {9, 10, 11}.
    for (int i = 0; i < 12; ++i) w.WriteFloat(static_cast<float>(i));
    w.WriteParamValue(9);
  }
  WriteSceneLevel(w);
}

// Levels are written from the derived class down to its base, each one starting its base's level
// after its own fields. Only the effect level's version can be chosen here; this level stays at
// version 1.
void WriteDirectionLevel(DocumentWriter& w, uint32_t amount, uint32_t angle, int32_t fxVersion) {
  w.WriteLevel(u"KL_DirectionBased", 1);
  w.WriteUInt(amount);
  w.WriteUInt(angle);
  WriteFxLevel(w, fxVersion);
}

// Version 1 has no field for the way back, so `back` is dropped there. The inner effect level
// stays at version 3, which leaves the move level as the only one a conversion can come from.
std::vector<uint8_t> MoveRecord(int32_t version, int32_t mode, uint32_t back, uint32_t amount) {
  DocumentWriter w;
  w.WriteLevel(u"KL_MoveFX", version);
  w.WriteParamValue(mode);
  if (version >= 2) w.WriteUInt(back);
  WriteDirectionLevel(w, amount, 0, 3);
  return w.Take();
}

// The values are checked on a clone of the object that was read, so a field lost by the write, the
// read or the copy fails here.
TEST(FxRecords, WaterfallRoundTripKeepsEveryLevel) {
  KL_WaterfallFX fx;
  fx.opacity.Set(25);
  fx.layer_count.Set(3);
  fx.noise_amplitude.Set(120);
  fx.spare.Set(4);
  fx.threshold.Set(300);
  fx.noise_image.Assign({u"noise.png", 77});
  fx.base_color.Set(0x00102030);
  fx.hidden.Set(1);
  fx.amount.Set(60);
  fx.angle.Set(270);
  fx.speed.Set(40);
  fx.background_mode.Set(2);
  fx.effect_link.Assign({u"stream.fx", 5});
  fx.scale.Set(75);
  fx.covered.corners[3].Assign({110, 220, 0});
  fx.reserved.Set(-3);
  fx.mask_key = {kMaskGuid, u"k", false};
  fx.name = u"Stream brush";

  // Starts as false, so the check below passes only if the round trip sets it.
  bool whole = false;
  auto back = RoundTrip(fx, &whole);
  ASSERT_TRUE(back);
  EXPECT_TRUE(whole);
  auto clone = CloneOf(*back);
  // The stored number counts what is taken away: 1 - 25 / 100 = 0.75.
  EXPECT_FLOAT_EQ(clone->opacity.Result(), 0.75f);
  EXPECT_EQ(clone->layer_count.Get(), 3u);
  // 120 x 0.0001 = 0.012.
  EXPECT_FLOAT_EQ(clone->noise_amplitude.Result(), 0.012f);
  EXPECT_EQ(clone->spare.Get(), 4u);
  // Also counted down from 1, but in thousandths: 1 - 300 / 1000 = 0.7.
  EXPECT_FLOAT_EQ(clone->threshold.Result(), 0.7f);
  EXPECT_EQ(clone->noise_image.Data(), (FileLinkData{u"noise.png", 77}));
  EXPECT_EQ(clone->base_color.Get(), 0x00102030u);
  EXPECT_EQ(clone->hidden.Get(), 1);
  // 60 x 0.004 = 0.24.
  EXPECT_FLOAT_EQ(clone->amount.Result(), 0.24f);
  EXPECT_EQ(clone->angle.Get(), 270u);
  EXPECT_NEAR(clone->Direction().y, 1.0f, 1e-6f);  // 270 degrees points down
  // 40 x 0.02 = 0.8.
  EXPECT_FLOAT_EQ(clone->speed.Factor(), 0.8f);
  EXPECT_EQ(clone->background_mode.Get(), 2);
  EXPECT_TRUE(clone->UsesBackground());
  EXPECT_EQ(clone->effect_link.Data(), (FileLinkData{u"stream.fx", 5}));
  // A stored 50 is the factor 1, so 75 gives 1.5.
  EXPECT_FLOAT_EQ(clone->scale.Result(), 1.5f);
  EXPECT_EQ(clone->covered.corners[3].Get(), (Vec3{110, 220, 0}));
  EXPECT_EQ(clone->reserved.Get(), -3);
  EXPECT_EQ(clone->mask_key, (MaskKey{kMaskGuid, u"k", false}));
  EXPECT_EQ(clone->name, u"Stream brush");
}

TEST(FxRecords, MoveRoundTrip) {
  KL_MoveFX fx;
  fx.motion_mode.Set(2);
  fx.back_amount.Set(30);
  fx.amount.Set(80);
  fx.angle.Set(45);
  bool whole = false;
  auto back = RoundTrip(fx, &whole);
  ASSERT_TRUE(back);
  EXPECT_TRUE(whole);
  EXPECT_EQ(back->motion_mode.Get(), 2);  // a current record is not converted
  EXPECT_EQ(back->back_amount.Get(), 30u);
  EXPECT_EQ(back->amount.Get(), 80u);
  EXPECT_EQ(back->angle.Get(), 45u);
  // The link was not set above, so this is the constructor's default after passing through the
  // record.
  EXPECT_EQ(back->effect_link.Data(), (FileLinkData{u"common_res.dll", 91}));
}

// The render test of the move effect expects "Direction = -0.01 0" without setting an amount, so a
// changed default amount shows up there as well.
TEST(FxRecords, MoveDefaults) {
  KL_MoveFX fx;
  EXPECT_FLOAT_EQ(fx.amount.Result(), 0.01f);
  EXPECT_FLOAT_EQ(fx.speed.Factor(), 1.0f);
  EXPECT_EQ(fx.effect_link.Data(), (FileLinkData{u"common_res.dll", 91}));
  EXPECT_FALSE(fx.YesNoQuery());
}

// Each case is read from a record with back amount 11 and amount 70, so `back` also tells which of
// the two fields the value was taken from.
struct MoveVersionCase {
  int32_t version;
  int32_t stored_mode;
  int32_t mode;
  uint32_t back;  // stored value of the back amount after the read
};

// The case as its test name shows it (gtest would print the struct's bytes).
void PrintTo(const MoveVersionCase& c, std::ostream* os) {
  *os << "version " << c.version << ", stored mode " << c.stored_mode;
}

class MoveVersions : public ::testing::TestWithParam<MoveVersionCase> {};

TEST_P(MoveVersions, OlderModesAndAmplitudesConvert) {
  const auto& c = GetParam();
  bool whole = false;
  auto fx = ReadTaggedAs<KL_MoveFX>(MoveRecord(c.version, c.stored_mode, 11, 70), &whole);
  ASSERT_TRUE(fx);
  EXPECT_TRUE(whole);
  EXPECT_EQ(fx->motion_mode.Get(), c.mode);
  EXPECT_EQ(fx->back_amount.Get(), c.back);
  auto clone = CloneOf(*fx);
  // The clone must compute its result from the converted value: 70 gives 0.014 and 11 gives
  // 0.0022.
  EXPECT_FLOAT_EQ(clone->back_amount.Result(), static_cast<float>(c.back) * 0.0002f);
}

// Versions 1 and 2 move the stored mode up by 3, so 0 becomes 3 and INT32_MAX becomes INT32_MIN +
// 2. Version 3 keeps its mode. Only version 1 takes the amount, 70, for the way back.
INSTANTIATE_TEST_SUITE_P(Table, MoveVersions,
                         ::testing::Values(MoveVersionCase{1, 0, 3, 70},   // both directions equal
                                           MoveVersionCase{1, 1, 4, 70},
                                           MoveVersionCase{2, 1, 4, 11},   // version 2: noise
                                           // A stored mode at the top of the range wraps as
                                           // the 32-bit addition does (no overflow).
                                           MoveVersionCase{2, INT32_MAX, INT32_MIN + 2, 11},
                                           MoveVersionCase{3, 1, 1, 11}));  // version 3: backward

// The move level is at its current version throughout, so differences come from the effect level
// alone. Version 3 is included as the case in which nothing is left at a default.
TEST(FxRecords, OlderEffectLevelsKeepTheirDefaults) {
  for (int32_t version : {1, 2, 3}) {
    DocumentWriter w;
    w.WriteLevel(u"KL_MoveFX", 3);
    w.WriteParamValue(0);
    w.WriteUInt(0);
    WriteDirectionLevel(w, 50, 0, version);
    bool whole = false;
    auto fx = ReadTaggedAs<KL_MoveFX>(w.Take(), &whole);
    ASSERT_TRUE(fx) << version;
    EXPECT_TRUE(whole) << version;
    EXPECT_EQ(fx->speed.Get(), 7u);
    EXPECT_EQ(fx->background_mode.Get(), 1);
    EXPECT_EQ(fx->mask_key, (MaskKey{kMaskGuid, u"mask", false}));
    EXPECT_EQ(fx->effect_link.Data(), (FileLinkData{u"doc.fx", 42}));
    EXPECT_EQ(fx->scale.Get(), version >= 2 ? 100u : 50u);
    EXPECT_EQ(fx->covered.corners[3].Get(), version >= 3 ? (Vec3{9, 10, 11}) : Vec3{});
    EXPECT_EQ(fx->reserved.Get(), version >= 3 ? 9 : 0);
  }
}

// The results of the reads are ignored on purpose: the test asks only that a cut record is not
// reported as whole, not whether an object comes back.
TEST(FxRecords, TruncatedRecordFailsWithoutReadingPastIt) {
  KL_WaterfallFX fx;
  DocumentWriter w;
  WriteContext ctx = w.Context();
  fx.Write(ctx);
  std::vector<uint8_t> bytes = w.Take();
  // The cuts fall near the start, in the middle and one byte before the end. The record must be
  // longer than 10 bytes for the first one, which its twelve floats alone ensure.
  for (size_t keep : {size_t{10}, bytes.size() / 2, bytes.size() - 1}) {
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(keep));
    // Starts as true, so the reader has to clear it for the check to pass.
    bool whole = true;
    ReadTaggedAs<KL_WaterfallFX>(cut, &whole);
    EXPECT_FALSE(whole) << keep;
  }
}

// A new object already has a mask key that is not null, and a clone begins with the same one.
// Asking the clone for a new key gives it another guid, an empty name and a set flag.
TEST(FxRecords, CloneSharesTheMaskKeyAndNewMaskKeyReplacesIt) {
  KL_WaterfallFX fx;
  auto clone = CloneOf(fx);
  EXPECT_EQ(clone->mask_key, fx.mask_key);
  EXPECT_FALSE(fx.mask_key.guid.IsNull());
  clone->NewMaskKey();
  EXPECT_NE(clone->mask_key.guid, fx.mask_key.guid);
  EXPECT_EQ(clone->mask_key.name, u"");
  EXPECT_TRUE(clone->mask_key.flag);
}

// Corners 0 and 3 are opposite ones, so they are enough to fix the rectangle: width 110 - 10 =
// 100, height 220 - 20 = 200.
TEST(FxRecords, CoveredRectIsLeftTopWidthHeight) {
  KL_MoveFX fx;
  fx.covered.corners[0].Assign({10, 20, 0});
  fx.covered.corners[3].Assign({110, 220, 0});
  std::vector<CoveredRect> list;
  fx.AddCoveredRect(&list);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0], (CoveredRect{10, 20, 100, 200}));
}

// A null result is the normal answer for an object that is in no drawing layer, so callers have to
// expect it.
TEST(FxRecords, WithoutADrawingLayerNoRuntimeObjectIsMade) {
  KL_MoveFX fx;
  EXPECT_EQ(fx.CreateRuntimeObject(), nullptr);
}

TEST(FxRecords, RegisteredUnderTheirTags) {
  // Called within the test itself, because gtest can run a single test alone and no other test may
  // have filled the registry.
  RegisterFxClasses();
  for (auto tag : {u"KL_MoveFX", u"KL_WaterfallFX"}) EXPECT_NE(MainClassRegistry().Find(tag), nullptr);
}

}  // namespace
}  // namespace zv::test
