// The water ring light's record and values, the ripple field's size, drops, steps, lit and
// refracted vertices and winding strip, and where the surface lands on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "document/crt_random.h"
#include "render/lights/core/water_ring_light.h"
#include "light_record_io.h"

namespace zv::test {
namespace {

using namespace water_rings;

// Checks the water ring light from its stored bytes to its place on the screen. RingRecord feeds
// the record tests, and ValuesOf turns the stored numbers into the FieldValues a RippleField works
// with. A field is first sized by Init; Drop then disturbs the velocities, Step moves the heights
// on, Fill writes the vertices and StripIndices the order in which they are drawn. Drop takes its
// place from the CRT random generator, so tests that use it seed it with CrtSrand first.
std::vector<uint8_t> RingRecord(int32_t version) {
  DocumentWriter w;
  w.WriteLevel(u"KL_WaterRingLight", version);
  if (version >= 2) {
    // Six different numbers, so fields read in the wrong order cannot pass. The damping is 49,
    // just below the point where its formula changes.
    for (uint32_t v : {10u, 20u, 30u, 40u, 49u, 60u}) w.WriteUInt(v);
    w.WriteUInt(60);   // drop rate
    w.WriteUInt(50);   // highlight
    w.WriteUInt(100);  // shininess
  }
  w.WriteInt(1);  // whole scene
  PictureLevel(w);
  return w.Take();
}

TEST(WaterRingRecord, CurrentRecordReadsEveryFieldAndWritesTheSameBytes) {
  const std::vector<uint8_t> bytes = RingRecord(2);
  bool whole = false;
  auto light = ReadLight<KL_WaterRingLightRecord>(bytes, &whole);
  ASSERT_TRUE(light);
  EXPECT_TRUE(whole);
  EXPECT_EQ(light->wave_gain.Get(), 10u);
  EXPECT_EQ(light->row_density.Get(), 20u);
  EXPECT_EQ(light->column_density.Get(), 30u);
  EXPECT_EQ(light->drop_strength.Get(), 40u);
  EXPECT_EQ(light->damping.Get(), 49u);
  EXPECT_EQ(light->refraction_depth.Get(), 60u);
  EXPECT_FLOAT_EQ(light->drop_rate.Result(), 1.0f);
  EXPECT_FLOAT_EQ(light->highlight.Result(), 0.5f);
  EXPECT_FLOAT_EQ(light->shininess.Result(), 80.0f);
  EXPECT_TRUE(light->WholeScene());
  const FieldValues v = ValuesOf(*light);
  EXPECT_FLOAT_EQ(v.k, 1.2f);
  // A stored strength of 40 gives 0.4 * 0.7 + 0.1 = 0.38, so even a strength of 0 leaves 0.1.
  EXPECT_FLOAT_EQ(v.s, 40 * 0.01f * 0.7f + 0.1f);
  EXPECT_FLOAT_EQ(v.c, 0.9882f);
  EXPECT_FLOAT_EQ(v.q, 0.6f);
  EXPECT_EQ(light->picture.Data(), (FileLinkData{u"picture.jpg", 77}));
  EXPECT_EQ(WrittenLight(*light), bytes);
}

TEST(WaterRingRecord, VersionOneHoldsTheSceneFlagOnly) {
  bool whole = false;
  auto light = ReadLight<KL_WaterRingLightRecord>(RingRecord(1), &whole);
  ASSERT_TRUE(light);
  EXPECT_TRUE(whole);
  EXPECT_TRUE(light->WholeScene());
  EXPECT_FLOAT_EQ(light->drop_rate.Result(), 0.5f) << "a drop every 2 seconds";
  EXPECT_FLOAT_EQ(light->shininess.Result(), 40.0f);
  EXPECT_FLOAT_EQ(ValuesOf(*light).c, 0.99f);
  EXPECT_FLOAT_EQ(ValuesOf(*light).q, 0.2f);
}

// These points fit two straight pieces: 0.0018 a unit from 0.9 at 0 to 0.99 at 50 (49 gives 0.9 +
// 0.0882 = 0.9882), then a tenth of that slope up to 0.999 at 100. Carried on to 600 the second
// piece would reach 1.089, so the result has to be capped below 1.
TEST(WaterRingValues, DampingOnBothSidesOfFiftyAndNeverOne) {
  EXPECT_FLOAT_EQ(DampingOf(49), 0.9882f);
  EXPECT_FLOAT_EQ(DampingOf(50), 0.99f);
  EXPECT_FLOAT_EQ(DampingOf(0), 0.9f);
  EXPECT_FLOAT_EQ(DampingOf(100), 0.999f);
  EXPECT_LT(DampingOf(600), 1.0f) << "rings that never die down would grow without bound";
}

TEST(WaterRingTable, RefractionAt1333) {
  const auto& t = RefractionTable();
  const float c = 1 / 1.333f;  // straight down: sin of the refracted angle
  EXPECT_NEAR(t[0].x, std::cos(std::asin(c)) * 1.333f, 1e-5f);
  EXPECT_NEAR(t[0].y, -c, 1e-6f);
  // The colour is the cube of (255 - index) with only its top byte kept, moved up into alpha.
  // Entry 0: 255 cubed is 0xFD02FF, which leaves 0xFD000000. Entry 128: 127 cubed is 0x1F417F,
  // which leaves 0x1F000000.
  EXPECT_EQ(t[0].colour, 0xFD000000u);
  EXPECT_EQ(t[255].colour, 0u);
  EXPECT_EQ(t[128].colour, ((127u * 127u * 127u) & ~0xFFFFu) << 8);
}

struct FieldCase {
  const char* name;
  float density, aspect, rowFactor;
  uint32_t columns, rows;  // 0: only the bounds are checked
};
std::ostream& operator<<(std::ostream& os, const FieldCase& c) { return os << c.name; }
class WaterRingFieldSize : public testing::TestWithParam<FieldCase> {};

TEST_P(WaterRingFieldSize, ColumnsRowsAndBounds) {
  const FieldCase& c = GetParam();
  RippleField field;
  field.Init(c.density, FieldWidth(c.aspect), 30, c.rowFactor);
  if (c.columns) {
    EXPECT_EQ(field.columns(), c.columns);
  }
  if (c.rows) {
    EXPECT_EQ(field.rows(), c.rows);
  }
  // The strip's indices are 16 bits wide, so the grid must stay small enough for each vertex to be
  // addressed. The even counts and the minimum of 4 hold for extreme input too.
  EXPECT_LE(field.VertexCount(), kMaxVertices);
  EXPECT_GE(field.columns(), 4u);
  EXPECT_GE(field.rows(), 4u);
  EXPECT_EQ(field.columns() % 2, 0u);
  EXPECT_EQ(field.rows() % 2, 0u);
  // Drops and steps stay inside the grid and finite; the sanitizers watch the indices.
  CrtSrand(3);
  field.values.s = 0.5f;
  for (int i = 0; i < 5; ++i) {
    field.Drop();
    field.Step();
  }
  EXPECT_TRUE(std::isfinite(field.mean()));
}

// Rows follow columns times aspect: 128 * 0.5625 = 72. An aspect of 8 would need 128 x 1024 =
// 131072 vertices, so the columns are halved to 64 and the rows keep their 1024. An aspect of
// 0.001 would leave no row at all and is raised to 4, and an aspect of 0 counts as square.
INSTANTIATE_TEST_SUITE_P(Pictures, WaterRingFieldSize,
                         testing::Values(FieldCase{"default_16_by_9", 1, 0.5625f, 1, 128, 72},
                                         FieldCase{"square", 1, 1, 1, 128, 128},
                                         FieldCase{"fills_65536_exactly", 1, 4, 1, 128, 512},
                                         FieldCase{"too_tall_loses_columns", 1, 8, 1, 64, 1024},
                                         FieldCase{"very_wide", 1, 0.001f, 1, 128, 4},
                                         FieldCase{"no_picture_size", 1, 0, 1, 128, 128},
                                         FieldCase{"huge_stored_densities", 4e7f, 1, 4e7f, 0, 0}));

TEST(WaterRingDrop, LowersNineCellsByTheStrengthInAllAndSparesTheEdgeColumns) {
  CrtSrand(11);
  RippleField field;
  field.Init(1, 30, 30, 1);
  field.values.s = 0.8f;
  for (int n = 0; n < 200; ++n) {
    // Each round drops into a copy of the untouched field, so the sums below see one drop only.
    // The generator is not seeded again, so the 200 drops fall in different places.
    RippleField f = field;
    f.Drop();
    float total = 0, lowest = 0;
    uint32_t lowestColumn = 0;
    for (uint32_t r = 0; r < f.rows(); ++r) {
      for (uint32_t c = 0; c < f.columns(); ++c) {
        total += f.Velocity(c, r);
        if (f.Velocity(c, r) < lowest) lowest = f.Velocity(c, r), lowestColumn = c;
      }
    }
    // The centre takes a quarter of the strength, 0.2 of 0.8, and the cells around it share the
    // other 0.6. Finding the lowest velocity therefore finds the centre.
    ASSERT_NEAR(total, -0.8f, 1e-5f);
    ASSERT_FLOAT_EQ(lowest, -0.2f);
    ASSERT_GT(lowestColumn, 0u) << "the drop's centre is never on the first column";
    ASSERT_LT(lowestColumn, f.columns() - 1) << "nor on the last";
  }
}

TEST(WaterRingStep, ARingSpreadsAndDiesDown) {
  RippleField field;
  field.Init(0.25f, 30, 30, 1);  // 32 x 32
  field.values = FieldValues{};
  // One cell is pushed down by hand instead of by Drop, so the ring starts at a known place, far
  // from the edges.
  field.SetHeight(16, 16, -1.0f);
  field.Step();
  EXPECT_NE(field.Height(18, 16), 0.0f) << "four sweeps reach two cells away";
  // The edges are held still (but for the mean every height gives back).
  EXPECT_NEAR(field.Height(0, 10), 0.0f, 1e-4f);
  EXPECT_NEAR(field.Height(10, 0), 0.0f, 1e-4f);
  float early = 0;
  // The first peak is taken after 21 steps in all, when the ring has spread, and the second 400
  // steps later. Comparing the two shows the decay without fixing exact heights.
  for (int i = 0; i < 20; ++i) field.Step();
  for (uint32_t r = 0; r < 32; ++r)
    for (uint32_t c = 0; c < 32; ++c) early = std::max(early, std::fabs(field.Height(c, r)));
  for (int i = 0; i < 400; ++i) field.Step();
  float late = 0;
  for (uint32_t r = 0; r < 32; ++r)
    for (uint32_t c = 0; c < 32; ++c) late = std::max(late, std::fabs(field.Height(c, r)));
  EXPECT_LT(late, early / 2);
}

TEST(WaterRingSurface, FlatWaterLooksStraightThrough) {
  RippleField field;
  field.Init(0.0625f, 30, 30, 1);  // 8 x 8
  std::vector<SurfaceVertex> v(field.VertexCount());
  field.Fill(kEye, v.data());
  const SurfaceVertex& corner = v[0];
  // The field is centred on the origin, so a side of 30 runs from -15 to 15. Vertex 63 is the last
  // of the 8 x 8 grid and so has the largest x.
  EXPECT_FLOAT_EQ(corner.x, -15);
  EXPECT_FLOAT_EQ(corner.z, -15);
  EXPECT_FLOAT_EQ(v[63].x, 15);
  for (const SurfaceVertex& s : v) {
    EXPECT_FLOAT_EQ(s.ny, 1.0f);
    EXPECT_GE(s.u, -0.1f);
    EXPECT_LE(s.u, 1.1f);
  }
  EXPECT_EQ(corner.argb & 0x00FFFFFFu, 0u) << "the colour is an alpha byte only";
}

TEST(WaterRingSurface, WidePicturesRefractWithoutANegativeRoot) {
  // Aspect is height over width, so 0.02 is a picture fifty times as wide as it is high, whose far
  // ends are seen at a very flat angle. A negative number under a square root would give NaN,
  // which isfinite catches.
  for (float aspect : {0.25f, 0.1f, 0.02f}) {
    RippleField field;
    field.Init(1, FieldWidth(aspect), 30, 1);
    field.values.q = 1.0f;
    field.values.s = 0.5f;
    CrtSrand(5);
    field.Drop();
    field.Step();
    std::vector<SurfaceVertex> v(field.VertexCount());
    field.Fill(kEye, v.data());
    for (const SurfaceVertex& s : v) {
      ASSERT_TRUE(std::isfinite(s.u)) << aspect;
      ASSERT_TRUE(std::isfinite(s.v)) << aspect;
    }
  }
}

TEST(WaterRingStrip, WindsRoundTheGridFromTheOutsideIn) {
  RippleField field;
  field.Init(0.01f, 30, 30, 1);  // 4 x 4
  ASSERT_EQ(field.columns(), 4u);
  ASSERT_EQ(field.rows(), 4u);
  std::vector<uint16_t> s(field.IndexCount());
  field.StripIndices(s.data());
  // An index is row * 4 + column, so 0, 4, 1, 5 is the first cell of the top row. At a corner an
  // index comes back, as in 3, 7, 3: that triangle has no area and lets the strip turn without a
  // break.
  const std::vector<uint16_t> expected = {
      0,  4,  1,  5,  2,  6,  3, 7, 3,  2,  7,  6, 11, 10, 15, 14, 15, 11, 14, 10, 13, 9, 12, 8,  // the outer ring
      12, 13, 8,  9,  4,  5,  0, 1,                                                           // its left side
      5,  9,  6,  10, 6,  5,  10, 9, 10, 6,  9,  5, 9,  10, 5,  6};                          // the middle cell
  EXPECT_EQ(s, expected);
  // A strip of 48 indices makes 48 - 2 = 46 triangles. The 9 cells need only 18; the others have
  // no area or cover a cell again.
  EXPECT_EQ(field.Triangles(), 46u);
}

// Every cell of the grid is the quad of four consecutive indices somewhere in the strip:
// no hole is left in the middle of the picture.
TEST(WaterRingStrip, CoversEveryCell) {
  for (auto [density, x] : {std::pair{0.125f, 40.0f}, std::pair{1.0f, 40.0f}, std::pair{1.0f, 20.0f}}) {
    RippleField field;
    field.Init(density, x, 30, 1);
    std::vector<uint16_t> s(field.IndexCount());
    field.StripIndices(s.data());
    const uint32_t nx = field.columns(), ny = field.rows();
    std::vector<bool> covered(size_t(nx) * ny, false);
    // Four indices in a row form a cell when, once sorted, they are a corner, its right neighbour
    // and the two below. With 4 columns, 0, 4, 1, 5 sorts to 0, 1, 4, 5 and marks cell 0,0. The
    // test c + 1 < nx rejects sets such as 3, 4, 7, 8, which have the right distances but run from
    // the end of one row into the next.
    for (size_t i = 0; i + 3 < s.size(); ++i) {
      uint16_t q[4] = {s[i], s[i + 1], s[i + 2], s[i + 3]};
      std::sort(q, q + 4);
      const uint32_t c = q[0] % nx, r = q[0] / nx;
      if (c + 1 < nx && q[1] == q[0] + 1 && q[2] == q[0] + nx && q[3] == q[0] + nx + 1) covered[size_t(r) * nx + c] = true;
    }
    // Cells lie between vertices, so the last row and the last column start none.
    for (uint32_t r = 0; r + 1 < ny; ++r)
      for (uint32_t c = 0; c + 1 < nx; ++c) ASSERT_TRUE(covered[size_t(r) * nx + c]) << nx << "x" << ny << " cell " << c << "," << r;
    for (uint16_t i : s) ASSERT_LT(i, field.VertexCount());
  }
}

TEST(WaterRingDrops, SteadyRateOfSlideTime) {
  DropTimer timer;
  // A rate of 0.5 means a wait of 2 seconds. 2.1 is past it, 3.0 is too soon after that drop and
  // 4.2 is late enough. Going back to 1.0 restarts the wait there, so 3.1 is due again, 2.1
  // seconds later.
  EXPECT_FALSE(timer.Due(1.9f, 0.5f));
  EXPECT_TRUE(timer.Due(2.1f, 0.5f));
  EXPECT_FALSE(timer.Due(3.0f, 0.5f));
  EXPECT_TRUE(timer.Due(4.2f, 0.5f));
  EXPECT_FALSE(timer.Due(1.0f, 0.5f)) << "a time that runs back starts the wait again";
  EXPECT_TRUE(timer.Due(3.1f, 0.5f));
  EXPECT_FALSE(timer.Due(100.0f, 0.0f)) << "a rate of 0 drops nothing";
}

TEST(WaterRingSurface, FieldCornersLandOnTheFittedPicture) {
  const float targetW = 1280, targetH = 720, pw = 1600, ph = 1200;
  // Fit: 960 x 720 at x 160.
  const float scale = 720.0f / 1200.0f, ox = 160, oy = 0;
  const Matrix composed = Matrix::Scaling(scale, scale, 1) * Matrix::Translation(ox, oy, 0);
  const float aspect = ph / pw;
  const float X = FieldWidth(aspect), Y = 30;
  const Matrix wvp = SurfaceWorld(composed, X, Y, pw, ph) * SurfaceProjection(aspect, targetW, targetH, pw, ph);
  auto screen = [&](Vec3 p) {
    const Vec3 c = TransformCoord(p, wvp);
    // Projected coordinates run from -1 to 1 with y upwards, while pixels count down from the top,
    // so y is flipped.
    return std::pair{(c.x + 1) / 2 * targetW, (1 - c.y) / 2 * targetH};
  };
  const auto topLeft = screen({-X / 2, 0, -Y / 2});
  const auto bottomRight = screen({X / 2, 0, Y / 2});
  EXPECT_NEAR(topLeft.first, ox, 0.05f);
  EXPECT_NEAR(topLeft.second, oy, 0.05f);
  EXPECT_NEAR(bottomRight.first, ox + pw * scale, 0.05f);
  EXPECT_NEAR(bottomRight.second, oy + ph * scale, 0.05f);
  const Vec3 depth = TransformCoord({0, 0, 0}, wvp);
  // Direct3D clips depths outside 0 to 1, so the water would vanish if its centre left that range.
  EXPECT_GT(depth.z, 0.0f);
  EXPECT_LT(depth.z, 1.0f);
}

}  // namespace
}  // namespace zv::test
