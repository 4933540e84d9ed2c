/*
 * Composes a frame in which the off-screen scene appears inside a ball: the background comes
 * first, then the scene bent by a bump map, two optional highlights, the background again through
 * a round mask, an optional stand and black bars. RestoreDeviceObjects builds the textures and
 * quads; FitPicture leads to FitBackground, which works out fit_ and scale_; FrameMove refreshes
 * turn_. FinishFrame gathers these through PlacementInput, so a change of rectangle, mode or
 * background image needs a new fit before the next frame. The passes share texture stages 0 and 1,
 * and each sets them up for its own draw.
 */
#include "render/lights/glass_ball_light.h"

#include <d3dx9.h>

#include <algorithm>
#include <cstring>

#include "document/abobj_constructor.h"
#include "render/document_resources.h"
#include "render/engine_context.h"
#include "render/picture_view.h"

namespace zv {

using namespace glass_ball;

namespace {

PictureView* CurrentView() { return Engine().pictureView; }

// A vertex of the ball and stand quads: position and two texture pairs, the second left
// to stage 1's generated coordinates (XYZ|TEX2, 28 bytes).
struct BallVertex {
  float x, y, z;
  float u0, v0;
  float u1, v1;
  static constexpr DWORD kFvf = D3DFVF_XYZ | D3DFVF_TEX2;
};
// The stream stride is sizeof(BallVertex), so padding would push later vertices off the layout
// kFvf describes: 3 + 2 + 2 floats of 4 bytes make 28.
static_assert(sizeof(BallVertex) == 28);

// A managed texture of one level (or a full chain) whose rows `fill` writes.
template <class Fill>
ComPtr<IDirect3DTexture9> MakeTexture(UINT size, UINT levels, D3DFORMAT format, const Fill& fill) {
  IDirect3DDevice9* device = Engine().device;
  ComPtr<IDirect3DTexture9> texture;
  // With `levels` 0 Direct3D allocates the full mip chain, but only level 0 is filled below; the
  // caller has to produce the smaller levels. Null is the result of any failure, and users of the
  // texture test for it.
  if (!device || FAILED(device->CreateTexture(size, size, levels, 0, format, D3DPOOL_MANAGED, &texture, nullptr)))
    return nullptr;
  D3DLOCKED_RECT locked{};
  if (FAILED(texture->LockRect(0, &locked, nullptr, 0))) return nullptr;
  // Rows are stepped by Pitch, not by size times texel width, because the driver may pad each row.
  for (UINT row = 0; row < size; ++row) fill(static_cast<int>(row), static_cast<uint8_t*>(locked.pBits) + row * locked.Pitch);
  texture->UnlockRect(0);
  return texture;
}

// The corners must come in triangle-strip order, since DrawBallQuad draws these four vertices as a
// strip of two triangles.
ComPtr<IDirect3DVertexBuffer9> MakeQuad(const BallCorner (&corners)[4]) {
  IDirect3DDevice9* device = Engine().device;
  ComPtr<IDirect3DVertexBuffer9> buffer;
  if (!device || FAILED(device->CreateVertexBuffer(4 * sizeof(BallVertex), D3DUSAGE_WRITEONLY, BallVertex::kFvf,
                                                   D3DPOOL_MANAGED, &buffer, nullptr)))
    return nullptr;
  void* data = nullptr;
  if (FAILED(buffer->Lock(0, 0, &data, 0)) || !data) return nullptr;
  BallVertex v[4];
  // The second texture pair stays zero: where stage 1 is used, its coordinates are generated from
  // the position instead.
  for (int i = 0; i < 4; ++i) v[i] = {corners[i].x, corners[i].y, corners[i].z, corners[i].u, corners[i].v, 0, 0};
  std::memcpy(data, v, sizeof v);
  buffer->Unlock();
  return buffer;
}

// At stage 0 D3DTA_CURRENT means the diffuse colour, so SELECTARG2 there passes the vertex colour
// on; at stage 1 it means stage 0's result.
void Stage(IDirect3DDevice9* d, DWORD stage, DWORD colourOp, DWORD alphaOp) {
  d->SetTextureStageState(stage, D3DTSS_COLOROP, colourOp);
  d->SetTextureStageState(stage, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  d->SetTextureStageState(stage, D3DTSS_COLORARG2, D3DTA_CURRENT);
  d->SetTextureStageState(stage, D3DTSS_ALPHAOP, alphaOp);
  d->SetTextureStageState(stage, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  d->SetTextureStageState(stage, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
}

// Stage 1 reads `texture` at the camera-space position transformed by `m`.
void GeneratedStage(IDirect3DDevice9* d, IDirect3DTexture9* texture, const Matrix& m) {
  // COUNT2 hands the first two components of the transformed position to the sampler. That
  // position depends on the world and view matrices in force, so `m` has to belong to the
  // placement set for the same draw.
  d->SetTexture(1, texture);
  d->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEPOSITION | 1);
  d->SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
  SetTransform(d, D3DTS_TEXTURE1, m);
}

// Undoes GeneratedStage. Generated coordinates and the texture transform stay on the device until
// changed, so a later draw using stage 1 would otherwise sample at positions meant for the ball.
void PlainStageOne(IDirect3DDevice9* d) {
  d->SetTexture(1, nullptr);
  d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  d->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
  d->SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
}

void SetPlacement(IDirect3DDevice9* d, const BallPlacement& p) {
  SetTransform(d, D3DTS_WORLD, p.world);
  SetTransform(d, D3DTS_VIEW, p.view);
  SetTransform(d, D3DTS_PROJECTION, p.projection);
}

// Texture stage states are passed as DWORDs even when they hold floats, so the bits are copied
// unchanged; a plain conversion would turn 0.2f into 0.
DWORD FloatBits(float f) {
  DWORD d;
  std::memcpy(&d, &f, sizeof d);
  return d;
}

// Corner 0 gives the left edge and corner 3 the right; for the height, corner 1 gives the top and
// corner 2 the bottom. FitBackground reads its offsets from the same corners.
float RectWidth(const ScreenQuad& q) { return q.c[3].x - q.c[0].x; }
float RectHeight(const ScreenQuad& q) { return q.c[2].y - q.c[1].y; }

}  // namespace

KL_GlassBallLight::KL_GlassBallLight(std::unique_ptr<Record> record) : KL_2D_Light(std::move(record)) {
  // light() is usable here because the base has already taken over the record; the cast behind it
  // holds because this constructor accepts no other record type.
  effectiveMode_ = light().EffectiveViewMode(1);
}

KL_GlassBallLight::~KL_GlassBallLight() = default;

// The order matters: the gradient must exist before the background quad takes it, and the bars
// need their colour from BuildQuads before a fit moves them. The image comes last and replaces the
// gradient if it is wanted.
void KL_GlassBallLight::RestoreDeviceObjects() {
  KL_2D_Light::RestoreDeviceObjects();
  if (DocumentResources* manager = Engine().resourceManager) {
    overlay1_ = manager->GetTextureSet(light().overlay1_image).FirstFrame().texture;
    overlay2_ = manager->GetTextureSet(light().overlay2_image).FirstFrame().texture;
    stand_ = manager->GetTextureSet(light().stand_image).FirstFrame().texture;
  }
  BuildTextures();
  const EngineContext& e = Engine();
  const ScreenQuad full = ScreenQuad::FullViewport(float(e.backBufferWidth), float(e.backBufferHeight));
  backgroundQuad_.Set(gradient_.Get(), full);
  // The scroll quads get their texture and corners in FinishFrame, just before they are drawn.
  scrollA_.Set(nullptr, full);
  scrollB_.Set(nullptr, full);
  // If either quad is missing, setup stops with the gradient over the full back buffer, and the
  // background image is not loaded.
  if (!BuildQuads()) return;
  SelectBackground();
  LoadBackgroundImage();
}

void KL_GlassBallLight::BuildTextures() {
  // V16U16 packs two signed 16-bit offsets into a texel, hence the 32-bit row pointer. If the
  // device refuses the format, bump_ stays null and FinishFrame shows the scene unbent.
  bump_ = MakeTexture(kBumpSize, 1, D3DFMT_V16U16, [](int row, uint8_t* out) {
    BumpRow(row, reinterpret_cast<uint32_t*>(out));
  });
  mask_ = MakeTexture(kMaskSize, 1, D3DFMT_A8, [](int row, uint8_t* out) { MaskRow(row, out); });
  if (!mask_) {
    // A device without alpha-only textures gets the mask in the alpha of a colour texture.
    mask_ = MakeTexture(kMaskSize, 1, D3DFMT_A8R8G8B8, [](int row, uint8_t* out) {
      uint8_t alpha[kMaskSize];
      MaskRow(row, alpha);
      auto* texels = reinterpret_cast<uint32_t*>(out);
      // Alpha is the top byte of A8R8G8B8, so 0x80 becomes 0x80000000. The black colour does not
      // show, as the mask pass takes its colour from stage 1.
      for (uint32_t x = 0; x < kMaskSize; ++x) texels[x] = uint32_t(alpha[x]) << 24;
    });
  }
  // Both colours are baked into the texels, so changing them in the record shows only after the
  // textures are rebuilt.
  const uint32_t top = light().gradient_top.Get(), bottom = light().gradient_bottom.Get();
  gradient_ = MakeTexture(kGradientSize, 0, D3DFMT_A8R8G8B8, [&](int row, uint8_t* out) {
    auto* texels = reinterpret_cast<uint32_t*>(out);
    const uint32_t texel = GradientTexel(row, top, bottom);
    for (uint32_t x = 0; x < kGradientSize; ++x) texels[x] = texel;
  });
  // Fills the smaller mip levels from level 0. SetRenderStates turns on mip filtering for stage 0,
  // which would otherwise blend in levels that were never written.
  if (gradient_) D3DXFilterTexture(gradient_.Get(), nullptr, 0, D3DX_FILTER_BOX);
}

bool KL_GlassBallLight::BuildQuads() {
  ballQuad_ = MakeQuad(kBallQuad);
  standQuad_ = MakeQuad(kStandQuad);
  // The bars start empty and opaque black; FitBackground later moves their corners and leaves this
  // colour alone.
  for (ColorQuad& bar : bars_) bar.Set(ScreenQuad::FromRect(0, 0, 0, 0), D3DCOLOR_ARGB(255, 0, 0, 0));
  return ballQuad_ && standQuad_;
}

void KL_GlassBallLight::SelectBackground() {
  const bool image = light().ImageBackground();
  effectiveMode_ = light().EffectiveViewMode(1);
  // The one-by-one rectangle is a stopgap: outside a target view, the fit below gives the quad its
  // real corners. The mode is refreshed first because that fit depends on it.
  backgroundQuad_.Set(image && backgroundImage_.texture ? backgroundImage_.texture.Get() : gradient_.Get(),
                      ScreenQuad::FullViewport(1, 1));
  FitPicture(screenRect_);
  FitPicture(screenRect_);
}

void KL_GlassBallLight::LoadBackgroundImage() {
  DocumentResources* manager = Engine().resourceManager;
  if (!manager) return;
  // The record is kept even when the gradient is showing, because its width and height also go
  // into the ball's aspect ratio and placement.
  backgroundImage_ = manager->GetTextureSet(light().background_image).FirstFrame();
  if (light().ImageBackground() && backgroundImage_.texture) {
    backgroundQuad_.Set(backgroundImage_.texture.Get(), ScreenQuad::FullViewport(1, 1));
    FitPicture(screenRect_);
  }
}

// The base states go first so that the ones below override them where they overlap.
void KL_GlassBallLight::SetRenderStates() {
  KL_2D_Light::SetRenderStates();
  IDirect3DDevice9* d = Engine().device;
  if (!d) return;
  d->SetSamplerState(1, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
  d->SetSamplerState(1, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
  for (DWORD s = 0; s < 2; ++s) {
    d->SetSamplerState(s, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    d->SetSamplerState(s, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  }
  d->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
  // The matrix scales the bump texel before it is added to stage 1's coordinates. With zeros off
  // the diagonal, a texel of (0.5, -0.5) shifts them by (0.1, -0.125).
  d->SetTextureStageState(0, D3DTSS_BUMPENVMAT00, FloatBits(0.2f));
  d->SetTextureStageState(0, D3DTSS_BUMPENVMAT01, FloatBits(0.0f));
  d->SetTextureStageState(0, D3DTSS_BUMPENVMAT10, FloatBits(0.0f));
  d->SetTextureStageState(0, D3DTSS_BUMPENVMAT11, FloatBits(0.25f));
  d->SetTextureStageState(0, D3DTSS_BUMPENVLSCALE, FloatBits(1.0f));
  d->SetTextureStageState(0, D3DTSS_BUMPENVLOFFSET, FloatBits(0.0f));
  d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  d->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  d->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
  d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
}

// bump_, mask_, gradient_ and the two vertex buffers are kept, since they are in the managed pool,
// which Direct3D carries across a device reset.
void KL_GlassBallLight::InvalidateDeviceObjects() {
  KL_2D_Light::InvalidateDeviceObjects();
  // The scroll quads hold the off-screen pair's textures, which the base let go of.
  const ScreenQuad full = ScreenQuad::FullViewport(1, 1);
  scrollA_.Set(nullptr, full);
  scrollB_.Set(nullptr, full);
}

void KL_GlassBallLight::FitBackground() {
  const float W = RectWidth(screenRect_), H = RectHeight(screenRect_);
  // fitted_ is measured from the top left of screenRect_ as left, top, width, height. Without a
  // usable image it covers the whole rectangle, so the gradient gets no bars.
  fitted_[0] = fitted_[1] = 0;
  fitted_[2] = W;
  fitted_[3] = H;
  const bool image = light().ImageBackground() && backgroundImage_.texture && backgroundImage_.width > 0;
  if (image && W > 0 && H > 0) {
    // The backdrop takes the picture position the slide's picture takes: fitted with black
    // bars, or covering the whole view (filled or stretched), since no bars are drawn then
    // and whatever was on the screen would show beside it.
    const ScreenQuad q = effectiveMode_ == kViewFill      ? FillQuad(backgroundImage_.aspect, W, H)
                         : effectiveMode_ == kViewStretch ? ScreenQuad::FromRect(0, 0, W, H)
                                                          : FitQuad(backgroundImage_, W, H);
    fitted_[0] = q.c[0].x;
    fitted_[1] = q.c[1].y;
    fitted_[2] = RectWidth(q);
    fitted_[3] = RectHeight(q);
  }
  const float x0 = screenRect_.c[0].x, y0 = screenRect_.c[1].y;
  const float left = x0 + fitted_[0], top = y0 + fitted_[1];
  const float right = left + fitted_[2], bottom = top + fitted_[3];
  backgroundQuad_.SetVertices(ScreenQuad::FromRect(left, top, right, bottom));
  // The bars beside a fitted image: left, right, above, below.
  bars_[0].SetVertices(ScreenQuad::FromRect(x0, y0, left, y0 + H));
  bars_[1].SetVertices(ScreenQuad::FromRect(right, y0, x0 + W, y0 + H));
  bars_[2].SetVertices(ScreenQuad::FromRect(left, y0, right, top));
  bars_[3].SetVertices(ScreenQuad::FromRect(left, bottom, right, y0 + H));
  const bool imageAspect = light().image_background.Get() != 0 && backgroundImage_.width > 0;
  // Both heights are raised to at least 1, so a missing picture cannot cause a division by zero.
  // An image of 1600 by 1200 gives 1.333.
  const float aspect = imageAspect ? float(backgroundImage_.width) / float(std::max(backgroundImage_.height, 1u))
                                   : float(GetPictureWidth()) / float(std::max(GetPictureHeight(), 1u));
  // FitBall needs the finished fitted_, and ScaleBall needs the finished fit_, so these two lines
  // stay last and in this order.
  fit_ = FitBall(W, H, fitted_, aspect);
  scale_ = ScaleBall(light().ball_size.Get(), light().refraction.Get(), fit_);
}

// The later steps work from screenRect_ rather than the parameter, so they follow the base call.
// In a target view FitBackground is skipped, which leaves the main view's background corners, bars
// and ball fit untouched.
void KL_GlassBallLight::FitPicture(const ScreenQuad& rect) {
  KL_2D_Light::FitPicture(rect);
  ApplyCamera(screenRect_, effectiveMode_, inTargetView());
  if (!inTargetView()) FitBackground();
}

void KL_GlassBallLight::SetViewMode(int mode) {
  effectiveMode_ = light().EffectiveViewMode(mode);
  // The base's viewMode_ receives the mode the record settled on, not the one asked for, so the
  // two stay equal.
  viewMode_ = effectiveMode_;
  FitPicture(screenRect_);
}

void KL_GlassBallLight::PushTargetView(uint32_t width, uint32_t height, int mode) {
  insideTargetView_ = true;
  savedEffectiveMode_ = effectiveMode_;
  // kViewRenderTarget keeps the current mode; other modes apply only with an image background, and
  // the gradient uses 2. This is set ahead of the base call so that fitting done there sees it.
  if (mode != kViewRenderTarget) effectiveMode_ = light().ImageBackground() ? mode : 2;
  KL_2D_Light::PushTargetView(width, height, mode);
}

void KL_GlassBallLight::PopTargetView() {
  insideTargetView_ = false;
  effectiveMode_ = light().ImageBackground() ? savedEffectiveMode_ : 2;
  KL_2D_Light::PopTargetView();
  // The refit waits until the base has popped the view, because FitPicture skips FitBackground
  // while inTargetView() is true.
  if (!inTargetView()) FitPicture(screenRect_);
}

void KL_GlassBallLight::FrameMove(float time) {
  KL_2D_Light::FrameMove(time);
  // turn_ is replaced as a whole: its phase feeds the ball's placement, while its scrolling flag
  // and scroll position drive the extra pass in FinishFrame.
  turn_ = AdvanceTurn(SharedTurnClock(), light().turn_mode.Get(), time, light().turn_speed.Result());
}

// FinishFrame takes one snapshot per frame and uses it for both placements, so the refracted scene
// and the layers over it agree. fit_ and scale_ are as the last FitBackground left them.
BallPlacementInput KL_GlassBallLight::PlacementInput() const {
  const EngineContext& e = Engine();
  BallPlacementInput in;
  in.viewWidth = float(e.backBufferWidth);
  in.viewHeight = float(e.backBufferHeight);
  in.rectWidth = RectWidth(screenRect_);
  in.rectHeight = RectHeight(screenRect_);
  in.offsetX = float(light().ball_offset.Get().first);
  in.offsetY = float(light().ball_offset.Get().second);
  in.imageBackground = light().ImageBackground();
  in.imageAspect = light().image_background.Get() != 0;
  in.refraction = light().refraction.Get();
  in.pictureWidth = float(GetPictureWidth());
  in.pictureHeight = float(GetPictureHeight());
  in.backgroundWidth = float(backgroundImage_.width);
  in.backgroundHeight = float(backgroundImage_.height);
  in.phase = turn_.phase;
  in.fit = fit_;
  in.scale = scale_;
  return in;
}

// Transforms, textures and stages must be set beforehand; a null quad draws nothing.
void KL_GlassBallLight::DrawBallQuad(IDirect3DVertexBuffer9* quad) const {
  IDirect3DDevice9* d = Engine().device;
  if (!d || !quad) return;
  d->SetFVF(BallVertex::kFvf);
  d->SetStreamSource(0, quad, 0, sizeof(BallVertex));
  d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
}

void KL_GlassBallLight::FinishFrame(bool) {
  IDirect3DDevice9* d = Engine().device;
  if (!d) return;
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  d->SetPixelShader(nullptr);
  d->SetVertexShader(nullptr);
  Stage(d, 0, D3DTOP_SELECTARG1, D3DTOP_SELECTARG1);
  PlainStageOne(d);
  // Scrolling: the scene drawn so far goes round, twice side by side, into the other target.
  if (turn_.scrolling && inOffscreenPass()) {
    // Direct3D cannot sample a texture that is also the current target, so the flip returns the
    // finished scene as a texture and sends the two scrolled copies to the other one.
    IDirect3DTexture9* drawn = FlipOffscreenTarget();
    const float w = float(offscreenPair().width()), h = float(offscreenPair().height());
    float a[2], b[2];
    ScrollSpans(turn_.scroll, w, a, b);
    scrollA_.Set(drawn, ScreenQuad::FromRect(a[0], 0, a[1], h));
    scrollB_.Set(drawn, ScreenQuad::FromRect(b[0], 0, b[1], h));
    scrollA_.Bind();
    scrollA_.Draw();
    scrollB_.Bind();
    scrollB_.Draw();
  }
  // From here on drawing goes to the view, so scrolling had to finish first; `scene` is the result
  // the ball shows.
  IDirect3DTexture9* scene = EndOffscreenPass(false);

  backgroundQuad_.Bind();
  backgroundQuad_.Draw();

  const BallPlacementInput in = PlacementInput();
  const BallPlacement refraction = PlaceBall(in, BallPass::kRefraction);
  SetPlacement(d, refraction);
  d->SetTexture(0, bump_.Get());
  // BUMPENVMAP outputs no colour of its own: it shifts the coordinates stage 1 samples with.
  // Without a bump map SELECTARG2 just passes the current colour on, and stage 1 shows the scene
  // undistorted.
  Stage(d, 0, bump_ ? D3DTOP_BUMPENVMAP : D3DTOP_SELECTARG2, D3DTOP_SELECTARG2);
  Stage(d, 1, D3DTOP_SELECTARG1, D3DTOP_SELECTARG2);
  GeneratedStage(d, scene, refraction.texture);
  DrawBallQuad(ballQuad_.Get());

  // This placement stays on the device for the highlights, the mask and the stand, all of which
  // are alpha-blended over the refracted scene.
  const BallPlacement background = PlaceBall(in, BallPass::kBackground);
  SetPlacement(d, background);
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  Stage(d, 0, D3DTOP_MODULATE, D3DTOP_SELECTARG1);
  PlainStageOne(d);
  for (const auto& [shown, texture] : {std::pair{light().overlay1_shown.Get(), overlay1_.Get()},
                                       std::pair{light().overlay2_shown.Get(), overlay2_.Get()}}) {
    if (!shown || !texture) continue;
    d->SetTexture(0, texture);
    DrawBallQuad(ballQuad_.Get());
  }
  // The background again round the ball, through the mask, lined up with the quad above.
  if (mask_ && backgroundQuad_.texture()) {
    d->SetTexture(0, mask_.Get());
    // Colour comes from the background in stage 1, while SELECTARG2 carries the mask's alpha
    // through from stage 0 to the blend.
    Stage(d, 1, D3DTOP_SELECTARG1, D3DTOP_SELECTARG2);
    GeneratedStage(d, backgroundQuad_.texture(), MaskPassTexture(background.texture, fit_, in.viewWidth, in.viewHeight));
    DrawBallQuad(ballQuad_.Get());
    PlainStageOne(d);
  }
  if (light().stand_shown.Get() && stand_) {
    d->SetTexture(0, stand_.Get());
    DrawBallQuad(standQuad_.Get());
  }
  d->SetTexture(0, nullptr);
  Stage(d, 0, D3DTOP_SELECTARG1, D3DTOP_SELECTARG1);
  // The bars go last so that they cover whatever part of the ball reaches over them. In the other
  // modes the background leaves no gap to fill.
  if (light().ImageBackground() && effectiveMode_ == kViewFit)
    for (const ColorQuad& bar : bars_) DrawColorBatch(&bar);
  // The ball's world matrix would otherwise move whatever is drawn next.
  SetTransform(d, D3DTS_WORLD, Matrix::Identity());
}

// Reports the whole window whatever the picture's fit, since the background and bars fill the
// view. A null list is allowed and still yields true.
bool KL_GlassBallLight::CollectCoveredRect(std::vector<CoveredRect>* list) const {
  const PictureView* view = CurrentView();
  if (list && view) list->push_back({0, 0, view->math().windowWidth, view->math().windowHeight});
  return true;
}

}  // namespace zv
