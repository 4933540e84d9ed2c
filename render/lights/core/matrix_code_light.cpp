/*
 * Simulates a grid of falling glyphs and turns its visible cells into coloured quads. GlyphCountOf
 * and SettingsFrom prepare the settings for Build, which sizes the grid and has to come first. A
 * frame then runs Step, BeginWalk and NextGlyph until it returns false, with WriteGlyphQuad making
 * the corners of each reported glyph. The cell words carry the state between these calls: writing
 * marks a cell changed, and the walk ages the marked cells. The random choices all draw on
 * CrtRand.
 */
#include "render/lights/core/matrix_code_light.h"

#include <algorithm>
#include <cmath>

#include "document/crt_random.h"

namespace zv {

KL_MatrixCodeLightRecord::KL_MatrixCodeLightRecord() {
  glyph_image.Assign({kLightResourceModule, kMatrixGlyphImage});
}

namespace matrix_code {
namespace {

// A cell's glyph is one byte: a taller strip cannot number more glyphs than that.
constexpr int kMaxGlyphs = 255;
// A cell larger than this covers any screen with one cell already.
constexpr uint32_t kMaxCellSize = 1u << 16;

// The negated test sends NaN to 0 as well, and the cap keeps the conversion to int within range.
int WholePixels(float v) {
  if (!(v > 0)) return 0;
  return v < static_cast<float>(kMaxCellSize) ? static_cast<int>(v) : static_cast<int>(kMaxCellSize);
}

// Swaps red and blue and leaves alpha 0, so that WriteGlyphQuad can simply OR its own alpha in.
uint32_t Argb(uint32_t colorRef) {
  return ((colorRef & 0xFFu) << 16) | (colorRef & 0xFF00u) | ((colorRef >> 16) & 0xFFu);
}

}  // namespace

GlyphGridSettings SettingsFrom(const KL_MatrixCodeLightRecord& record, int glyphCount) {
  GlyphGridSettings s;
  const uint32_t cell = record.cell_size.Get();
  s.cell = static_cast<int>(std::clamp<uint32_t>(cell, 1, kMaxCellSize));
  s.density = static_cast<int>(std::clamp<uint32_t>(record.density.Get(), 1, 100));
  // One more than the cell limit, because ResetSpinners places one spinner fewer than the setting.
  s.spinners = static_cast<int>(std::min<uint32_t>(record.spinners.Get(), kMaxCells + 1));
  s.glitches = record.glitches.Get() != 0;
  s.start_mode = record.start_mode.Get();
  s.glyph_count = std::clamp(glyphCount, 1, kMaxGlyphs);
  return s;
}

int GlyphCountOf(uint32_t textureWidth, uint32_t textureHeight) {
  if (textureWidth == 0 || textureHeight == 0) return 1;
  return static_cast<int>(std::min<uint32_t>(textureHeight / textureWidth + 2, kMaxGlyphs));
}

// The first bound above the density wins, so the table must stay in rising order. A density of 20
// is not below 20 and gets 25; from 90 on the divisor is 1.
int DensityDivisor(int density) {
  struct Step {
    int below;
    int divisor;
  };
  static constexpr Step kTable[] = {{10, 85}, {15, 60}, {20, 45}, {25, 25}, {30, 20}, {35, 15},
                                    {45, 10}, {50, 8},  {55, 7},  {65, 5},  {80, 3},  {90, 2}};
  for (const Step& s : kTable)
    if (density < s.below) return s.divisor;
  return 1;
}

void GlyphGrid::Build(const GlyphGridSettings& settings, float width, float height) {
  settings_ = settings;
  settings_.glyph_count = std::clamp(settings_.glyph_count, 1, kMaxGlyphs);
  const int w = WholePixels(width), h = WholePixels(height);
  cell_ = std::max(settings.cell, 1);
  // The extra column and row cover a partial cell at the edge and keep both counts at least 1,
  // which the modulo operations rely on. A 1920 x 1080 area with cell 1 grows to cell 6: 321 x 181
  // = 58101 cells, where cell 5 would still need 83545.
  auto cells = [&](int cell) { return static_cast<uint64_t>(w / cell + 1) * static_cast<uint64_t>(h / cell + 1); };
  while (cells(cell_) > kMaxCells) ++cell_;
  columns_ = w / cell_ + 1;
  rows_ = h / cell_ + 1;
  cells_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), 0u);
  state_.assign(static_cast<size_t>(columns_), ColumnState{});
  // Any start mode other than the two tested allows both kinds of start.
  top_allowed_ = settings.start_mode != kStartInside;
  inside_allowed_ = settings.start_mode != kStartAtTop;
  walk_ = 0;
  visible_ = previous_visible_ = 0;
  ResetSpinners();
}

void GlyphGrid::ResetSpinners() {
  for (uint32_t& cell : cells_) cell &= ~kSpinner;
  if (cells_.empty()) return;
  // Repeats are allowed; more spinners than cells would only repeat.
  const int64_t n = std::min<int64_t>(static_cast<int64_t>(settings_.spinners) - 1, static_cast<int64_t>(cells_.size()));
  for (int64_t i = 0; i < n; ++i) {
    const int c = CrtRand() % columns_;
    const int r = CrtRand() % rows_;
    At(c, r) |= kSpinner;
  }
}

void GlyphGrid::Write(int c, int p, uint32_t v) {
  if (c < 0 || c >= columns_ || p >= rows_) return;
  int target = p;
  if (p < 0) {
    // Runs from the bottom up so that each cell reads the one above before that one is
    // overwritten. Only glyph and glow move; the spinner bit stays with its place.
    for (int r = rows_ - 1; r >= 1; --r) {
      uint32_t& cell = At(c, r);
      const uint32_t above = At(c, r - 1);
      if (GlyphOf(cell) != 0 && GlyphOf(above) == 0)
        cell = WithGlow(cell, -1);  // the glyph left behind starts fading
      else
        cell = (cell & ~(kGlyphMask | kGlowMask)) | (above & (kGlyphMask | kGlowMask));
      cell |= kChanged;
    }
    target = 0;
  }
  uint32_t& cell = At(c, target);
  cell = (cell & ~kGlyphMask) | (v & kGlyphMask) | kChanged;
  // A glyph pushed in at the top arrives settled, while one written in place glows for one or two
  // walks.
  if (v != 0) cell = WithGlow(cell, p < 0 ? 0 : CrtRand() % 2 + 1);
}

void GlyphGrid::ColumnStep(bool blank) {
  for (int c = 0; c < columns_; ++c) {
    ColumnState& s = state_[static_cast<size_t>(c)];
    if (s.delay > 0) {
      --s.delay;
      continue;
    }
    uint32_t v = 0;
    // A blank frame writes an empty cell but does not use up the run. A column whose run is spent
    // also goes on writing blanks, which erases what lies below it.
    if (s.run > 0 && !blank) {
      v = static_cast<uint32_t>(CrtRand() % settings_.glyph_count + 1);
      --s.run;
    }
    Write(c, s.position, v);
    // A position of -1 is not advanced, so such a column keeps pushing in at the top until Spawn
    // gives it a new start.
    if (s.position >= 0 && s.position < rows_) ++s.position;  // past the last row it writes nothing
    if (CrtRand() % 10 == 0) s.delay = CrtRand() % 5 + CrtRand() % 5;
  }
}

void GlyphGrid::Spawn() {
  if (settings_.glitches && columns_ / 2 > 0) {
    // With 121 columns this gives -1 to 58 glitches; the guard on half the columns avoids a modulo
    // by 0. Only settled glyphs are brightened.
    const int n = (CrtRand() % (columns_ / 2 * 10)) / 10 - 1;
    for (int i = 0; i < n; ++i) {
      const int c = CrtRand() % columns_;
      const int r = CrtRand() % rows_;
      uint32_t& cell = At(c, r);
      if (GlyphOf(cell) != 0 && GlowOf(cell) == 0) cell = WithGlow(cell, CrtRand() % 20) | kChanged;
    }
  }
  const int divisor = DensityDivisor(settings_.density);
  for (ColumnState& s : state_) {
    if (s.run > 0 || CrtRand() % divisor != 0) continue;
    s.run = CrtRand() % rows_ + 3;
    s.delay = CrtRand() % 5 + CrtRand() % 5;
    // On average three starts in four get no glyphs but keep their new position and delay, so
    // ColumnStep writes blanks from there.
    if (CrtRand() % 4 != 0) s.run = 0;  // an erasing run
    const bool inside = inside_allowed_ && (!top_allowed_ || (CrtRand() & 1));
    // A grid of one row has no upper half to start inside: it starts on that row.
    s.position = inside ? CrtRand() % std::max(rows_ / 2, 1) : -1;
  }
  if (CrtRand() % 500 == 0) ResetSpinners();
}

void GlyphGrid::Step(bool blank) {
  // Columns move before new runs start, so a run begun in this step writes its first cell in the
  // next one at the earliest.
  ColumnStep(blank);
  Spawn();
}

// Must precede each frame's walk: without the reset, NextGlyph stays at the end of the grid. The
// last count is kept for previousVisible.
void GlyphGrid::BeginWalk() {
  previous_visible_ = visible_;
  visible_ = 0;
  walk_ = 0;
}

void GlyphGrid::Age(uint32_t& cell) {
  // The mark is cleared first and set again only while something still changes, so a settled cell
  // drops out of the ageing. A glow of 2 takes three walks to do so.
  cell &= ~kChanged;
  const int glow = GlowOf(cell);
  if (glow > 0) {
    cell = WithGlow(cell, glow - 1) | kChanged;
  } else if (glow < 0) {
    cell = WithGlow(cell, glow + 1) | kChanged;
    // The fade ends here, and the glyph goes with it.
    if (glow == -1) cell &= ~kGlyphMask;
  }
  if ((cell & kSpinner) && GlyphOf(cell) != 0)
    cell = (cell & ~kGlyphMask) | static_cast<uint32_t>(CrtRand() % settings_.glyph_count) | kChanged;
}

bool GlyphGrid::NextGlyph(GlyphRecord* record) {
  const float cell = static_cast<float>(cell_);
  const float count = static_cast<float>(settings_.glyph_count);
  while (walk_ < cells_.size()) {
    uint32_t& word = cells_[walk_];
    const int c = static_cast<int>(walk_ % static_cast<size_t>(columns_));
    const int r = static_cast<int>(walk_ / static_cast<size_t>(columns_));
    ++walk_;
    const uint32_t g = GlyphOf(word);
    if (g != 0) {
      const int glow = GlowOf(word);
      record->x = c * cell + cell / 2;
      record->y = r * cell + cell / 2;
      record->z = 0;
      record->half = cell / 2;
      // Glyph numbers start at 1, so glyph 3 of 34 covers 2/34 to 3/34 of the strip.
      record->vt = static_cast<float>(g - 1) / count;
      record->vb = static_cast<float>(g) / count;
      record->kind = glow > 0 || (word & kSpinner) ? 2 : glow == 0 ? 1 : 0;
      record->column = c;
      record->row = r;
      record->colour_mask = 0xFFFFFFFFu;
    }
    // Ageing comes after the record is filled, so the frame shows the cell as it was and the
    // change appears in the next walk.
    if (word & kChanged) Age(word);
    if (g != 0) {
      ++visible_;
      return true;
    }
  }
  // Clearing the mask's alpha byte makes a quad written from this record fully transparent.
  record->colour_mask &= 0x00FFFFFFu;
  return false;
}

GlyphLook LookOf(const KL_MatrixCodeLightRecord& record, const float* luminance) {
  GlyphLook look;
  look.glyph_argb = Argb(record.glyph_color.Get());
  look.bright_argb = Argb(record.bright_color.Get());
  look.opacity = record.transparency.Result();
  look.picture_mode = record.picture_mode.Get();
  // Only the pointer is kept, so the map has to outlive the look.
  look.luminance = luminance;
  return look;
}

void WriteGlyphQuad(const GlyphRecord& g, const GlyphLook& look, const GlyphGrid& grid, GlyphVertex out[4]) {
  float o = look.opacity;
  if (g.kind == 0) o *= 0.5f;
  if (look.picture_mode == kMatrixLuminance && g.kind != 2 && look.luminance) {
    const int ly = std::min(static_cast<int>(std::floor(256.0f * g.row / grid.rows())), kLuminanceSize - 1);
    const int lx = std::min(static_cast<int>(std::floor(256.0f * g.column / grid.columns())), kLuminanceSize - 1);
    // This replaces the halved opacity of fading glyphs rather than adding to it. Bright glyphs
    // keep the plain opacity, as do all glyphs when there is no map. Row 34 of 68 reads map row
    // 128.
    o = look.opacity * look.luminance[kLuminanceSize * std::max(ly, 0) + std::max(lx, 0)];
  }
  // A transparency past 25 would give a negative opacity, whose low byte wraps to a high
  // alpha: the glyphs stay fully transparent instead.
  o = std::clamp(o, 0.0f, 1.0f);
  const uint32_t alpha = static_cast<uint32_t>(static_cast<int>(o * 255.0f)) & 0xFFu;
  const uint32_t rgb = (g.kind == 2 ? look.bright_argb : look.glyph_argb) & 0x00FFFFFFu;
  const uint32_t argb = (rgb | alpha << 24) & g.colour_mask;
  const float h = g.half;
  out[0] = {g.x - h, g.y + h, g.z, argb, 0, g.vb};
  out[1] = {g.x - h, g.y - h, g.z, argb, 0, g.vt};
  out[2] = {g.x + h, g.y + h, g.z, argb, 1, g.vb};
  out[3] = {g.x + h, g.y - h, g.z, argb, 1, g.vt};
}

std::vector<uint32_t> BlockSizes(uint32_t n) {
  std::vector<uint32_t> sizes;
  for (uint32_t i = 0; i < n / kBlockQuads + 1; ++i) {
    // The index never passes n / kBlockQuads, so the subtraction cannot wrap. 40000 quads give
    // 16383, 16383 and 7234; an exact multiple leaves a last block of 0, which is dropped.
    const uint32_t quads = std::min(n - kBlockQuads * i, kBlockQuads);
    if (quads > 0) sizes.push_back(quads);
  }
  return sizes;
}

void BuildLuminance(const uint8_t* texels, size_t pitch, std::vector<float>* out) {
  // The map gets its full size even without texels, so lookups stay in range and read 0.
  out->assign(static_cast<size_t>(kLuminanceSize) * kLuminanceSize, 0.0f);
  if (!texels) return;
  for (int y = 0; y < kLuminanceSize; ++y) {
    const uint8_t* row = texels + pitch * static_cast<size_t>(y);
    for (int x = 0; x < kLuminanceSize; ++x) {
      const uint8_t* t = row + 4 * x;
      (*out)[static_cast<size_t>(y) * kLuminanceSize + x] =
          t[2] / 255.0f * 0.299f + t[1] / 255.0f * 0.587f + t[0] / 255.0f * 0.114f;
    }
  }
}

}  // namespace matrix_code
}  // namespace zv
