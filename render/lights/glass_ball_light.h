// KL_GlassBallLight: the picture renderer that shows its slide's scene inside a glass ball
// in front of a background. The scene is drawn off-screen (the renderer's own pair); at the
// end of the frame the ball is drawn with the fixed-function pipeline: a hemispherical
// bump map refracts the scene through bump environment mapping, two highlights go over it,
// a circular mask lets the background show round the ball, and a stand can hold it. The
// stored record, the textures' texels and the ball's placement are
// render/lights/core/glass_ball_light.h.
#pragma once

#include <memory>
#include <vector>

#include "render/lights/core/glass_ball_light.h"
#include "render/screen_quads.h"
#include "render/show/picture_renderer.h"

namespace zv {

class KL_GlassBallLight final : public KL_2D_Light {
 public:
  using Record = KL_GlassBallLightRecord;
  explicit KL_GlassBallLight(std::unique_ptr<Record> record);
  ~KL_GlassBallLight() override;

  void PushTargetView(uint32_t width, uint32_t height, int mode) override;
  void PopTargetView() override;
  void RestoreDeviceObjects() override;
  void SetRenderStates() override;
  void InvalidateDeviceObjects() override;
  // The ball over the background; the borders are never drawn (the background fills the view).
  void FinishFrame(bool keep) override;
  // The target is always cleared: the scene starts afresh in the off-screen pair.
  void RenderPicture(bool) override { KL_2D_Light::RenderPicture(false); }
  void FrameMove(float time) override;
  void FitPicture(const ScreenQuad& rect) override;
  void SetViewMode(int mode) override;
  bool CollectCoveredRect(std::vector<CoveredRect>* list) const override;
  bool NeedsOffscreenPass() const override { return true; }
  // The whole frame is drawn off-screen for the ball, which shows it smaller than the
  // screen: a pair at a multiple of the screen would cost more filling on every frame and
  // look no sharper.
  uint32_t OffscreenMultiple() const override { return 1; }

  const glass_ball::BallFit& fit() const { return fit_; }
  const glass_ball::BallScale& ballScale() const { return scale_; }
  const glass_ball::TurnState& turn() const { return turn_; }
  int effectiveViewMode() const { return effectiveMode_; }
  bool hasBumpMap() const { return bump_ != nullptr; }
  bool hasMask() const { return mask_ != nullptr; }

 private:
  const Record& light() const { return static_cast<const Record&>(record()); }
  void BuildTextures();
  bool BuildQuads();
  void SelectBackground();
  void LoadBackgroundImage();
  // The background fitted into the stored rectangle, the bars beside it, the ball's fit.
  void FitBackground();
  glass_ball::BallPlacementInput PlacementInput() const;
  void DrawBallQuad(IDirect3DVertexBuffer9* quad) const;

  ComPtr<IDirect3DTexture9> bump_, mask_, gradient_;
  ComPtr<IDirect3DTexture9> overlay1_, overlay2_, stand_;
  TextureRecord backgroundImage_;
  ComPtr<IDirect3DVertexBuffer9> ballQuad_, standQuad_;
  ColorQuad bars_[4];
  TexturedQuad backgroundQuad_, scrollA_, scrollB_;
  glass_ball::TurnState turn_;
  glass_ball::BallFit fit_;
  glass_ball::BallScale scale_;
  float fitted_[4] = {0, 0, 0, 0};  // the background's rectangle in the view
  int effectiveMode_ = 2;
  int savedEffectiveMode_ = 2;
  bool insideTargetView_ = false;
};

}  // namespace zv
