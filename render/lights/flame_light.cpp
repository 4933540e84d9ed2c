/*
 * Draws a slide's picture with a fire over it and, when distortion is on, sends the finished scene
 * through a bump-mapped effect. RestoreDeviceObjects builds the quads, effects and textures, and
 * ReloadPicture then fits both quads to the picture. In each frame FrameMove advances the clocks
 * and sets the distortion values, RenderPicture draws picture and fire, and FinishFrame ends the
 * off-screen pass and adds the borders. The switches and clocks live in the stored record, while
 * device objects belong to the light.
 */
#include "render/lights/flame_light.h"

#include <cstring>

#include "render/device_draw_target.h"
#include "render/document_resources.h"
#include "render/engine_context.h"
#include "render/picture_view.h"

namespace zv {

namespace {

// Fill copies corners into the vertex buffer as raw bytes. Only the size is checked here, so the
// order of the fields in the two types must be kept equal by hand.
static_assert(sizeof(flame::QuadCorner) == sizeof(PictureVertex));

PictureView* CurrentView() { return Engine().pictureView; }

}  // namespace

// The count stays 0 until the buffer exists, so a failed call leaves no triangles to draw; four
// strip vertices then make two.
bool FlameQuad::Create(const flame::QuadCorner (&corners)[4]) {
  primitiveType = D3DPT_TRIANGLESTRIP;
  primitiveCount = 0;
  if (!MakeVertexBuffer(4)) return false;
  primitiveCount = 2;
  Fill(corners);
  return true;
}

void FlameQuad::Fill(const flame::QuadCorner (&corners)[4]) {
  void* data = nullptr;
  if (!vertexBuffer || FAILED(vertexBuffer->Lock(0, 0, &data, 0)) || !data) return;
  std::memcpy(data, corners, sizeof corners);
  vertexBuffer->Unlock();
}

KL_FlameLight::KL_FlameLight(std::unique_ptr<Record> record) : KL_2D_Light(std::move(record)) {}
KL_FlameLight::~KL_FlameLight() = default;

void KL_FlameLight::RestoreDeviceObjects() {
  KL_2D_Light::RestoreDeviceObjects();
  // Both quads need their buffers before ReloadPicture runs, because Fill does nothing without one
  // and the fitted corners would be lost.
  fireQuad_.Create(flame::kFireQuadStart);
  // Without its effect the distortion is off until the document is read again.
  if (!CreateDistortion()) stored().distortion_on.Set(0);
  ReloadPicture();
  LoadFire();
}

bool KL_FlameLight::CreateDistortion() {
  distortionQuad_.Create(flame::kDistortionQuadStart);
  // Old references are dropped before the manager is checked, so a failure leaves none behind.
  // Only the effect decides the result; a missing bump map does not turn the distortion off.
  distortion_.Reset();
  bump_.Reset();
  DocumentResources* manager = Engine().resourceManager;
  if (!manager) return false;
  bump_ = manager->GetTextureSet(stored().bump_image).FirstFrame().texture;
  distortion_ = manager->GetEffect(stored().distortion_effect);
  return distortion_ != nullptr;
}

void KL_FlameLight::LoadFire() {
  KL_FireFX& fire = stored().fire;
  // The order matters: the fire declares its resources, they are loaded, and only then can the
  // facts about them go back to the fire.
  fire.PrepareRuntime();
  ResourceList declared;
  fire.DeclareResources(declared);
  fire_.Load(declared, Engine().resourceManager);
  fire.TakeResourceFacts(fire_.Facts());
}

void KL_FlameLight::ReloadPicture() {
  // The new picture must be loaded first, since the camera, the fit and the quad layout below all
  // work from its size. The aspect is kept for FrameMove.
  LoadPicture();
  stored().camera.SetViewSize(picture_.width, picture_.height);
  FitPicture(screenRect_);
  const flame::FlameLayout layout =
      flame::LayOut(stored().fire_sink.Get(), float(picture_.width), float(picture_.height));
  distortionQuad_.Fill(layout.distortion);
  fireQuad_.Fill(layout.fire);
  aspect_ = layout.aspect;
}

void KL_FlameLight::SetRenderStates() {
  if (IDirect3DDevice9* d = Engine().device) {
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    d->SetRenderState(D3DRS_LIGHTING, FALSE);
    SetTransform(d, D3DTS_WORLD, Matrix::Identity());
    d->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    d->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
    d->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    // Stage 0 passes the texture's colour through unchanged, and disabling stage 1 ends the
    // blending chain there.
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    for (DWORD s = 0; s < 4; ++s) {
      d->SetSamplerState(s, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
      d->SetSamplerState(s, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    }
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // Clamping keeps linear filtering from mixing in the opposite edge of the picture at its
    // border.
    d->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    d->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    // With no depth test, draw order alone decides what lies on top, so the fire has to follow the
    // picture.
    d->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  }
  if (DocumentResources* manager = Engine().resourceManager) manager->RestoreDeviceObjects();
  FitPicture(screenRect_);
  CreateRenderTargets();
}

void KL_FlameLight::FrameMove(float time) {
  stored().fire.Advance(time);
  KL_2D_Light::FrameMove(time);
  // The distortion clock runs only while there is an effect to hand it to.
  if (!distortion_) return;
  stored().distortion_speed.Advance(time);
  const flame::DistortionValues values = flame::Distortion(stored(), aspect_);
  // D3DX looks parameters up by name, so these strings, spelling included, have to match the ones
  // the effect declares.
  distortion_->SetFloat("stenght", values.strength);
  distortion_->SetFloatArray("Offset", values.offset, 2);
  distortion_->SetFloatArray("bump_scale", values.bumpScale, 2);
}

void KL_FlameLight::RenderPicture(bool keep) {
  KL_2D_Light::RenderPicture(keep);
  if (stored().fire_shown.Get() != 0) DrawFire();
}

void KL_FlameLight::DrawFire() {
  ID3DXEffect* effect = fire_.effect.Get();
  const LoadedImage* pattern = fire_.Find("Pattern");
  const LoadedImage* noise = fire_.Find("Noise");
  // The fire is left out as a whole unless the effect, the quad's buffer and both images are
  // there.
  if (!effect || !fireQuad_.vertexBuffer || !pattern || !pattern->Current() || !noise || !noise->Current()) return;
  const KL_FireFX& fire = stored().fire;
  DeviceDrawTarget target(*this, fire_, {});
  fire.SetNoiseParams(target, fireQuad_.world);
  // The effect is shared with every fire of the document: the colours and the strength the
  // last one drawn left on it are not this fire's. The light's fire has no time line of
  // its own and burns at full strength.
  const FireColours colours = fire.Colours();
  // These values must be set on every draw, before DrawPrimitives.
  target.SetFloatArray("ColorK1", colours.k1, 3);
  target.SetFloatArray("ColorK2", colours.k2, 3);
  const FireStrength strength = fire.Strength(1.0f);
  target.SetFloat("Brightness", strength.brightness);
  target.SetFloat("Density", strength.density);
  target.SetTechnique("AsEffect");
  DrawPrimitives(fireQuad_, effect);
}

void KL_FlameLight::FinishFrame(bool keep) {
  IDirect3DDevice9* d = Engine().device;
  // The distortion goes first because it brings the scene to the screen; borders drawn afterwards
  // stay undistorted.
  if (stored().distortion_on.Get() != 0) DrawDistortion();
  if (d) d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  if (!keep)
    if (PictureView* view = CurrentView()) view->DrawBorders();
  if (d) d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
}

void KL_FlameLight::DrawDistortion() {
  // Without the off-screen pass (no pair could be made) the scene is on the screen already.
  if (!inOffscreenPass()) return;
  // The pass is ended before the checks below, so an early return cannot leave it open. The
  // texture it hands back is the scene that the quad samples.
  IDirect3DTexture9* scene = EndOffscreenPass(false);
  IDirect3DDevice9* d = Engine().device;
  if (!d || !distortion_ || !distortionQuad_.vertexBuffer) return;
  distortion_->SetTexture("SceneTex", scene);
  distortion_->SetTexture("Bumpmap", bump_.Get());
  if (FAILED(distortion_->SetTechnique("BumpmapDistortLow2"))) return;
  DrawPrimitives(distortionQuad_, distortion_.Get());
}

// Reports the full window, not the picture's rectangle. A null list or a missing view adds
// nothing, and the answer is still true.
bool KL_FlameLight::CollectCoveredRect(std::vector<CoveredRect>* list) const {
  const PictureView* view = CurrentView();
  if (list && view) list->push_back({0, 0, view->math().windowWidth, view->math().windowHeight});
  return true;
}

}  // namespace zv
