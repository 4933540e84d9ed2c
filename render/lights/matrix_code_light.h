// KL_MatrixCodeLight: the picture renderer that rains glyph columns over its picture (or
// over black). Each drawn frame steps the glyph grid once and lays one coloured, textured
// quad per visible glyph, in blocks of 16-bit quads, over the fitted picture; the stored
// record and the grid's simulation are render/lights/core/matrix_code_light.h.
#pragma once

#include <memory>
#include <vector>

#include "render/lights/core/matrix_code_light.h"
#include "render/show/picture_renderer.h"

namespace zv {

class KL_MatrixCodeLight final : public KL_2D_Light {
 public:
  using Record = KL_MatrixCodeLightRecord;
  explicit KL_MatrixCodeLight(std::unique_ptr<Record> record);
  ~KL_MatrixCodeLight() override;

  void RestoreDeviceObjects() override;
  void SetRenderStates() override;
  // The slide time only: the grid steps once per drawn frame, the camera when it is drawn.
  void FrameMove(float time) override { time_ = time; }
  void RenderPicture(bool keep) override;
  // The base's fit; the grid follows a fitted picture of another size.
  void FitPicture(const ScreenQuad& rect) override;
  void SetViewMode(int mode) override;
  void ReloadPicture() override;
  void DrawBlendBatch(const TexturedQuad* part) override;
  bool CollectCoveredRect(std::vector<CoveredRect>* list) const override;

  const matrix_code::GlyphGrid& grid() const { return grid_; }
  const std::vector<float>& luminance() const { return luminance_; }
  bool hasGlyphs() const { return glyphs_ != nullptr; }

 private:
  class Batch;
  const Record& light() const { return static_cast<const Record&>(record()); }
  // The glyph strip, the grid over the fitted picture and the batch for its cells.
  void LoadGlyphs();
  void Rebuild();
  void BuildLuminanceMap();
  // The quads of this frame's visible glyphs; how many were written.
  uint32_t WriteGlyphs();

  matrix_code::GlyphGrid grid_;
  std::unique_ptr<Batch> batch_;
  std::vector<float> luminance_;  // picture mode 1 only
  ComPtr<IDirect3DTexture9> glyphs_;
  int glyphCount_ = 1;
  float time_ = 0;
  float gridWidth_ = 0, gridHeight_ = 0;  // the fitted picture on the screen, in pixels
};

}  // namespace zv
