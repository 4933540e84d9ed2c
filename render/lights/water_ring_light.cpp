/*
 * Simulates rings on a water surface and draws the picture through it as a lit grid. The field is
 * set up with its buffers when device objects or render states are restored, and stepped on each
 * frame move. In picture mode RenderPicture draws the surface at once and objects go on top
 * unbent; in whole-scene mode it draws the plain picture, and FinishFrame later draws the finished
 * off-screen scene through the surface. Both ways end in DrawSurface, which refills the vertex
 * buffer. The device's lighting switch is shared with the base renderer, so base drawing that must
 * stay unlit is wrapped with lighting off.
 */
#include "render/lights/water_ring_light.h"

#include "document/abobj_constructor.h"
#include "render/document_resources.h"
#include "render/engine_context.h"
#include "render/picture_view.h"

namespace zv {

using namespace water_rings;

namespace {

PictureView* CurrentView() { return Engine().pictureView; }

// Has to describe SurfaceVertex exactly, in this order: position, normal, diffuse colour, one pair
// of texture coordinates. The vertex buffer, its stride and the draw call rely on it.
constexpr DWORD kSurfaceFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;

D3DCOLORVALUE Colour(float r, float g, float b, float a) { return {r, g, b, a}; }

}  // namespace

KL_WaterRingLight::KL_WaterRingLight(std::unique_ptr<Record> record) : KL_2D_Light(std::move(record)) {}
KL_WaterRingLight::~KL_WaterRingLight() = default;

void KL_WaterRingLight::Lighting(bool on) const {
  if (IDirect3DDevice9* d = Engine().device) d->SetRenderState(D3DRS_LIGHTING, on ? TRUE : FALSE);
}

// With lighting on, the black diffuse material would darken what the base draws. Lighting is
// switched on afterwards rather than put back to its earlier value, and the next three overrides
// do the same.
void KL_WaterRingLight::DrawQuadRange(const KL_IndexedMesh<DX_V::PCT>& part, ID3DXEffect* effect, uint32_t first,
                                      uint32_t count) {
  Lighting(false);
  KL_2D_Light::DrawQuadRange(part, effect, first, count);
  Lighting(true);
}

void KL_WaterRingLight::DrawMeshInstances(const MeshInstance& instance) {
  Lighting(false);
  KL_2D_Light::DrawMeshInstances(instance);
  Lighting(true);
}

void KL_WaterRingLight::DrawSpriteArray(const SpriteArraySource& array) {
  Lighting(false);
  KL_2D_Light::DrawSpriteArray(array);
  Lighting(true);
}

void KL_WaterRingLight::DrawFrameTree(const MeshInstance& mesh) {
  Lighting(false);
  KL_2D_Light::DrawFrameTree(mesh);
  Lighting(true);
}

void KL_WaterRingLight::RestoreDeviceObjects() {
  KL_2D_Light::RestoreDeviceObjects();
  // Follows the base's restore, because the field takes its shape from the picture's size.
  InitField();
  const float highlight = light().highlight.Result();
  material_ = {};
  // Black diffuse means the directional light adds nothing but the highlight; the picture's own
  // colours come from the texture.
  material_.Diffuse = Colour(0, 0, 0, 1);
  material_.Specular = Colour(highlight, highlight, highlight, 1);
  material_.Power = light().shininess.Result();
}

// Runs both when device objects are restored and when render states are set, so each of these lets
// a new drop fall.
void KL_WaterRingLight::InitField() {
  const float w = float(GetPictureWidth()), h = float(GetPictureHeight());
  // Height over width: 1600 x 900 gives 0.5625. A picture without a width counts as square, which
  // avoids dividing by zero.
  const float aspect = w > 0 ? h / w : 1.0f;
  field_.values = ValuesOf(light());
  // The stored densities are hundredths added to 1: a column density of 50 becomes 1.5, and 0
  // stays 1.
  field_.Init(1.0f + 0.01f * float(light().column_density.Get()), FieldWidth(aspect), 30.0f,
              1.0f + 0.01f * float(light().row_density.Get()));
  // After Init, since the buffer sizes come from the field's vertex and index counts.
  CreateBuffers();
  field_.Drop();
}

bool KL_WaterRingLight::CreateBuffers() {
  IDirect3DDevice9* d = Engine().device;
  if (!d) return false;
  const uint32_t n = field_.VertexCount();
  // Existing buffers are kept while the vertex count is unchanged. The count is recorded only
  // after the indices are written, so a failed attempt leaves 0 and is tried again on the next
  // call.
  if (vertices_ && indices_ && bufferVertices_ == n) return true;
  vertices_.Reset();
  indices_.Reset();
  bufferVertices_ = 0;
  // Default-pool buffers have to be released before a device reset, which InvalidateDeviceObjects
  // does. The vertex buffer is dynamic because DrawSurface rewrites it for every draw with a
  // discarding lock.
  if (FAILED(d->CreateIndexBuffer(field_.IndexCount() * sizeof(uint16_t), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                  D3DPOOL_DEFAULT, &indices_, nullptr)) ||
      FAILED(d->CreateVertexBuffer(n * sizeof(SurfaceVertex), D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, kSurfaceFvf,
                                   D3DPOOL_DEFAULT, &vertices_, nullptr))) {
    // Both are dropped together even if just one failed, so DrawSurface sees either a full pair or
    // none.
    vertices_.Reset();
    indices_.Reset();
    return false;
  }
  void* data = nullptr;
  if (FAILED(indices_->Lock(0, 0, &data, 0)) || !data) {
    vertices_.Reset();
    indices_.Reset();
    return false;
  }
  // The indices depend on the grid's layout alone, so they are written once here while the
  // vertices change with the ripples.
  field_.StripIndices(static_cast<uint16_t*>(data));
  indices_->Unlock();
  bufferVertices_ = n;
  return true;
}

void KL_WaterRingLight::SetRenderStates() {
  if (IDirect3DDevice9* d = Engine().device) {
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // Zeroed first, so the light has no ambient part.
    D3DLIGHT9 sun{};
    sun.Type = D3DLIGHT_DIRECTIONAL;
    sun.Diffuse = Colour(1, 1, 1, 1);
    sun.Specular = Colour(1, 1, 1, 0);
    sun.Direction = {kLightDirection.x, kLightDirection.y, kLightDirection.z};
    d->SetLight(0, &sun);
    d->LightEnable(0, TRUE);
    d->SetMaterial(&material_);
    d->SetFVF(D3DFVF_XYZ);
    SetTransform(d, D3DTS_VIEW, Matrix::Identity());
    SetTransform(d, D3DTS_WORLD, Matrix::Identity());
    d->SetRenderState(D3DRS_LIGHTING, FALSE);
    d->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
    d->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    d->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    // Stage 0 selects the texture (colour and alpha) as under every renderer, so that the
    // objects on the water keep their textures; stage 1 is off.
    for (DWORD s = 0; s < 2; ++s) {
      d->SetTextureStageState(s, D3DTSS_COLOROP, s == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE);
      d->SetTextureStageState(s, D3DTSS_ALPHAOP, s == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE);
      d->SetTextureStageState(s, D3DTSS_COLORARG1, D3DTA_TEXTURE);
      d->SetTextureStageState(s, D3DTSS_COLORARG2, D3DTA_CURRENT);
      d->SetTextureStageState(s, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
      d->SetTextureStageState(s, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
      d->SetTextureStageState(s, D3DTSS_TEXCOORDINDEX, 0);
    }
    // Without depth testing, what is drawn later covers what was drawn before, so the order of the
    // draws decides what is on top.
    d->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    d->SetRenderState(D3DRS_LIGHTING, TRUE);
    d->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
    // The surface's grid is scaled onto the picture: its normals are made whole again.
    d->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
    d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    // Refraction can push texture coordinates past the picture's edge. Mirroring reads back
    // inwards, so 1.02 samples 0.98 and -0.02 samples 0.02, where wrapping would show the opposite
    // edge.
    d->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_MIRROR);
    d->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_MIRROR);
  }
  InitField();
  // Fitting again sets the projection that belongs to the current render target.
  FitPicture(screenRect_);
  if (DocumentResources* manager = Engine().resourceManager) manager->RestoreDeviceObjects();
  CreateRenderTargets();
}

void KL_WaterRingLight::InvalidateDeviceObjects() {
  KL_2D_Light::InvalidateDeviceObjects();
  // A device can't be reset while default-pool buffers are alive. Zeroing the count makes the next
  // CreateBuffers start afresh.
  indices_.Reset();
  vertices_.Reset();
  bufferVertices_ = 0;
}

void KL_WaterRingLight::FrameMove(float time) {
  KL_2D_Light::FrameMove(time);
  // A due drop falls before the step, so it already spreads in this frame. The slide time decides
  // when drops fall, while the field moves on by one step per call.
  if (drops_.Due(time, light().drop_rate.Result())) field_.Drop();
  field_.Step();
}

void KL_WaterRingLight::FitPicture(const ScreenQuad& rect) {
  const float w = rect.c[3].x - rect.c[0].x, h = rect.c[2].y - rect.c[1].y;
  // An empty rectangle leaves the previous fit and projection untouched; the base is not called
  // either.
  if (w == 0 || h == 0) return;
  KL_2D_Light::FitPicture(rect);
  if (IDirect3DDevice9* d = Engine().device) {
    const D3DSURFACE_DESC target = GetRenderTargetDesc();
    const float pw = float(GetPictureWidth()), ph = float(GetPictureHeight());
    SetTransform(d, D3DTS_PROJECTION,
                 SurfaceProjection(pw > 0 ? ph / pw : 1.0f, float(target.Width), float(target.Height), pw, ph));
  }
}

// Draws the texture through the current ripples into the current target, and leaves lighting on
// unless it fell back to the flat picture.
void KL_WaterRingLight::DrawSurface(IDirect3DTexture9* texture) {
  IDirect3DDevice9* d = Engine().device;
  PictureView* view = CurrentView();
  if (!d || !view) return;
  const float pw = float(GetPictureWidth()), ph = float(GetPictureHeight());
  void* data = nullptr;
  // The discarding lock gives up the old contents, so the GPU may still read the last frame's
  // vertices without a wait; in return Fill has to write the whole surface again.
  if (!hasBuffers() || FAILED(vertices_->Lock(0, 0, &data, D3DLOCK_DISCARD)) || !data) {
    // Without its buffers the water is not drawn: the picture shows flat.
    d->SetRenderState(D3DRS_LIGHTING, FALSE);
    DrawPictureWith(texture, true);
    return;
  }
  field_.Fill(kEye, static_cast<SurfaceVertex*>(data));
  vertices_->Unlock();
  // Drawn into whatever target is current (the screen, or the off-screen pair): the
  // projection is made for that target's size.
  const D3DSURFACE_DESC target = GetRenderTargetDesc();
  const Matrix composed = view->ComposeWorld(Matrix::Identity()) * view->math().view;
  // The view matrix is already multiplied into the world matrix, so the view transform is set to
  // identity; otherwise the camera would apply twice.
  SetTransform(d, D3DTS_WORLD, SurfaceWorld(composed, field_.sizeX(), field_.sizeY(), pw, ph));
  SetTransform(d, D3DTS_VIEW, Matrix::Identity());
  SetTransform(d, D3DTS_PROJECTION,
               SurfaceProjection(pw > 0 ? ph / pw : 1.0f, float(target.Width), float(target.Height), pw, ph));
  // The surface replaces what is under it, so the texture's alpha is written but not blended.
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  d->SetRenderState(D3DRS_LIGHTING, TRUE);
  d->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
  // The vertices carry no specular colour: the highlight's colour is the material's.
  d->SetRenderState(D3DRS_SPECULARMATERIALSOURCE, D3DMCS_MATERIAL);
  d->SetMaterial(&material_);
  // Null shaders select the fixed-function pipeline, which the light, material and stage settings
  // need. An effect drawn earlier may have left its own shaders bound.
  d->SetVertexShader(nullptr);
  d->SetPixelShader(nullptr);
  // The texture's colour and alpha, and the highlight added after the stages. The stage
  // adds the lit diffuse colour, which is black (the material and the vertices have
  // none): the same colour as the texture alone, but Wine's fixed-function path hands the
  // stages the highlight only when one of them reads the diffuse colour.
  d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_ADD);
  d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  d->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
  d->SetTexture(0, texture);
  d->SetFVF(kSurfaceFvf);
  d->SetStreamSource(0, vertices_.Get(), 0, sizeof(SurfaceVertex));
  d->SetIndices(indices_.Get());
  d->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, 0, field_.VertexCount(), 0, field_.Triangles());
  // The surface's placement must not carry over to later draws that rely on the world transform.
  SetTransform(d, D3DTS_WORLD, Matrix::Identity());
}

void KL_WaterRingLight::RenderPicture(bool keep) {
  IDirect3DDevice9* d = Engine().device;
  if (!d) return;
  // Outside whole-scene mode the water is part of the background, so it is drawn here, before the
  // objects.
  if (!light().WholeScene()) {
    if (PictureView* view = CurrentView()) view->SetDepthOffset(Matrix::Translation(0, 0, 0));
    if (!keep) ClearTarget(D3DCOLOR_ARGB(0, 0, 0, 0));
    DrawSurface(PictureTexture());
    Lighting(false);
    return;
  }
  // An earlier DrawSurface leaves lighting on and stage 0 adding the diffuse colour. Both are
  // undone, so the base draws the picture with its texture colours alone.
  Lighting(false);
  d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
  d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  KL_2D_Light::RenderPicture(keep);
}

void KL_WaterRingLight::FinishFrame(bool keep) {
  // The off-screen pass has to end before the surface is drawn: that call returns the scene as a
  // texture, and DrawSurface then draws to the target current after it.
  if (light().WholeScene()) DrawSurface(EndOffscreenPass(true));
  Lighting(false);
  KL_2D_Light::FinishFrame(keep);
}

void KL_WaterRingLight::DrawColorBatch(const ColorQuad* part) {
  KL_2D_Light::DrawColorBatch(part);
  // Turned off again after the base's batch, so that blending does not leak into the next draw.
  if (IDirect3DDevice9* d = Engine().device) d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}

void KL_WaterRingLight::DrawBlendBatch(const TexturedQuad* part) {
  IDirect3DDevice9* d = Engine().device;
  // The device may be null; the base is called all the same, and just the states around it are
  // skipped.
  if (d) {
    d->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  }
  KL_2D_Light::DrawBlendBatch(part);
  if (d) {
    // Set a second time because the base's batch may change these states.
    d->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  }
}

bool KL_WaterRingLight::CollectCoveredRect(std::vector<CoveredRect>* list) const {
  const PictureView* view = CurrentView();
  // The water claims the whole window, beyond the fitted picture too; a missing list or view adds
  // nothing and still returns true.
  if (list && view) list->push_back({0, 0, view->math().windowWidth, view->math().windowHeight});
  return true;
}

}  // namespace zv
