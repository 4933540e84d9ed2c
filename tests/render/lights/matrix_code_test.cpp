// The matrix code light's record, its settings' bounds, the glyph grid's simulation and
// walk, the glyph quads, the batch's blocks and the luminance map.
#include <gtest/gtest.h>

#include <ostream>
#include <set>

#include "document/crt_random.h"
#include "render/lights/core/matrix_code_light.h"
#include "light_record_io.h"

namespace zv::test {
namespace {

using namespace matrix_code;

// Follows the matrix code light from its stored record to the vertices and alpha it draws.
// MatrixRecord writes the bytes, ReadLight parses them, and SettingsFrom turns the stored values
// into bounded settings for GlyphGrid::Build. A frame then runs in a fixed order: BeginWalk keeps
// the last count of visible glyphs, Step moves the columns, and NextGlyph hands out one record per
// visible glyph, which WriteGlyphQuad turns into four vertices. The grid tests mostly set cells
// directly through At and Column, so that a single rule can be seen without waiting for random
// starts.
std::vector<uint8_t> MatrixRecord(int32_t version) {
  DocumentWriter w;
  w.WriteLevel(u"KL_MatrixCodeLight", version);
  w.WriteUInt(24);  // cell size
  w.WriteUInt(70);  // density
  w.WriteUInt(9);   // spinners
  w.WriteInt(1);    // glitches
  w.WriteInt(1);    // picture mode
  w.WriteInt(0);    // start mode
  w.WriteInt(0x0000FF00);
  w.WriteInt(0x00FFFFFF);
  w.WriteUInt(10);  // transparency
  // The glyph link was added after the light's own fields, so it sits between them and the picture
  // level.
  if (version >= 2) Link(w, u"glyphs.png", 5);
  PictureLevel(w);
  return w.Take();
}

// The two links carry different paths and stamps, so mixing up the glyph image and the picture
// would show.
TEST(MatrixCodeRecord, CurrentRecordReadsEveryFieldAndWritesTheSameBytes) {
  const std::vector<uint8_t> bytes = MatrixRecord(2);
  bool whole = false;
  auto light = ReadLight<KL_MatrixCodeLightRecord>(bytes, &whole);
  ASSERT_TRUE(light);
  EXPECT_TRUE(whole);
  EXPECT_EQ(light->cell_size.Get(), 24u);
  EXPECT_EQ(light->density.Get(), 70u);
  EXPECT_EQ(light->spinners.Get(), 9u);
  EXPECT_EQ(light->glitches.Get(), 1);
  EXPECT_EQ(light->picture_mode.Get(), kMatrixLuminance);
  EXPECT_EQ(light->start_mode.Get(), kStartAtTop);
  EXPECT_EQ(light->glyph_color.Get(), 0x0000FF00u);
  EXPECT_EQ(light->bright_color.Get(), 0x00FFFFFFu);
  // Opacity falls by 0.04 for each stored step: 1 - 10 x 0.04 = 0.6.
  EXPECT_FLOAT_EQ(light->transparency.Result(), 0.6f);
  EXPECT_EQ(light->glyph_image.Data(), (FileLinkData{u"glyphs.png", 5}));
  EXPECT_EQ(light->picture.Data(), (FileLinkData{u"picture.jpg", 77}));
  EXPECT_EQ(WrittenLight(*light), bytes);
}

// The camera mode is read last because it lies deep in the picture level: it comes out as 1 only
// if the reader did not look for a glyph link that version 1 lacks.
TEST(MatrixCodeRecord, VersionOneKeepsTheDefaultGlyphs) {
  bool whole = false;
  auto light = ReadLight<KL_MatrixCodeLightRecord>(MatrixRecord(1), &whole);
  ASSERT_TRUE(light);
  EXPECT_TRUE(whole);
  EXPECT_EQ(light->glyph_image.Data(), (FileLinkData{u"common_res.dll", 40}));
  EXPECT_EQ(light->cell_size.Get(), 24u);
  EXPECT_EQ(light->camera.mode.Get(), 1);
}

// Stored values are unsigned and can be anything, so they are bounded before the grid divides by
// the cell or picks a divisor from the density. The value 4000000000 does not fit a signed 32-bit
// int, so the limit has to apply before the conversion or the cell could turn negative.
TEST(MatrixCodeSettings, StoredValuesAreBounded) {
  KL_MatrixCodeLightRecord r;
  r.cell_size.Set(0);
  r.density.Set(0);
  EXPECT_EQ(SettingsFrom(r, 66).cell, 1);
  EXPECT_EQ(SettingsFrom(r, 66).density, 1);
  r.density.Set(150);
  r.cell_size.Set(4000000000u);
  EXPECT_EQ(SettingsFrom(r, 66).density, 100);
  EXPECT_EQ(SettingsFrom(r, 66).cell, 65536);
  EXPECT_EQ(SettingsFrom(r, 66).glyph_count, 66);
  EXPECT_EQ(SettingsFrom(r, 1000).glyph_count, 255) << "a glyph is one byte of its cell";
}

// The count is the strip's height divided by its width, plus 2, held to 255: 2048 / 32 + 2 = 66,
// and 4096 / 1 + 2 = 4098 is cut to 255. A zero width gives 1 whatever the height.
TEST(MatrixCodeSettings, GlyphCountFromTheStrip) {
  EXPECT_EQ(GlyphCountOf(32, 2048), 66);
  EXPECT_EQ(GlyphCountOf(64, 64), 3);
  EXPECT_EQ(GlyphCountOf(0, 0), 1) << "no glyph image: no division by its width";
  EXPECT_EQ(GlyphCountOf(0, 512), 1);
  EXPECT_EQ(GlyphCountOf(1, 4096), 255);
}

// Maps a density to the divisor that sets how rarely idle columns start; a divisor of 1 means each
// idle column starts in every frame.
struct DensityCase {
  int density, divisor;
};
// Lets the test framework print a readable case instead of the struct's raw bytes.
std::ostream& operator<<(std::ostream& os, const DensityCase& c) { return os << "density_" << c.density; }
class MatrixCodeDensity : public testing::TestWithParam<DensityCase> {};
TEST_P(MatrixCodeDensity, Divisor) { EXPECT_EQ(DensityDivisor(GetParam().density), GetParam().divisor); }
// Neighbouring densities such as 9 and 10, 19 and 20, or 64 and 65 pin the edges of the bands,
// where an off-by-one comparison would show.
INSTANTIATE_TEST_SUITE_P(Table, MatrixCodeDensity,
                         testing::Values(DensityCase{1, 85}, DensityCase{9, 85}, DensityCase{10, 60},
                                         DensityCase{19, 45}, DensityCase{20, 25}, DensityCase{24, 25},
                                         DensityCase{25, 20}, DensityCase{34, 15}, DensityCase{44, 10},
                                         DensityCase{49, 8}, DensityCase{54, 7}, DensityCase{64, 5},
                                         DensityCase{65, 3}, DensityCase{79, 3}, DensityCase{89, 2},
                                         DensityCase{90, 1}, DensityCase{100, 1}));

// The density is left at the struct's default; a test that depends on it sets it afterwards. The
// 66 glyphs fix the texture steps that the walk test expects.
GlyphGridSettings Settings(int cell, int spinners = 1, bool glitches = false, int start = kStartEither) {
  GlyphGridSettings s;
  s.cell = cell;
  s.spinners = spinners;
  s.glitches = glitches;
  s.start_mode = start;
  s.glyph_count = 66;
  return s;
}

// A case with columns 0 leaves the grid's size open and checks only the limits, for a cell that
// Build has to enlarge.
struct SizeCase {
  const char* name;
  int cell;
  float width, height;
  int columns, rows;
};
std::ostream& operator<<(std::ostream& os, const SizeCase& c) { return os << c.name; }
class MatrixCodeGridSize : public testing::TestWithParam<SizeCase> {};

// The grid has one column and one row more than the whole cells that fit, so the partly covered
// edge is filled too: 1280 / 16 + 1 = 81 and 720 / 16 + 1 = 46. Without a size this still leaves
// one cell rather than an empty grid.
TEST_P(MatrixCodeGridSize, ColumnsAndRowsAndAStepThatStaysInside) {
  const SizeCase& c = GetParam();
  // The simulation draws from the C runtime's random sequence; a fixed seed makes a failing frame
  // repeatable.
  CrtSrand(7);
  GlyphGrid grid;
  grid.Build(Settings(c.cell, 50, true), c.width, c.height);
  if (c.columns > 0) {
    EXPECT_EQ(grid.columns(), c.columns);
    EXPECT_EQ(grid.rows(), c.rows);
  }
  EXPECT_LE(grid.CellCount(), kMaxCells);
  EXPECT_EQ(grid.QuadCount(), grid.CellCount());
  // Many frames with glitches and every kind of start: nothing divides by zero, nothing is
  // written outside the grid (the sanitizers watch), the walk finds what it counts.
  for (int frame = 0; frame < 300; ++frame) {
    grid.BeginWalk();
    // BeginWalk must come first, because it moves the last walk's count into previousVisible. Step
    // is told the batch is full when that count has reached the number of quads.
    grid.Step(grid.previousVisible() >= static_cast<int>(grid.QuadCount()));
    GlyphRecord g;
    int found = 0;
    for (uint32_t q = 0; q < grid.QuadCount(); ++q) {
      if (!grid.NextGlyph(&g)) break;
      ++found;
      ASSERT_GE(g.column, 0);
      ASSERT_LT(g.column, grid.columns());
      // The margin allows for rounding when the last glyph's lower edge is computed as 66 / 66.
      ASSERT_LT(g.vb, 1.0f + 1e-6f);
    }
    ASSERT_EQ(found, grid.visible());
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, MatrixCodeGridSize,
                         testing::Values(SizeCase{"screen_720p", 16, 1280, 720, 81, 46},
                                         SizeCase{"preview_window", 16, 152, 85.5f, 10, 6},
                                         SizeCase{"cell_larger_than_the_preview", 200, 152, 85.5f, 1, 1},
                                         SizeCase{"no_size_yet", 16, 0, 0, 1, 1},
                                         SizeCase{"cell_of_one_on_a_large_screen", 1, 1920, 1080, 0, 0}));

// A cell of 1 would need 1921 x 1081 cells. Building again with a cell one smaller than the result
// must grow back to the same size, which shows that Build stops at the first cell that fits.
TEST(MatrixCodeGrid, ATinyCellGrowsUntilTheGridFits) {
  GlyphGrid grid;
  grid.Build(Settings(1), 1920, 1080);
  EXPECT_GT(grid.cell(), 1);
  EXPECT_LE(grid.CellCount(), kMaxCells);
  GlyphGrid smaller;
  smaller.Build(Settings(grid.cell() - 1), 1920, 1080);
  EXPECT_EQ(smaller.cell(), grid.cell()) << "the smallest cell that fits";
}

// Counts marked cells, not draws, so two draws that hit the same cell count once.
int CountSpinners(const GlyphGrid& grid) {
  int n = 0;
  for (int r = 0; r < grid.rows(); ++r)
    for (int c = 0; c < grid.columns(); ++c) n += (grid.At(c, r) & kSpinner) ? 1 : 0;
  return n;
}

// A setting of 50 makes 49 random draws over 41 x 31 = 1271 cells. Repeats make the exact number
// vary, hence a range; 0 and 1 both give none, so the subtraction must not go below zero.
TEST(MatrixCodeGrid, SpinnersAreOneFewerThanTheSetting) {
  for (int spinners : {0, 1}) {
    GlyphGrid grid;
    grid.Build(Settings(16, spinners), 640, 480);
    EXPECT_EQ(CountSpinners(grid), 0) << spinners;
  }
  GlyphGrid grid;
  grid.Build(Settings(16, 50), 640, 480);
  EXPECT_GE(CountSpinners(grid), 40);  // repeats allowed
  EXPECT_LE(CountSpinners(grid), 49);
  GlyphGrid crowded;
  // Here the grid has only 5 x 5 = 25 cells. If the stored count drove the loop directly, this
  // line would run for billions of draws.
  crowded.Build(Settings(16, 2000000000), 64, 64);  // a stored count does not size the loop
  EXPECT_LE(CountSpinners(crowded), static_cast<int>(crowded.CellCount()));
}

// The column starts as 7, empty, 9, empty, empty. Row -1 means a push from above: each cell takes
// the glyph that was over it, giving 3, 7, 9, 9. Row 2 had an empty cell over it, so its 9 is
// copied down and also stays behind with a glow of -1.
TEST(MatrixCodeGrid, PushingAtTheTopShiftsTheColumnAndFadesWhatIsLeft) {
  GlyphGrid grid;
  grid.Build(Settings(10), 10, 40);  // 2 columns, 5 rows
  ASSERT_EQ(grid.rows(), 5);
  grid.At(0, 0) = 7;
  grid.At(0, 2) = 9;
  grid.Write(0, -1, 3);
  EXPECT_EQ(GlyphOf(grid.At(0, 0)), 3u);
  EXPECT_EQ(GlowOf(grid.At(0, 0)), 0) << "a glyph pushed in at the top settles at once";
  EXPECT_EQ(GlyphOf(grid.At(0, 1)), 7u);
  EXPECT_EQ(GlyphOf(grid.At(0, 2)), 9u) << "below an empty cell a glyph stays and fades";
  EXPECT_EQ(GlowOf(grid.At(0, 2)), -1);
  EXPECT_EQ(GlyphOf(grid.At(0, 3)), 9u);
  // The whole column is flagged, including the last row, so that the next walk treats its cells as
  // changed.
  for (int r = 0; r < 5; ++r) EXPECT_TRUE(grid.At(0, r) & kChanged) << r;
  EXPECT_EQ(grid.At(1, 0), 0u) << "the other column is untouched";
}

// A write at a row inside the grid replaces just that cell and gives it a starting glow of 1 or 2,
// unlike a push at the top, which starts at 0. Writing glyph 0 empties the cell.
TEST(MatrixCodeGrid, WritingInsideLightsTheGlyphUp) {
  GlyphGrid grid;
  grid.Build(Settings(10), 10, 40);
  grid.Write(1, 3, 5);
  EXPECT_EQ(GlyphOf(grid.At(1, 3)), 5u);
  EXPECT_GE(GlowOf(grid.At(1, 3)), 1);
  EXPECT_LE(GlowOf(grid.At(1, 3)), 2);
  grid.Write(1, 5, 5);  // past the last row: nothing
  grid.Write(1, 3, 0);
  EXPECT_EQ(GlyphOf(grid.At(1, 3)), 0u);
}

// When the batch is full, columns go on moving but write empty cells, so no further glyphs need
// quads. The run of 5 has to survive this, or trails would be cut short whenever the screen fills
// up.
TEST(MatrixCodeGrid, AFullBatchMakesColumnsWriteBlanks) {
  GlyphGrid grid;
  grid.Build(Settings(10), 30, 40);
  for (int c = 0; c < grid.columns(); ++c) grid.Column(c) = {5, 0, 0};
  grid.Step(true);
  for (int c = 0; c < grid.columns(); ++c) {
    EXPECT_EQ(GlyphOf(grid.At(c, 0)), 0u);
    EXPECT_EQ(grid.Column(c).run, 5) << "a blank does not use up the run";
  }
  grid.Step(false);
  int written = 0;
  // Either of the first two rows counts, so the check does not depend on how far the blank step
  // moved the column.
  for (int c = 0; c < grid.columns(); ++c) written += GlyphOf(grid.At(c, 1)) != 0 || GlyphOf(grid.At(c, 0)) != 0;
  EXPECT_GT(written, 0);
}

// Density 90 gives a divisor of 1, so chance plays no part in whether a column starts. Each column
// begins with no run left and a delay of 100; a delay of 8 or less afterwards shows that it was
// given a new start and not merely counted down.
TEST(MatrixCodeGrid, HighDensityStartsEveryIdleColumnEachFrame) {
  GlyphGridSettings s = Settings(10);
  s.density = 90;
  GlyphGrid grid;
  grid.Build(s, 200, 100);
  for (int c = 0; c < grid.columns(); ++c) grid.Column(c) = {0, 100, 0};
  grid.Step(false);
  for (int c = 0; c < grid.columns(); ++c) EXPECT_LE(grid.Column(c).delay, 8) << c;
}

// A walk does two jobs: it reports the visible glyphs, left to right and top to bottom, and it
// ages the cells it passes. Walking twice in one frame would therefore fade glyphs too fast. The
// kind is 0 for fading, 1 for settled and 2 for bright.
TEST(MatrixCodeWalk, RecordsTheGlyphsInRowOrderAndAgesThem) {
  GlyphGrid grid;
  grid.Build(Settings(16), 32, 16);  // 3 columns, 2 rows
  grid.At(0, 0) = 2 | kChanged;                         // settled
  grid.At(2, 0) = WithGlow(4, 2) | kChanged;            // glowing
  grid.At(1, 1) = WithGlow(6, -1) | kChanged;           // fading, last frame
  grid.At(2, 1) = 5 | kSpinner;                         // spinner, unchanged
  grid.BeginWalk();
  GlyphRecord g;
  ASSERT_TRUE(grid.NextGlyph(&g));
  EXPECT_EQ(g.kind, 1);
  // Positions are cell centres: with a cell of 16, column 0 has its centre at 8.
  EXPECT_FLOAT_EQ(g.x, 8);
  EXPECT_FLOAT_EQ(g.y, 8);
  EXPECT_FLOAT_EQ(g.half, 8);
  // Glyph n covers (n - 1) / 66 to n / 66 of the strip, because 0 stands for an empty cell and
  // takes no space in it.
  EXPECT_FLOAT_EQ(g.vt, 1.0f / 66);
  EXPECT_FLOAT_EQ(g.vb, 2.0f / 66);
  EXPECT_FALSE(grid.At(0, 0) & kChanged) << "a settled glyph stops changing";
  ASSERT_TRUE(grid.NextGlyph(&g));
  EXPECT_EQ(g.kind, 2);
  EXPECT_EQ(g.column, 2);
  // The record is given out with the glow the cell had, and the stored glow then drops from 2 to 1
  // for the next frame.
  EXPECT_EQ(GlowOf(grid.At(2, 0)), 1);
  ASSERT_TRUE(grid.NextGlyph(&g));
  EXPECT_EQ(g.kind, 0);
  EXPECT_EQ(g.row, 1);
  // A glow of -1 is the last visible fading frame, so the cell is emptied once its record is out.
  EXPECT_EQ(GlyphOf(grid.At(1, 1)), 0u) << "the fade is over";
  ASSERT_TRUE(grid.NextGlyph(&g));
  EXPECT_EQ(g.kind, 2) << "spinners are bright";
  EXPECT_EQ(g.colour_mask, 0xFFFFFFFFu);
  EXPECT_FALSE(grid.NextGlyph(&g));
  // The mask clears only the alpha byte, so a caller can write leftover quads in the same way as
  // the others and still show nothing.
  EXPECT_EQ(g.colour_mask, 0x00FFFFFFu) << "quads past the last glyph are invisible";
  EXPECT_EQ(grid.visible(), 4);
  grid.BeginWalk();
  EXPECT_EQ(grid.previousVisible(), 4);
}

// The record stores colours with red in the low byte, while a vertex wants alpha, red, green,
// blue, so red and blue must change places: 0x00FF0000 becomes 0xFF0000FF. Pure green alone would
// not reveal a missing swap. Vertices 0 and 1 are the left side, from bottom to top, and vertex 3
// lies on the right.
TEST(MatrixCodeQuad, CornersColourAndOpacity) {
  GlyphGrid grid;
  grid.Build(Settings(16), 160, 160);
  KL_MatrixCodeLightRecord r;
  r.glyph_color.Set(0x0000FF00);   // green
  r.bright_color.Set(0x00FF0000);  // blue
  GlyphLook look = LookOf(r, nullptr);
  GlyphRecord g;
  g.x = 40, g.y = 24, g.half = 8, g.vt = 0.25f, g.vb = 0.5f, g.kind = 1;
  GlyphVertex v[4];
  WriteGlyphQuad(g, look, grid, v);
  EXPECT_FLOAT_EQ(v[0].x, 32);
  EXPECT_FLOAT_EQ(v[0].y, 32);
  EXPECT_FLOAT_EQ(v[0].v, 0.5f);
  EXPECT_FLOAT_EQ(v[1].y, 16);
  EXPECT_FLOAT_EQ(v[1].v, 0.25f);
  EXPECT_FLOAT_EQ(v[3].x, 48);
  EXPECT_FLOAT_EQ(v[3].u, 1);
  EXPECT_EQ(v[0].argb, 0xFF00FF00u);
  g.kind = 2;
  WriteGlyphQuad(g, look, grid, v);
  EXPECT_EQ(v[2].argb, 0xFF0000FFu);
  g.kind = 0;
  WriteGlyphQuad(g, look, grid, v);
  // Half of 255 is 127.5, and the conversion drops the fraction.
  EXPECT_EQ(v[2].argb >> 24, 127u) << "a fading glyph at half opacity";
  g.colour_mask = 0x00FFFFFF;
  WriteGlyphQuad(g, look, grid, v);
  EXPECT_EQ(v[2].argb >> 24, 0u);
}

// The opacity has to be held at 0 before it becomes a byte; a negative value converted directly
// could end up as a large alpha and make the glyphs show.
TEST(MatrixCodeQuad, TransparencyBeyondItsRangeStaysTransparent) {
  GlyphGrid grid;
  grid.Build(Settings(16), 160, 160);
  KL_MatrixCodeLightRecord r;
  r.transparency.Set(30);  // opacity 1 - 1.2 = -0.2
  GlyphRecord g;
  g.kind = 1;
  GlyphVertex v[4];
  WriteGlyphQuad(g, LookOf(r, nullptr), grid, v);
  EXPECT_EQ(v[0].argb >> 24, 0u);
}

TEST(MatrixCodeQuad, LuminanceModeFollowsThePictureUnderTheGlyph) {
  GlyphGrid grid;
  grid.Build(Settings(16), 160, 160);  // 11 x 11
  std::vector<float> lum(256 * 256, 0.0f);
  const int row = 5, column = 8;
  // The glyph's cell is mapped to the 256 x 256 luminance map with whole-number division, row and
  // column apart: 256 x 5 / 11 = 116 and 256 x 8 / 11 = 186. Only that texel is lit, so sampling a
  // neighbour would give 0.
  lum[256 * (256 * row / 11) + 256 * column / 11] = 0.5f;
  KL_MatrixCodeLightRecord r;
  r.picture_mode.Set(kMatrixLuminance);
  GlyphRecord g;
  g.kind = 1;
  g.row = row;
  g.column = column;
  GlyphVertex v[4];
  WriteGlyphQuad(g, LookOf(r, lum.data()), grid, v);
  EXPECT_EQ(v[0].argb >> 24, 127u);
  g.kind = 2;
  WriteGlyphQuad(g, LookOf(r, lum.data()), grid, v);
  // Only settled glyphs are weighted here: the same cell gives 127 for kind 1 and the full 255 for
  // kind 2.
  EXPECT_EQ(v[0].argb >> 24, 255u) << "bright glyphs keep their opacity";
  g.kind = 1;
  g.column = 0;
  WriteGlyphQuad(g, LookOf(r, lum.data()), grid, v);
  EXPECT_EQ(v[0].argb >> 24, 0u) << "over black the glyph vanishes";
}

// A block of 16383 quads holds 65532 vertices, the largest multiple of four below 65535. The last
// block takes the rest, 40000 - 2 x 16383 = 7234, and no quads give no blocks instead of one empty
// block.
TEST(MatrixCodeBatch, BlocksOfAtMost16383Quads) {
  EXPECT_EQ(BlockSizes(0), (std::vector<uint32_t>{}));
  EXPECT_EQ(BlockSizes(100), (std::vector<uint32_t>{100}));
  EXPECT_EQ(BlockSizes(16383), (std::vector<uint32_t>{16383}));
  EXPECT_EQ(BlockSizes(16384), (std::vector<uint32_t>{16383, 1}));
  EXPECT_EQ(BlockSizes(40000), (std::vector<uint32_t>{16383, 16383, 7234}));
}

// Source rows are 1040 bytes apart, while the result is packed at 256 values per row. Taken
// without the padding, the red texel at (3, 1) would land at (7, 1). Single-channel texels isolate
// the weights, 0.114 for blue and 0.299 for red, and white shows that the three add up to 1.
TEST(MatrixCodeLuminance, ReadsBlueGreenRedAtThePitch) {
  const size_t pitch = 256 * 4 + 16;  // rows padded
  std::vector<uint8_t> texels(pitch * 256, 0);
  texels[0] = 255;                    // (0, 0) blue
  texels[pitch + 4 * 3 + 2] = 255;    // (3, 1) red
  texels[pitch * 255 + 4 * 255 + 0] = 255;
  texels[pitch * 255 + 4 * 255 + 1] = 255;
  texels[pitch * 255 + 4 * 255 + 2] = 255;
  texels[pitch * 255 + 4 * 255 + 3] = 0;  // the fourth byte is not read
  std::vector<float> lum;
  BuildLuminance(texels.data(), pitch, &lum);
  ASSERT_EQ(lum.size(), 256u * 256u);
  EXPECT_FLOAT_EQ(lum[0], 0.114f);
  EXPECT_FLOAT_EQ(lum[256 + 3], 0.299f);
  EXPECT_NEAR(lum[256 * 255 + 255], 1.0f, 1e-6f);
  EXPECT_EQ(lum[1], 0.0f);
}

}  // namespace
}  // namespace zv::test
