// The matrix code light: falling columns of glyphs (a code rain) over the slide's picture,
// or over black. A grid of glyph cells over the fitted picture is simulated one step per
// drawn frame: columns start runs that write random glyphs downwards or erase them, new
// glyphs light up and fade, a few spinner cells keep changing, and glitches brighten
// random glyphs. Every visible cell becomes one textured, coloured quad; optionally a
// glyph's brightness follows the luminance of the picture under it.
//
// This half holds the stored record, the grid with its simulation and walk, the quads'
// vertices, the luminance map and the batch's block sizes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "document/file_link.h"
#include "document/media_params.h"
#include "document/stored_level.h"
#include "render/core/picture_light_record.h"
#include "render/lights/core/light_resources.h"

namespace zv {

inline constexpr int32_t kMatrixGlyphImage = 40;

enum MatrixPictureMode : int32_t { kMatrixOverPicture = 0, kMatrixLuminance = 1 };
enum MatrixStartMode : int32_t { kStartAtTop = 0, kStartInside = 1, kStartEither = 2 };

class KL_MatrixCodeLightRecord : public StoredLevel<KL_MatrixCodeLightRecord, PictureLightRecord> {
 public:
  static constexpr char16_t kTag[] = u"KL_MatrixCodeLight";
  static constexpr int32_t kVersion = 2;
  static constexpr auto StoredFields() {
    using C = KL_MatrixCodeLightRecord;
    return Fields(Stored("cell_size", &C::cell_size), Stored("density", &C::density),
                  Stored("spinners", &C::spinners), Stored("glitches", &C::glitches),
                  Stored("picture_mode", &C::picture_mode), Stored("start_mode", &C::start_mode),
                  Stored("glyph_color", &C::glyph_color), Stored("bright_color", &C::bright_color),
                  Stored("transparency", &C::transparency).Notified(),
                  Stored("glyph_image", &C::glyph_image).Since(2));
  }

  KL_MatrixCodeLightRecord();
  KL_MatrixCodeLightRecord(const KL_MatrixCodeLightRecord&) = default;

  MediaParamT<uint32_t> cell_size{16};  // glyph cell edge in pixels (0 is taken as 1)
  MediaParamT<uint32_t> density{20};    // how often columns start runs (1..100)
  MediaParamT<uint32_t> spinners{50};   // spinner cells plus one
  MediaParamT<int32_t> glitches{0};
  MediaParamT<int32_t> picture_mode{kMatrixOverPicture};  // other than 0 and 1: nothing under
  MediaParamT<int32_t> start_mode{kStartEither};
  SmartCOLORREF glyph_color{0};   // settled glyphs
  SmartCOLORREF bright_color{0};  // new, glowing and spinner glyphs
  UINTSclaleTo<float> transparency{0, -0.04f, 1.0f};  // the glyphs' opacity
  KL_ImageFileLink glyph_image;   // a vertical strip of glyphs
};

namespace matrix_code {

// The most cells a grid holds: a small cell on a large screen would otherwise ask for
// millions of quads. The cell grows until the grid fits.
inline constexpr uint32_t kMaxCells = 65536;
// Quads per block of the batch (16-bit indices).
inline constexpr uint32_t kBlockQuads = 16383;
inline constexpr int kLuminanceSize = 256;

struct GlyphGridSettings {
  int cell = 16;
  int density = 20;
  int spinners = 10;
  bool glitches = false;
  int start_mode = kStartEither;
  int glyph_count = 1;
};

// The record's values as the grid uses them: a cell of 0 is 1, the density within 1..100.
GlyphGridSettings SettingsFrom(const KL_MatrixCodeLightRecord& record, int glyphCount);
// From the glyph strip's size: height / width whole, plus 2. A strip without size (no
// image) has the one default glyph.
int GlyphCountOf(uint32_t textureWidth, uint32_t textureHeight);
// How often an idle column starts a run: 1 in the divisor.
int DensityDivisor(int density);

// Cell word: bits 0-7 glyph (0 empty), 8-15 glow (signed), bit 16 changed, bit 17 spinner.
inline constexpr uint32_t kGlyphMask = 0xFFu;
inline constexpr uint32_t kGlowMask = 0xFF00u;
inline constexpr uint32_t kChanged = 1u << 16;
inline constexpr uint32_t kSpinner = 1u << 17;
inline uint32_t GlyphOf(uint32_t cell) { return cell & kGlyphMask; }
inline int GlowOf(uint32_t cell) { return static_cast<int8_t>((cell >> 8) & 0xFFu); }
inline uint32_t WithGlow(uint32_t cell, int glow) {
  return (cell & ~kGlowMask) | ((static_cast<uint32_t>(glow) & 0xFFu) << 8);
}

struct ColumnState {
  int run = 0;        // run length left
  int delay = 0;
  int position = 0;   // write position; -1 pushes in at the top
};

// What the walk reports for one visible glyph.
struct GlyphRecord {
  float x = 0, y = 0, z = 0;
  float half = 0;
  float vt = 0, vb = 0;
  int kind = 0;  // 2 bright, 1 settled, 0 fading
  int column = 0, row = 0;
  uint32_t colour_mask = 0xFFFFFFFFu;
};

class GlyphGrid {
 public:
  // Cells over a width x height area (the fitted picture in screen pixels).
  void Build(const GlyphGridSettings& settings, float width, float height);

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  int cell() const { return cell_; }
  const GlyphGridSettings& settings() const { return settings_; }
  uint32_t& At(int column, int row) { return cells_[static_cast<size_t>(row) * columns_ + column]; }
  uint32_t At(int column, int row) const { return cells_[static_cast<size_t>(row) * columns_ + column]; }
  ColumnState& Column(int c) { return state_[static_cast<size_t>(c)]; }
  size_t CellCount() const { return cells_.size(); }
  // Quads the batch holds: one per cell.
  uint32_t QuadCount() const { return static_cast<uint32_t>(cells_.size()); }

  void ResetSpinners();
  // Writes glyph v into column c at position p (negative: pushes the column down first).
  void Write(int c, int p, uint32_t v);
  // One frame: each column writes or waits, then runs start, glitches flare, and once in a
  // while the spinners move. `blank`: the batch was full, so columns write blanks.
  void Step(bool blank);

  // The walk of one frame over the cells, row by row.
  void BeginWalk();
  // The next visible glyph; false at the end of the grid (the record's mask then hides
  // the quad). Cells passed on the way age: glow counts down or up, spinners change.
  bool NextGlyph(GlyphRecord* record);
  int visible() const { return visible_; }
  int previousVisible() const { return previous_visible_; }

 private:
  void ColumnStep(bool blank);
  void Spawn();
  void Age(uint32_t& cell);

  GlyphGridSettings settings_;
  int cell_ = 16;
  int columns_ = 0, rows_ = 0;
  std::vector<uint32_t> cells_;
  std::vector<ColumnState> state_;
  bool top_allowed_ = true, inside_allowed_ = true;
  size_t walk_ = 0;
  int visible_ = 0, previous_visible_ = 0;
};

// One vertex of a glyph quad: position, ARGB colour, texture coordinates (24 bytes, the
// layout of the drawing interface's coloured quads).
struct GlyphVertex {
  float x, y, z;
  uint32_t argb;
  float u, v;
};
static_assert(sizeof(GlyphVertex) == 24);

struct GlyphLook {
  uint32_t glyph_argb = 0;   // RGB of the settled glyphs
  uint32_t bright_argb = 0;  // RGB of the bright ones
  float opacity = 1;         // O0
  int picture_mode = kMatrixOverPicture;
  const float* luminance = nullptr;  // 256 x 256, picture mode 1
};
GlyphLook LookOf(const KL_MatrixCodeLightRecord& record, const float* luminance);
// The four corners of the glyph's quad.
void WriteGlyphQuad(const GlyphRecord& g, const GlyphLook& look, const GlyphGrid& grid, GlyphVertex out[4]);

// The quads of each block for n quads in all (blocks of at most kBlockQuads; none empty).
std::vector<uint32_t> BlockSizes(uint32_t n);

// Luminance (0.299 R + 0.587 G + 0.114 B, 0..1) of a 256 x 256 copy of the picture read
// as 4-byte texels blue, green, red, unused, `pitch` bytes a row.
void BuildLuminance(const uint8_t* texels, size_t pitch, std::vector<float>* out);

}  // namespace matrix_code
}  // namespace zv
