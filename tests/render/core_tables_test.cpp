// Frame stepping, texture extents, quad and grid index patterns, buffer growth, blur
// sizes and passes, and the ordering of resource keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "render/core/blur_plan.h"
#include "render/core/frame_timer.h"
#include "render/core/geometry_indices.h"
#include "render/core/resource_keys.h"

namespace zv {
namespace {

// Checks the arithmetic behind drawing: picture frame timing, texture extents, index patterns,
// buffer growth, blur planning, key order and colour packing. Frames runs one clock through a list
// of times and records the frame after each call, so a switch made at one time affects the later
// ones. The other tests call their functions directly and compare with tables or worked values.
std::vector<uint32_t> Frames(std::vector<float> delays, size_t textures, std::vector<float> times,
                             bool backward = false, uint32_t start = 0) {
  FrameClock clock;
  clock.frame = start;
  std::vector<uint32_t> shown;
  for (float t : times) {
    AdvanceFrameClock(clock, delays, textures, t, backward);
    shown.push_back(clock.frame);
  }
  return shown;
}

TEST(FrameTimer, SteppingTable) {
  using V = std::vector<uint32_t>;
  // Switches once more than the current frame's delay has passed.
  EXPECT_EQ(Frames({0.1f, 0.2f}, 2, {0, 0.05f, 0.15f, 0.3f, 0.45f}), (V{0, 0, 1, 1, 0}));
  // A single picture never changes frame.
  EXPECT_EQ(Frames({}, 1, {0, 1, 2, 100}), (V{0, 0, 0, 0}));
  // Backwards from 0 with three delays goes to the last frame.
  EXPECT_EQ(Frames({0.1f, 0.1f, 0.1f}, 3, {0.2f}, true), (V{2}));
  // A call moves at most one frame, however much time has passed.
  EXPECT_EQ(Frames({0.1f, 0.1f, 0.1f}, 3, {0.2f, 0.4f, 0.6f}, true), (V{2, 1, 0}));
  // More delays than textures: the index never leaves the two textures.
  EXPECT_EQ(Frames({0.1f, 0.1f, 0.1f}, 2, {0.2f, 0.4f, 0.6f, 0.8f}), (V{1, 0, 1, 0}));
  // An index already beyond the textures (set shrunk) is brought back.
  EXPECT_EQ(Frames({0.1f, 0.1f}, 2, {0.0f}, false, 5), (V{0}));
}

TEST(FrameTimer, TimeGoingBackwardsResetsSwitchTimeOnly) {
  const std::vector<float> delays{0.1f, 0.1f, 0.1f};
  FrameClock clock;
  AdvanceFrameClock(clock, delays, 3, 5.0f, false);  // 5 - 0 > 0.1: frame 1 at 5.0
  ASSERT_EQ(clock.frame, 1u);
  AdvanceFrameClock(clock, delays, 3, 1.0f, false);  // slide restart
  EXPECT_EQ(clock.frame, 1u);
  // Without this reset the elapsed time would stay negative until the clock passed 5.0 again, and
  // the animation would stand still after a restart.
  EXPECT_EQ(clock.lastSwitch, 1.0f);
  AdvanceFrameClock(clock, delays, 3, 1.05f, false);
  EXPECT_EQ(clock.frame, 1u);
  AdvanceFrameClock(clock, delays, 3, 1.2f, false);
  EXPECT_EQ(clock.frame, 2u);
}

TEST(TextureExtent, ImageInsidePowerOfTwoTexture) {
  // The extents are 300 / 512 and 200 / 256, the used share of the texture; aspect is height over
  // width, 200 / 300.
  const ImageExtent e = ExtentOfImage(300, 200, 512, 256);
  EXPECT_FLOAT_EQ(e.u, 0.5859375f);
  EXPECT_FLOAT_EQ(e.v, 0.78125f);
  EXPECT_NEAR(e.aspect, 0.6667f, 1e-4f);
  // Zero sizes must give 1 instead of dividing by zero.
  const ImageExtent empty = ExtentOfImage(0, 0, 0, 0);
  EXPECT_EQ(empty.u, 1);
  EXPECT_EQ(empty.aspect, 1);
}

TEST(GeometryIndices, QuadAndGridPatterns) {
  EXPECT_EQ(QuadIndices(2), (std::vector<uint16_t>{0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7}));
  // GridIndices counts vertices, not cells: 3 x 2 vertices make two cells of two triangles each,
  // and the next row starts 3 indices on.
  EXPECT_EQ(GridIndices(3, 2), (std::vector<uint16_t>{0, 1, 3, 3, 1, 4, 1, 2, 4, 4, 2, 5}));
  EXPECT_EQ(GridTriangles(3, 2), 4u);
  EXPECT_EQ(GridIndices(2, 3), (std::vector<uint16_t>{0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5}));
  // A single column of vertices encloses no cell.
  EXPECT_TRUE(GridIndices(1, 5).empty());
  EXPECT_TRUE(GridIndices(300, 300).empty()) << "90000 vertices cannot take 16-bit indices";
}

TEST(GeometryIndices, ManyQuadsAreCappedInsteadOfWrapping) {
  // Four vertices per quad and 65536 possible indices give 16384 quads, so the last quad uses
  // 65532 to 65535. One more would start at 65536, which wraps to 0 in 16 bits.
  const std::vector<uint16_t> all = QuadIndices(kMaxQuadsPer16BitPart);
  ASSERT_EQ(all.size(), size_t(kMaxQuadsPer16BitPart) * 6);
  EXPECT_EQ(*std::max_element(all.begin(), all.end()), 65535);
  EXPECT_EQ(all[all.size() - 6], 65532);
  const std::vector<uint16_t> over = QuadIndices(20000);
  EXPECT_EQ(over.size(), all.size());
  // Indices rise monotonically per quad: nothing wrapped back to 0.
  for (size_t q = 1; q < over.size() / 6; ++q) ASSERT_GT(over[q * 6], over[(q - 1) * 6]);
}

TEST(GeometryIndices, FillFromCornersCopiesAndInterpolates) {
  const GridVertex c0{0, 0, 0, 0, 0}, c1{10, 0, 0, 1, 0}, c2{0, 20, 0, 0, 1},
      c3{10, 20, 2, 1, 1};
  GridVertex one[4];
  FillGridFromCorners(one, 1, 1, c0, c1, c2, c3);
  EXPECT_EQ(one[1].x, 10);
  EXPECT_EQ(one[2].y, 20);
  EXPECT_EQ(one[3].z, 2);
  GridVertex grid[3 * 3];
  // Here the counts are cells, so 2 x 2 needs 3 x 3 vertices, stored row by row: 4 is the centre,
  // 5 the middle of the right edge and 7 the middle of the bottom edge. The centre's z of 0.5 is
  // the mean of the corner values 0, 0, 0 and 2.
  FillGridFromCorners(grid, 2, 2, c0, c1, c2, c3);
  EXPECT_FLOAT_EQ(grid[4].x, 5);   // centre
  EXPECT_FLOAT_EQ(grid[4].y, 10);
  EXPECT_FLOAT_EQ(grid[4].z, 0.5f);
  EXPECT_FLOAT_EQ(grid[5].u, 1);
  EXPECT_FLOAT_EQ(grid[7].v, 1);
}

TEST(GeometryIndices, BuffersGrowGeometrically) {
  struct Case {
    uint32_t current, needed, limit, want;
  } cases[] = {
      {0, 1, 16384, 16},      {16, 16, 16384, 16},     {16, 17, 16384, 32},
      {100, 150, 16384, 200}, {100, 500, 16384, 500},  {10000, 12000, 16384, 16384},
      {16384, 20000, 16384, 16384},
  };
  // Capacity stays while it suffices; otherwise it becomes the larger of double and needed, at
  // least 16, and is then cut to the limit. So 10000 doubles to 20000 but stops at 16384. At the
  // limit the result can be less than needed, and a caller must not fill beyond it.
  for (const Case& c : cases)
    EXPECT_EQ(GrowCapacity(c.current, c.needed, c.limit), c.want) << c.current << "->" << c.needed;
  // Growing one quad at a time up to the cap re-creates the buffers only a few times.
  uint32_t capacity = 0, recreations = 0;
  for (uint32_t n = 1; n <= 16384; ++n) {
    const uint32_t next = GrowCapacity(capacity, n, 16384);
    recreations += next != capacity;
    capacity = next;
  }
  // The steps are 16, 32 and so on up to 16384, which is 2^4 to 2^14: eleven sizes.
  EXPECT_LE(recreations, 11u);
}

TEST(BlurPlan, TargetSizes) {
  struct Case {
    uint32_t w, h, q, bw, bh;
  } cases[] = {{1024, 768, 25, 768, 576}, {1024, 768, 95, 204, 153}, {3, 3, 80, 1, 1},
               {1024, 768, 0, 1024, 768}, {0, 0, 50, 1, 1}};
  for (const Case& c : cases) {
    // The third number is the percentage taken off each side, effective up to 80: 25 leaves 768 of
    // 1024, while 95 still leaves a fifth, 204.8 cut to 204. No side falls below 1, so a target
    // can be created even for an empty picture.
    const BlurSize s = BlurTargetSize(c.w, c.h, c.q);
    EXPECT_EQ(s.width, c.bw) << c.q;
    EXPECT_EQ(s.height, c.bh) << c.q;
  }
}

TEST(BlurPlan, PassCountsAndOrder) {
  EXPECT_EQ(BlurPasses(0).size(), 2u);
  const std::vector<BlurPass> six = BlurPasses(2);
  ASSERT_EQ(six.size(), 6u);
  const char* want[] = {"GaussianBlurVFirst", "GaussianBlurH", "GaussianBlurV",
                        "GaussianBlurH",      "GaussianBlurV", "GaussianBlurH"};
  for (size_t i = 0; i < six.size(); ++i) {
    EXPECT_STREQ(six[i].technique, want[i]);
    // A pass must not sample the texture it is drawing into.
    EXPECT_NE(six[i].destination, six[i].source);
    // Targets alternate starting with kB, so an even number of passes leaves the final image in
    // kA.
    EXPECT_EQ(six[i].destination, i % 2 == 0 ? BlurTarget::kB : BlurTarget::kA);
  }
}

TEST(ResourceKeys, LinkKeyOrder) {
  const LinkKey a = LinkKey::FromStamp(u"common_res.dll", 5);
  EXPECT_EQ(a.id, 5);
  EXPECT_EQ(a.extra, 0);
  const LinkKey b = LinkKey::FromStamp(u"pic.jpg", 0xFFFFFFFF00000001ull);
  EXPECT_EQ(b.extra, -1);
  EXPECT_EQ(b.id, 1);
  // Prefix first, then signed extra, then unsigned id.
  EXPECT_TRUE((LinkKey{u"ab", 0, 0} < LinkKey{u"abc", 0, 0}));
  EXPECT_TRUE((LinkKey{u"a", 0, -1} < LinkKey{u"a", 0, 0}));
  // As an unsigned id, -1 is 0xFFFFFFFF and sorts after 1.
  EXPECT_TRUE((LinkKey{u"a", 1, 0} < LinkKey{u"a", -1, 0}));
  EXPECT_FALSE((LinkKey{u"a", 3, 2} < LinkKey{u"a", 3, 2}));
  // Same path, different stamps: different resources.
  std::map<LinkKey, int> map{{LinkKey::FromStamp(u"x.dll", 5), 1},
                             {LinkKey::FromStamp(u"x.dll", 6), 2}};
  EXPECT_EQ(map.size(), 2u);
}

TEST(ResourceKeys, GuidKeyOrderIgnoresNameAndFlag) {
  GuidKey low, high;
  low.guid[0] = 0x01;
  // As a signed byte 0x80 would be -128 and sort before 0x01.
  high.guid[0] = 0x80;  // unsigned byte comparison
  low.name = u"zzz";
  EXPECT_TRUE(low < high);
  GuidKey sameGuid = low;
  sameGuid.name = u"other";
  sameGuid.flag = true;
  // Neither key is less than the other, so a map treats them as one entry despite the different
  // name and flag.
  EXPECT_FALSE(low < sameGuid);
  EXPECT_FALSE(sameGuid < low);
}

}  // namespace
}  // namespace zv

#include "render/core/quad_color.h"

namespace zv {
namespace {

// The colorref holds red in its lowest byte, while the result wants blue there, so the two swap:
// 0x00123456 becomes 0x563412. Alpha is the transparency byte times the factor, clamped to 0..255;
// 255 * 0.5 = 127.5 gives 0x80.
TEST(QuadColor, PackTable) {
  struct Case {
    uint32_t colorref, transparency;
    float factor;
    uint32_t argb;
  } cases[] = {
      {0x000080FF, 255, 0.5f, 0x80FF8000},  // red 255, green 128, blue 0
      {0x00FFFFFF, 255, 1.0f, 0xFFFFFFFF},
      {0x00123456, 0, 1.0f, 0x00563412},
      {0x00000000, 255, 2.0f, 0xFF000000},  // alpha clamps at 255
      {0x00000000, 255, -1.0f, 0x00000000},
      {0xFF000001, 0x1FF, 1.0f, 0xFF010000},  // only the low bytes count
  };
  for (const Case& c : cases)
    EXPECT_EQ(PackQuadColor(c.colorref, c.transparency, c.factor), c.argb) << std::hex << c.argb;
}

}  // namespace
}  // namespace zv
