/*
 * Draws a particle system one look at a time through that look's effect. UseLook picks the
 * resources that the setters and draws then work on, so it comes before them. BeginGlow turns the
 * drawing into the look's blur surface; EndGlow blurs it and keeps the result, which SetTexture
 * binds for kGlow. The same object serves as that surface's host and hands its views and passes on
 * to the renderer.
 */
#include "particles/systems/particle_device_target.h"

#include "render/engine_context.h"
#include "render/picture_view.h"

namespace zv {

// A look that was never loaded gives null, and the setters and DrawPart then do nothing.
void ParticleDeviceTarget::UseLook(const ParticleProps& look) { look_ = mech_.ResourcesOf(look); }

void ParticleDeviceTarget::SetTexture(const char* name, ParticleTexture texture, size_t index) {
  ID3DXEffect* e = effect();
  if (!e) return;
  IDirect3DTexture9* t = nullptr;
  switch (texture) {
    // look_ is not null here, since effect() gives null without a look.
    case ParticleTexture::kFrame: t = look_->Frame(index); break;
    case ParticleTexture::kGlow: t = glow_; break;
    case ParticleTexture::kBackground: t = renderer_.GetBackgroundTexture(); break;
  }
  e->SetTexture(name, t);
}

void ParticleDeviceTarget::SetFloat(const char* name, float value) {
  if (ID3DXEffect* e = effect()) e->SetFloat(name, value);
}

void ParticleDeviceTarget::SetFloatArray(const char* name, const float* values, uint32_t count) {
  if (ID3DXEffect* e = effect()) e->SetFloatArray(name, values, count);
}

void ParticleDeviceTarget::SetTechnique(const char* name) {
  ID3DXEffect* e = effect();
  if (!e) return;
  // A name the effect does not have keeps the technique it has.
  if (D3DXHANDLE technique = e->GetTechniqueByName(name)) e->SetTechnique(technique);
}

bool ParticleDeviceTarget::BeginGlow() {
  if (!look_) return false;
  MRV_BlurSurface& glow = look_->glow;
  // Targets made before the picture view knew its size are made now.
  if (!glow.textureA()) {
    const PictureView* view = Engine().pictureView;
    if (view && view->math().rectWidth >= 1 && view->math().rectHeight >= 1) {
      glow.SetBaseSize(static_cast<uint32_t>(view->math().rectWidth), static_cast<uint32_t>(view->math().rectHeight));
      glow.Recreate();
    }
  }
  // The last result may be the very texture about to be drawn into, so kGlow binds null until
  // EndGlow.
  glow_ = nullptr;
  return glow.Begin(*this);
}

void ParticleDeviceTarget::EndGlow(uint32_t extraPasses) {
  // Blur also restores the render target and pops the view, so a successful BeginGlow needs this
  // call.
  if (look_) glow_ = look_->glow.Blur(*this, extraPasses);
}

void ParticleDeviceTarget::DrawPart(size_t part, const char* technique) {
  ID3DXEffect* e = effect();
  const PictureView* view = Engine().pictureView;
  BufferParticleParts& parts = mech_.parts();
  const uint32_t quads = parts.QuadCount(part);
  if (!e || !view || quads == 0) return;
  const KL_IndexedMesh<DX_V::PCT>& mesh = parts.Mesh(part);
  // Row-vector order: world is applied first, projection last.
  const Matrix wvp = view->ComposeWorld(mesh.world) * view->math().view * view->math().projection;
  e->SetMatrix("wvpMatrix", reinterpret_cast<const D3DXMATRIX*>(&wvp));
  if (technique) SetTechnique(technique);
  renderer_.DrawQuadRange(mesh, e, 0, quads);
}

void ParticleDeviceTarget::DrawPictureQuad() {
  if (ID3DXEffect* e = effect()) renderer_.DrawPrimitives(renderer_.GetPictureQuad(), e);
}

void ParticleDeviceTarget::PushTargetView(uint32_t width, uint32_t height, int mode) {
  renderer_.PushTargetView(width, height, mode);
}

void ParticleDeviceTarget::PopTargetView() { renderer_.PopTargetView(); }

// The quad passed in is the empty one from GetPictureQuad; the renderer's own quad is drawn
// instead.
void ParticleDeviceTarget::DrawPrimitives(const ScreenQuad&, ID3DXEffect* e) {
  renderer_.DrawPrimitives(renderer_.GetPictureQuad(), e);
}

}  // namespace zv
