// The lake light's record, its layout, the wave clock's bump matrix and the normal map
// derived from a height image.
#include <gtest/gtest.h>

#include <cmath>

#include "render/lights/core/lake_light.h"
#include "light_record_io.h"

namespace zv::test {
namespace {

using namespace lake;

// Checks a lake light from stored bytes to the numbers it draws with. LakeRecord builds a record
// by hand for a chosen version, ReadLight parses it, and WrittenLight must give the same bytes
// back for the current version. The layout, wave and normal map tests need no device: they fill a
// record or a small pixel buffer, call one function and compare its result with values worked out
// from the formula. This key is shared by the writer and the read checks, and its bytes all
// differ, so a swapped field or byte order would show.
const Guid kNormalGuid{0x01020304, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16}};

// Writes fields in the exact order the reader takes them. The settings block exists only from
// version 2; the key, its name, the flag and the picture level follow in both versions.
std::vector<uint8_t> LakeRecord(int32_t version) {
  DocumentWriter w;
  w.WriteLevel(u"FakeLake2D", version);
  if (version >= 2) {
    w.WriteUInt(200);  // bump tiling
    w.WriteUInt(100);  // speed
    w.WriteUInt(40);   // lake fraction
    w.WriteUInt(50);   // build shade
    w.WriteUInt(60);   // tint strength
    w.WriteUInt(20);   // tint fade
    w.WriteUInt(30);   // build amplitude
    w.WriteUInt(12);   // haze height
    w.WriteInt(2);     // copy size
    w.WriteInt(0x00FF8040);
  }
  w.WriteGuid(kNormalGuid);
  w.WriteWString(u"ripples");
  w.WriteBool(false);
  PictureLevel(w);
  return w.Take();
}

// The inputs differ from the defaults, so a field that was skipped cannot pass by keeping its
// default. Stored integers become factors on reading: a lake fraction of 40 gives (100 - 40) / 200
// = 0.3, and a tint strength of 60 gives 0.8 x 0.6 = 0.48.
TEST(LakeRecord, CurrentRecordReadsEveryFieldAndWritesTheSameBytes) {
  const std::vector<uint8_t> bytes = LakeRecord(2);
  bool whole = false;
  auto light = ReadLight<KL_LakeLightRecord>(bytes, &whole);
  ASSERT_TRUE(light);
  EXPECT_TRUE(whole);
  EXPECT_FLOAT_EQ(light->bump_tiling.Result(), 2.0f);
  EXPECT_FLOAT_EQ(light->speed.Factor(), 2.0f);
  EXPECT_FLOAT_EQ(light->lake_fraction.Result(), 0.3f);
  EXPECT_FLOAT_EQ(light->build_shade.Result(), 0.5f);
  EXPECT_FLOAT_EQ(light->tint_strength.Result(), 0.48f);
  EXPECT_FLOAT_EQ(light->tint_fade.Result(), 0.2f);
  EXPECT_EQ(light->build_amplitude.Get(), 30u);
  EXPECT_EQ(light->haze_height.Get(), 12u);
  EXPECT_EQ(light->CopySide(), 512u);
  EXPECT_EQ(light->water_color.Get(), 0x00FF8040u);
  EXPECT_EQ(light->normal_key, (StoredGuidKey{kNormalGuid, u"ripples", false}));
  EXPECT_EQ(light->picture.Data(), (FileLinkData{u"picture.jpg", 77}));
  // Byte equality also covers what the single checks leave out, such as the order of the fields
  // and the camera inside the picture level.
  EXPECT_EQ(WrittenLight(*light), bytes);
}

// With no settings block in the bytes, the settings keep what the constructor gave them. The
// `whole` check matters here: a reader that expected the block anyway would take the key's bytes
// for settings and run out of data.
TEST(LakeRecord, VersionOneHoldsOnlyTheKey) {
  bool whole = false;
  auto light = ReadLight<KL_LakeLightRecord>(LakeRecord(1), &whole);
  ASSERT_TRUE(light);
  EXPECT_TRUE(whole);
  EXPECT_EQ(light->normal_key.guid, kNormalGuid);
  EXPECT_FLOAT_EQ(light->lake_fraction.Result(), 0.375f);
  EXPECT_FLOAT_EQ(light->speed.Factor(), 1.0f);
  EXPECT_EQ(light->water_color.Get(), 0x00408000u);
}

// Two records are built side by side because each must get its own key; a shared one would make
// two lakes claim the same normal map.
TEST(LakeRecord, DefaultsAndANewKeyPerLake) {
  KL_LakeLightRecord a, b;
  EXPECT_FLOAT_EQ(a.tint_strength.Result(), 0.248f);
  EXPECT_FLOAT_EQ(a.tint_fade.Result(), 0.58f);
  EXPECT_EQ(a.build_amplitude.Get(), 25u);
  EXPECT_EQ(a.haze_height.Get(), 7u);
  EXPECT_EQ(a.CopySide(), 256u);
  EXPECT_TRUE(a.normal_key.flag);
  EXPECT_FALSE(a.normal_key.guid.IsNull());
  EXPECT_NE(a.normal_key.guid, b.normal_key.guid);
}

// The side is 128 shifted left by the stored size, with the size held to 0..4 first: 2 gives 512,
// while -3 acts as 0 and 40 as 4. The clamp has to come before the shift, since shifting by a
// negative or oversized count is undefined.
TEST(LakeRecord, CopySideStaysWithinWhatADeviceMakes) {
  KL_LakeLightRecord r;
  const std::pair<int32_t, uint32_t> cases[] = {{0, 128}, {2, 512}, {4, 2048}, {-3, 128}, {40, 2048}};
  for (auto [size, side] : cases) {
    r.copy_size.Set(size);
    EXPECT_EQ(r.CopySide(), side) << size;
  }
}

TEST(LakeLayout, DefaultLakeMirrorsTheBandAboveTheHorizon) {
  KL_LakeLightRecord r;
  const LakeLayout l = LayOut(r, 800, 600);
  // With L = 0.375 on 600 rows the horizon lies at 375 and the lake covers the 225 rows below it.
  const float L = 0.375f, horizon = 600 * (1 - L);
  const LakeVertex& hl = l.mesh[0];
  const LakeVertex& bl = l.mesh[1];
  const LakeVertex& br = l.mesh[2];
  const LakeVertex& hr = l.mesh[5];
  EXPECT_FLOAT_EQ(hl.y, horizon);
  EXPECT_FLOAT_EQ(bl.y, 600);
  EXPECT_FLOAT_EQ(br.x, 800);
  EXPECT_FLOAT_EQ(hl.v1, 1 - L) << "the horizon shows the horizon";
  // Here 1 - 2 x 0.375 = 0.25. Since v falls from 0.625 to 0.25 while y grows, the picture appears
  // upside down in the water.
  EXPECT_FLOAT_EQ(bl.v1, 1 - 2 * L) << "the lower edge shows the band's top";
  EXPECT_FLOAT_EQ(hr.u1, 1);
  EXPECT_FLOAT_EQ(bl.u1, 0);
  // Entries 3 to 5 form the second triangle, so its corners must meet those of the first or the
  // lake would split along the diagonal.
  EXPECT_EQ(l.mesh[3].y, hl.y);
  EXPECT_EQ(l.mesh[4].x, br.x);
  // The normal map from 0.01 to the tiling.
  EXPECT_FLOAT_EQ(hl.u0, 0.01f);
  EXPECT_FLOAT_EQ(hl.v0, 0.01f);
  EXPECT_FLOAT_EQ(bl.v0, 1.0f);
  EXPECT_FLOAT_EQ(br.u0, 1.0f);
  EXPECT_FLOAT_EQ(hr.v0, 0.01f);
  // Tint thickest at the lower edge, haze fading upwards from the horizon.
  const float t = 0.248f, u = (1 - 0.58f) * t;
  EXPECT_FLOAT_EQ(l.tint.rect.y, horizon);
  EXPECT_FLOAT_EQ(l.tint.rect.height, 600 * L);
  EXPECT_FLOAT_EQ(l.tint.alpha[0], t);
  EXPECT_FLOAT_EQ(l.tint.alpha[1], u);
  EXPECT_FLOAT_EQ(l.haze.rect.y, horizon - 7);
  EXPECT_FLOAT_EQ(l.haze.rect.height, 7);
  EXPECT_FLOAT_EQ(l.haze.alpha[0], u);
  EXPECT_FLOAT_EQ(l.haze.alpha[1], 0);
}

// A stored fraction runs against the lake's size: 0 is the largest lake and 100 is none. Both ends
// must still give a usable layout, with a rectangle of zero height where nothing is to be drawn.
TEST(LakeLayout, FractionEnds) {
  KL_LakeLightRecord r;
  r.lake_fraction.Set(0);  // L = 0.5: the lower half mirrors the whole upper half
  LakeLayout l = LayOut(r, 100, 100);
  EXPECT_FLOAT_EQ(l.mesh[0].y, 50);
  EXPECT_FLOAT_EQ(l.mesh[1].v1, 0);
  EXPECT_FLOAT_EQ(l.mesh[0].v1, 0.5f);
  r.lake_fraction.Set(100);  // L = 0: no lake
  l = LayOut(r, 100, 100);
  EXPECT_FLOAT_EQ(l.mesh[0].y, 100);
  EXPECT_FLOAT_EQ(l.tint.rect.height, 0);
  r.haze_height.Set(0);
  EXPECT_FLOAT_EQ(LayOut(r, 100, 100).haze.rect.height, 0) << "no haze";
}

// The matrix is a rotation scaled by 0.04, with an angle of 4.5 times the clock: pi / 9 gives pi /
// 2, where the cosine terms vanish and the sine terms reach 0.04 with opposite signs.
TEST(LakeWaves, BumpMatrixTurnsWithTheClock) {
  const BumpMatrix still = BumpMatrixAt(0);
  EXPECT_FLOAT_EQ(still.m00, 0.04f);
  EXPECT_FLOAT_EQ(still.m11, 0.04f);
  EXPECT_FLOAT_EQ(still.m10, 0.0f);
  const BumpMatrix quarter = BumpMatrixAt(kPi / 9.0f);  // d = pi / 2
  // The float nearest pi / 2 has a cosine slightly off zero, so this entry needs an absolute
  // tolerance.
  EXPECT_NEAR(quarter.m00, 0.0f, 1e-7f);
  EXPECT_FLOAT_EQ(quarter.m10, 0.04f);
  EXPECT_FLOAT_EQ(quarter.m01, -0.04f);
}

// Slide time can jump back, here from 5.1 to 2.0. Advance then returns a step of 0 and leaves the
// total exactly as it was, so the waves pause instead of running in reverse.
TEST(LakeWaves, ClockNeverStepsBackwards) {
  KL_LakeLightRecord r;
  r.speed.Advance(5.0f);
  r.speed.Advance(5.1f);
  const float total = r.speed.time;
  EXPECT_EQ(r.speed.Advance(2.0f), 0.0f);
  EXPECT_EQ(r.speed.time, total);
}

// A 4-byte-texel image whose red channel is red(x, y), rows padded.
std::vector<uint8_t> HeightImage(uint32_t w, uint32_t h, size_t pitch, int (*red)(uint32_t, uint32_t)) {
  // `pitch` counts bytes and must be at least 4 x w. Padding and the other channels stay 0, so
  // code that ignored the pitch or read another channel would see different heights.
  std::vector<uint8_t> t(pitch * h, 0);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) t[pitch * y + 4 * x + 2] = static_cast<uint8_t>(red(x, y));
  return t;
}

// A map texel packs two signed bytes, du low and dv high. The cast restores the sign: 0xFF reads
// as -1.
int8_t Du(uint16_t v) { return static_cast<int8_t>(v & 0xFF); }
int8_t Dv(uint16_t v) { return static_cast<int8_t>(v >> 8); }

// Each row has 32 bytes of texels and 8 of padding. Zero padding beside heights of 200 would look
// like a steep edge if it were taken for texels.
TEST(LakeNormalMap, FlatHeightsGiveNoDisplacement) {
  const auto image = HeightImage(8, 8, 40, [](uint32_t, uint32_t) { return 200; });
  const auto map = DeriveNormalMap(image.data(), 40, 8, 8, 0.0f, 25);
  ASSERT_EQ(map.size(), 64u);
  for (uint16_t v : map) EXPECT_EQ(v, 0u);
  // Mid grey under the grey layer stays flat too; another grey becomes a slope down the rows.
  const auto grey = HeightImage(8, 8, 40, [](uint32_t, uint32_t) { return 128; });
  for (uint16_t v : DeriveNormalMap(grey.data(), 40, 8, 8, 1.0f, 25)) EXPECT_EQ(v, 0u);
  // Row 3, column 2 lies inside the image; the shift leaves dv, the part that a change from row to
  // row affects.
  EXPECT_NE(DeriveNormalMap(image.data(), 40, 8, 8, 1.0f, 25)[3 * 8 + 2] >> 8, 0);
}

TEST(LakeNormalMap, SlopesPointDownhillAndCalmTowardsTheHorizon) {
  // Heights rising to the right in x (a saw that wraps at the edge).
  const auto image = HeightImage(16, 16, 64, [](uint32_t x, uint32_t) { return static_cast<int>(x * 10); });
  const auto map = DeriveNormalMap(image.data(), 64, 16, 16, 1.0f, 25);
  ASSERT_EQ(map.size(), 256u);
  // Column 5 keeps clear of the wrap, where the height drops from 150 to 0 and the slope changes
  // sign.
  const uint16_t top = map[1 * 16 + 5], bottom = map[14 * 16 + 5];
  EXPECT_LT(Du(bottom), 0) << "the normal leans away from the rise";
  EXPECT_LT(std::abs(Dv(bottom)), std::abs(Du(bottom))) << "down the rows only the grey layer changes";
  EXPECT_LT(std::abs(Du(top)), std::abs(Du(bottom)) / 4) << "the grey layer flattens the top row";
  // Without the grey layer every row is the same.
  const auto plain = DeriveNormalMap(image.data(), 64, 16, 16, 0.0f, 25);
  EXPECT_EQ(plain[5], plain[15 * 16 + 5]);
  // The worked value: gx = (40 - 60) / 255 x 25 / 2, normalised with 1.
  const float gx = -20.0f / 255 * 12.5f;
  // gx is about -0.980 and the length about 1.400, so the result is -0.700 x 127, rounded to -89.
  // The neighbours are columns 4 and 6, with heights 40 and 60.
  EXPECT_EQ(Du(plain[5]), static_cast<int8_t>(std::lround(gx / std::sqrt(gx * gx + 1) * 127)));
}

// A missing image or a zero width gives an empty map rather than a failure, so callers can test
// for emptiness. A single texel is still valid input and gives one value.
TEST(LakeNormalMap, NothingToDeriveFrom) {
  EXPECT_TRUE(DeriveNormalMap(nullptr, 0, 4, 4, 1, 25).empty());
  const uint8_t one[4] = {0, 0, 9, 0};
  EXPECT_TRUE(DeriveNormalMap(one, 4, 0, 1, 1, 25).empty());
  EXPECT_EQ(DeriveNormalMap(one, 4, 1, 1, 1, 25).size(), 1u);
}

}  // namespace
}  // namespace zv::test
