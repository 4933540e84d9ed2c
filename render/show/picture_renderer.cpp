/*
 * Draws one slide: the picture, the objects layered over it and the borders around it. The picture
 * lies on a quad measured in picture pixels, and the current view turns a screen rectangle, a mode
 * and the camera's window into transforms. Objects that need the scene behind them get it from a
 * pair of off-screen textures: BeginOffscreenPass redirects drawing, and DrawObjects flips the
 * pair or ends the pass before each such object. Objects call back into the Draw methods, which
 * bind geometry and issue the draws. Screen rectangles are saved on one shared stack, so pushes
 * and pops must nest.
 */
#include "render/show/picture_renderer.h"

#include <algorithm>

#include "render/d3d_helpers.h"
#include "render/engine_context.h"
#include "render/mesh_instance.h"
#include "render/picture_view.h"
#include "render/render_obj.h"
#include "render/document_resources.h"
#include "render/screen_quads.h"
#include "render/show/picture_render_states.h"
#include "render/show/textured_mesh_part.h"
#include "render/sprite_array.h"

namespace zv {

namespace {

PictureView* CurrentView() { return Engine().pictureView; }

// The caller chose the technique and set the parameters: run every pass around `draw`.
template <class Draw>
void RunPasses(ID3DXEffect* effect, const Draw& draw) {
  // Without an effect nothing is drawn, so callers that support plain drawing must branch before
  // coming here.
  if (!effect) return;
  UINT passes = 0;
  // With flags of 0 the effect saves the device state it changes and puts it back in End, so End
  // must follow every successful Begin.
  if (FAILED(effect->Begin(&passes, 0))) return;
  for (UINT i = 0; i < passes; ++i) {
    // A pass that did not begin must not be ended, so it is skipped together with its draw.
    if (FAILED(effect->BeginPass(i))) continue;
    draw();
    effect->EndPass();
  }
  effect->End();
}

// Counts asked for beyond a part's index buffer are cut to what it holds: the device
// would otherwise read indices past its end.
uint32_t QuadsWithin(uint32_t capacity, uint32_t first, uint32_t count) {
  // Checked first because the unsigned subtraction below would wrap. With a capacity of 10, first
  // 8 and count 5, two quads remain; comparing with the remainder also avoids an overflow in first
  // + count.
  if (first >= capacity) return 0;
  return count < capacity - first ? count : capacity - first;
}

// Stage 0 colour and alpha: texture x vertex colour.
void ModulateTextureByDiffuse(IDirect3DDevice9* device) {
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
}

D3DCULL CullFor(const KL_Frame& node, bool turned) {
  // The two conditions cancel each other: a set flag culls CCW in the normal round and CW in the
  // turned one, and a clear flag does the opposite.
  const bool ccw = (node.flag != 0) != turned;
  return ccw ? D3DCULL_CCW : D3DCULL_CW;
}

// Binds a mesh of 32-byte vertices with its texture; false when it has nothing to draw.
bool BindMesh(IDirect3DDevice9* device, const MeshInstance& mesh) {
  // Checked before any device call, so a false result leaves the bindings as they were.
  if (!device || !mesh.vertexBuffer || !mesh.indexBuffer || mesh.indexedPrimitiveCount == 0) return false;
  device->SetTexture(0, mesh.texture.Get());
  device->SetIndices(mesh.indexBuffer.Get());
  device->SetFVF(DX_V::PNT::kFvf);
  device->SetStreamSource(0, mesh.vertexBuffer.Get(), 0, sizeof(DX_V::PNT));
  return true;
}

void DrawBoundMesh(IDirect3DDevice9* device, const MeshInstance& mesh) {
  device->DrawIndexedPrimitive(mesh.primitiveType, 0, 0, mesh.vertexCount, 0, mesh.indexedPrimitiveCount);
}

// These sizes are signed: they are positive when corner 3 lies right of corner 0 and corner 2 lies
// below corner 1.
float RectWidth(const ScreenQuad& q) { return q.c[3].x - q.c[0].x; }
float RectHeight(const ScreenQuad& q) { return q.c[2].y - q.c[1].y; }

}  // namespace

bool PictureMesh::Create() {
  if (!MakeVertexBuffer(4)) return false;
  primitiveType = D3DPT_TRIANGLESTRIP;
  primitiveCount = 2;
  // The quad starts with no area and shows nothing until the picture's size is known.
  SetSize(0, 0);
  return true;
}

void PictureMesh::SetSize(float width, float height) {
  if (!vertexBuffer) return;
  void* data = nullptr;
  if (FAILED(vertexBuffer->Lock(0, 0, &data, 0)) || !data) return;
  // Strip order, with y and the second texture coordinate growing together. For 800 x 600 the
  // first vertex is (0, 600) with coordinates (0, 1) and the last is (800, 0) with (1, 0).
  const PictureVertex v[4] = {{0, height, 0, 0, 1}, {0, 0, 0, 0, 0}, {width, height, 0, 1, 1}, {width, 0, 0, 1, 0}};
  std::memcpy(data, v, sizeof v);
  vertexBuffer->Unlock();
}

KL_2D_Light::KL_2D_Light() : record_(std::make_unique<PictureLightRecord>()) {}
// A null record is replaced by a fresh one, so record_ is set after either constructor and the
// methods use it without a check.
KL_2D_Light::KL_2D_Light(std::unique_ptr<PictureLightRecord> record)
    : record_(record ? std::move(record) : std::make_unique<PictureLightRecord>()) {}
KL_2D_Light::~KL_2D_Light() = default;

// Takes over the record. Nothing here keeps a pointer to the new object, so its lifetime is the
// caller's concern.
KL_2D_Light* MakePictureRenderer(std::unique_ptr<PictureLightRecord> record) {
  return new KL_2D_Light(std::move(record));
}

void KL_2D_Light::SetPicture(IDirect3DTexture9* texture, uint32_t width, uint32_t height) {
  picture_.Assign(texture, width, height);
  // Dropping the former background here keeps objects from reading the texture of the replaced
  // picture.
  background_ = picture_.texture;
  quad_.SetSize(float(width), float(height));
}

void KL_2D_Light::LoadPicture() {
  DocumentResources* manager = Engine().resourceManager;
  // Without a manager the present picture and quad size stay in place.
  if (!manager) return;
  const TextureRecord first = manager->GetTextureSet(record_->picture).FirstFrame();
  SetPicture(first.texture.Get(), first.width, first.height);
}

void KL_2D_Light::ReloadPicture() {
  LoadPicture();
  // The camera must know the new size before FitPicture asks it for its window.
  record_->camera.SetViewSize(picture_.width, picture_.height);
  FitPicture(screenRect_);
}

void KL_2D_Light::RestoreDeviceObjects() {
  quad_.Create();
  LoadPicture();
  // Create collapses the quad to no area, and LoadPicture returns early when there is no manager,
  // so the size is written again from the picture already held.
  quad_.SetSize(float(picture_.width), float(picture_.height));
  if (PictureView* view = CurrentView()) view->ResetBorders();
}

void KL_2D_Light::SetRenderStates() {
  ApplyPictureRenderStates(Engine().device);
  if (DocumentResources* manager = Engine().resourceManager) manager->RestoreDeviceObjects();
  CreateRenderTargets();
}

// Draws from the end of the list to its start, so the first entry lands on top. The count n must
// equal the number of objects in the list whose NeedsBackground is true; it decides which of them
// ends the off-screen pass.
void KL_2D_Light::DrawObjects(const std::vector<KL_SafePtr<MRV_RenderObj>>& objects, int n) {
  background_ = picture_.texture;
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
    MRV_RenderObj* object = it->Get();
    if (!object) continue;
    // Inactive objects are counted down too, though they draw nothing, so the caller's n has to
    // include them.
    if (object->NeedsBackground()) {
      // With n = 2, the first such object brings it to 1 and flips the pair; the second brings it
      // to 0 and ends the pass, so that object and all later ones draw on the target in use before
      // the pass.
      --n;
      background_ = n > 0 ? FlipOffscreenTarget() : EndOffscreenPass(false);
      // The target it draws on is a cleared texture of the pair or a back buffer left from
      // an earlier frame: the scene so far goes there first, so that an object drawing only
      // part of the picture (its grid) leaves the rest of the scene as it was. The copy lies
      // where the object's own drawing of the background will: at its depth.
      if (object->active() && background_.Get() != picture_.texture.Get()) {
        SetDepthOffsetOf(*object);
        DrawPictureWith(background_.Get(), true);
      }
    }
    DrawObject(*object);
    // Objects that do not ask for the scene find the plain picture as background.
    background_ = picture_.texture;
  }
}

void KL_2D_Light::SetDepthOffsetOf(const MRV_RenderObj& object) {
  PictureView* view = CurrentView();
  if (!view) return;
  // Objects nearer than the picture plane follow the camera more, farther ones less.
  const KL_ABObj_Constructor* d = object.description();
  // An object without a description counts as 100 percent, which gives no offset.
  const uint32_t percent = d ? d->depth.Get() : 100;
  // 50 percent gives 1, 100 gives 0 and 200 gives -0.5, so the offset shrinks towards -1 for large
  // percentages.
  const float factor = percent ? 100.0f / float(percent) - 1.0f : 0.0f;  // 0 %: the picture plane
  const Vec3 dir = view->math().depthDirection;
  view->SetDepthOffset(Matrix::Translation(dir.x * factor, dir.y * factor, dir.z * factor));
}

void KL_2D_Light::DrawObject(MRV_RenderObj& object) {
  // An inactive object returns before the view's depth offset is touched.
  if (!object.active()) return;
  SetDepthOffsetOf(object);
  object.Render(*this);
}

void KL_2D_Light::ClearTarget(D3DCOLOR colour) {
  IDirect3DDevice9* device = Engine().device;
  if (!device) return;
  // Clearing a depth buffer that is not there would fail the whole clear.
  ComPtr<IDirect3DSurface9> depth;
  // The call adds a reference to the surface, which the smart pointer drops on return.
  const bool hasDepth = SUCCEEDED(device->GetDepthStencilSurface(&depth)) && depth;
  device->Clear(0, nullptr, D3DCLEAR_TARGET | (hasDepth ? D3DCLEAR_ZBUFFER : 0), colour, 1.0f, 0);
}

const RenderTargetPair& KL_2D_Light::offscreenPair() const {
  // A static empty pair lets the method return a reference even before targets exist; callers then
  // see a null current texture and a size of 0.
  static const RenderTargetPair none;
  return sized_ ? sized_->pair : none;
}

void KL_2D_Light::CreateRenderTargets() {
  const EngineContext& e = Engine();
  if (!targets_ || targets_->device != e.device) {
    targets_ = OffscreenTargets::For(e.device);
    // sized_ points into the object held by targets_, so it must not outlive a change of device.
    sized_ = nullptr;
  }
  if (!targets_) return;
  // At least 1, so the loop below makes one attempt or more.
  const uint32_t multiple = std::max(OffscreenMultiple(), 1u);
  OffscreenTargets::Sized& t = targets_->ForMultiple(multiple);
  sized_ = &t;
  // The slide before this one left the pair made: a slide change keeps it.
  if (t.pair.current() && t.madeForWidth == e.backBufferWidth && t.madeForHeight == e.backBufferHeight) return;
  // Cleared before the attempts, so that if all fail the old size cannot pass for a match on a
  // later call.
  t.madeForWidth = t.madeForHeight = 0;
  // The largest multiple of the back buffer the device can make, for sharper reads.
  for (uint32_t m = multiple; m >= 1; --m) {
    // For a multiple of 2 and a 1920 x 1080 back buffer, 3840 x 2160 is tried first and then 1920
    // x 1080. The stamps hold the back buffer's size, not the texture's, because that is what the
    // check above compares.
    if (t.pair.Create(m * e.backBufferWidth, m * e.backBufferHeight)) {
      t.madeForWidth = e.backBufferWidth;
      t.madeForHeight = e.backBufferHeight;
      return;
    }
  }
}

uint32_t KL_2D_Light::OffscreenMultiple() const { return Engine().offscreenMultiple; }

// The pairs are the device's: a reset needs them released whichever slide lets go first.
void KL_2D_Light::InvalidateDeviceObjects() {
  if (targets_) {
    targets_->sharp.Release();
    targets_->screen.Release();
  }
  // The background may be one of the pair's textures, and a default-pool texture still referenced
  // would make the device reset fail.
  background_.Reset();
}

void KL_2D_Light::ApplyCamera(const ScreenQuad& rect, int mode, bool inTargetView) {
  PictureView* view = CurrentView();
  if (!view) return;
  float windowWidth = 0, windowHeight = 0;
  const float w = float(picture_.width), h = float(picture_.height);
  // The camera works out its window from the picture's size and the mode; the view then needs both
  // sizes to map that window into the rectangle.
  record_->camera.WindowSize(w, h, mode, &windowWidth, &windowHeight);
  view->SetupForRect(rect, w, h, windowWidth, windowHeight, mode, inTargetView);
}

void KL_2D_Light::FitPicture(const ScreenQuad& rect) {
  // While a target view is active its own rectangle stays in force and the one passed in is
  // ignored.
  if (!inTargetView_) screenRect_ = rect;
  PictureView* view = CurrentView();
  ApplyCamera(screenRect_, view ? view->mode() : viewMode_, inTargetView_);
  PublishFittedPicture(screenRect_);
}

// Publishes where the whole picture, centred and undistorted, falls inside the rectangle, in
// pixels of the current render target.
void KL_2D_Light::PublishFittedPicture(const ScreenQuad& rect) {
  const float W = float(TruncateToInt32(RectWidth(rect)));
  const float H = float(TruncateToInt32(RectHeight(rect)));
  const float w = float(picture_.width), h = float(picture_.height);
  ScreenQuad fitted;
  // An empty rectangle or picture skips the divisions and publishes a default quad.
  if (W > 0 && H > 0 && w > 0 && h > 0) {
    float fw, fh, ox, oy;
    // A picture relatively taller than the rectangle fills its height, any other its width. For
    // 800 x 600 in 1000 x 500, 0.75 exceeds 0.5, so the height is 500, the width about 666.7 and
    // the left margin about 166.7.
    if (h / w > H / W) {
      fh = H, fw = H * w / h, ox = (W - fw) / 2, oy = 0;
    } else {
      fw = W, fh = W * h / w, ox = 0, oy = (H - fh) / 2;
    }
    const D3DSURFACE_DESC target = GetRenderTargetDesc();
    // Scales from the rectangle to the target: with a 2000 x 1000 target in that example both
    // factors are 2, and the left edge moves to about 333.3.
    const float sx = float(target.Width) / W, sy = float(target.Height) / H;
    fitted = ScreenQuad::FromRect(ox * sx, oy * sy, (ox + fw) * sx, (oy + fh) * sy);
  }
  ScreenViewport::Get().Publish(fitted, W, H, picture_.width, picture_.height);
}

void KL_2D_Light::SetViewMode(int mode) {
  viewMode_ = mode;
  // FitPicture takes its mode from the view when there is one, so the view is given the new mode
  // first.
  ApplyCamera(screenRect_, mode, inTargetView_);
  FitPicture(screenRect_);
}

bool KL_2D_Light::SetCameraEnabled(bool enabled) {
  // Read before the change, so that the caller can put the former setting back.
  const bool was = record_->camera.IsEnabled();
  record_->camera.enabled.Assign(enabled ? 1 : 0);
  record_->camera.Reset();
  PictureView* view = CurrentView();
  // The switch and the reset can change the camera's window, so the view is set up again.
  ApplyCamera(screenRect_, view ? view->mode() : viewMode_, inTargetView_);
  return was;
}

void KL_2D_Light::FrameMove(float time) {
  const CameraPose pose = record_->camera.FrameMove(time);
  if (PictureView* view = CurrentView())
    view->ApplyPanZoom(float(picture_.width), float(picture_.height), pose.centre, pose.scale, pose.active);
}

void KL_2D_Light::SetPictureTransforms(const Matrix& world) const {
  if (PictureView* view = CurrentView()) view->SetTransforms(world);
}

void KL_2D_Light::RenderPicture(bool keep) {
  IDirect3DDevice9* device = Engine().device;
  PictureView* view = CurrentView();
  if (!device || !view) return;
  // An object drawn earlier may have left its depth offset in the view; the picture itself belongs
  // on the plane with none.
  view->SetDepthOffset(Matrix::Translation(0, 0, 0));
  view->SetTransforms(quad_.world);
  // Clears to black with zero alpha, unlike the opaque black used when a pass ends with a clear.
  if (!keep) ClearTarget(D3DCOLOR_ARGB(0, 0, 0, 0));
  DrawPictureWith(picture_.texture.Get(), false);
}

void KL_2D_Light::DrawPictureWith(IDirect3DTexture9* texture, bool replace) {
  IDirect3DDevice9* device = Engine().device;
  PictureView* view = CurrentView();
  if (!device || !view || !quad_.vertexBuffer) return;
  view->SetTransforms(quad_.world);
  device->SetTexture(0, texture);
  if (replace) {
    // The copy of the scene overwrites the target whatever the objects drawn before left
    // set: no blending, tests or shaders, the texture's colour and alpha as they are, and
    // clamped addressing (the off-screen textures need not be powers of two).
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    device->SetPixelShader(nullptr);
    device->SetVertexShader(nullptr);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device->SetRenderState(D3DRS_STENCILENABLE, FALSE);
    device->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
  }
  device->SetFVF(PictureVertex::kFvf);
  device->SetStreamSource(0, quad_.vertexBuffer.Get(), 0, sizeof(PictureVertex));
  device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
  if (replace) {
    // Only the addressing is put back to the mirrored default. The other states stay as the copy
    // set them, so a later draw that blends must enable blending itself.
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_MIRROR);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_MIRROR);
  }
}

void KL_2D_Light::FinishFrame(bool keep) {
  if (keep) return;
  if (PictureView* view = CurrentView()) view->DrawBorders();
}

void KL_2D_Light::PushTargetView(uint32_t width, uint32_t height, int mode) {
  PictureView* view = CurrentView();
  // Taken before ApplyCamera hands the view the target's mode; PopTargetView returns to it.
  savedViewMode_ = view ? view->mode() : viewMode_;
  GetViewStack().Push(screenRect_);
  inTargetView_ = true;
  screenRect_ = ScreenQuad::FullViewport(float(width), float(height));
  ApplyCamera(screenRect_, mode, inTargetView_);
}

void KL_2D_Light::PopTargetView() {
  ViewRectStack& stack = GetViewStack();
  if (const ScreenQuad* top = stack.Top()) {
    screenRect_ = *top;
    stack.Pop();
  }
  // The flag falls only when the last saved rectangle is gone, so leaving a nested view keeps the
  // outer one marked as a target view.
  if (stack.size() == 0) inTargetView_ = false;
  ApplyCamera(screenRect_, savedViewMode_, inTargetView_);
}

void KL_2D_Light::BeginOffscreenPass() {
  PictureView* view = CurrentView();
  // Remembered for EndOffscreenPass, because the pass itself runs the view in another mode.
  viewMode_ = view ? view->mode() : viewMode_;
  offscreenActive_ = sized_ && sized_->pair.current() != nullptr;
  if (!offscreenActive_) return;  // no pair: the objects draw on the back buffer
  RenderTargetPair& pair = sized_->pair;
  pair.Begin();
  // The rectangle of the visible target is saved here and the pair's full size takes its place,
  // which may be a multiple of the back buffer.
  GetViewStack().Push(screenRect_);
  screenRect_ = ScreenQuad::FullViewport(float(pair.width()), float(pair.height()));
  ApplyCamera(screenRect_, 3, false);
}

IDirect3DTexture9* KL_2D_Light::FlipOffscreenTarget() {
  // Without a pass the picture stands in for the scene; DrawObjects recognises it by its pointer
  // and skips the copy.
  if (!offscreenActive_) return picture_.texture.Get();
  return sized_->pair.Flip();
}

IDirect3DTexture9* KL_2D_Light::EndOffscreenPass(bool clear) {
  if (!offscreenActive_) return picture_.texture.Get();
  offscreenActive_ = false;
  // The pass must end before the clear, or the clear would wipe the texture about to be returned.
  sized_->pair.End();
  if (clear) ClearTarget(D3DCOLOR_XRGB(0, 0, 0));
  ViewRectStack& stack = GetViewStack();
  if (const ScreenQuad* top = stack.Top()) {
    screenRect_ = *top;
    stack.Pop();
  }
  ApplyCamera(screenRect_, viewMode_, inTargetView_);
  // There was no flip since the last draw, so the current texture is the one holding the finished
  // scene.
  return sized_->pair.current();
}

void KL_2D_Light::DrawIndexed(const KL_IndexedMesh<PictureVertex>& part, ID3DXEffect* effect) {
  IDirect3DDevice9* device = Engine().device;
  if (!device || !part.vertexBuffer || !part.indexBuffer) return;
  // Transforms and buffers are set once, before the effect begins, and serve all its passes.
  SetPictureTransforms(part.world);
  device->SetIndices(part.indexBuffer.Get());
  device->SetFVF(PictureVertex::kFvf);
  device->SetStreamSource(0, part.vertexBuffer.Get(), 0, sizeof(PictureVertex));
  RunPasses(effect, [&] {
    device->DrawIndexedPrimitive(part.primitiveType, 0, 0, part.vertexCount, 0, part.indexedPrimitiveCount);
  });
}

void KL_2D_Light::DrawPrimitives(const KL_SimpleMesh<PictureVertex>& part, ID3DXEffect* effect) {
  IDirect3DDevice9* device = Engine().device;
  if (!device || !part.vertexBuffer) return;
  SetPictureTransforms(part.world);
  device->SetFVF(PictureVertex::kFvf);
  device->SetStreamSource(0, part.vertexBuffer.Get(), 0, sizeof(PictureVertex));
  RunPasses(effect, [&] { device->DrawPrimitive(part.primitiveType, 0, part.primitiveCount); });
}

void KL_2D_Light::DrawQuadRange(const KL_IndexedMesh<DX_V::PCT>& part, ID3DXEffect* effect, uint32_t first,
                                uint32_t count) {
  IDirect3DDevice9* device = Engine().device;
  // Cut to the index buffer first; a range starting past its end becomes 0 and draws nothing.
  count = QuadsWithin(part.quadCapacity(), first, count);
  if (!device || !part.vertexBuffer || !part.indexBuffer || count == 0) return;
  SetPictureTransforms(part.world);
  device->SetIndices(part.indexBuffer.Get());
  device->SetFVF(DX_V::PCT::kFvf);
  device->SetStreamSource(0, part.vertexBuffer.Get(), 0, sizeof(DX_V::PCT));
  // Each quad takes six indices and two triangles: first 3 and count 4 start at index 18 and draw
  // 8 triangles. This requires a triangle list.
  auto draw = [&] { device->DrawIndexedPrimitive(part.primitiveType, 0, 0, part.vertexCount, 6 * first, 2 * count); };
  if (effect) {
    RunPasses(effect, draw);
    return;
  }
  // Without an effect the fixed pipeline draws, so blending and the texture stage are set here; an
  // effect is left to bring its own.
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  ModulateTextureByDiffuse(device);
  draw();
}

void KL_2D_Light::DrawIndexedColored(const KL_IndexedMesh<DX_V::PCT>& part, ID3DXEffect* effect) {
  IDirect3DDevice9* device = Engine().device;
  if (!device || !part.vertexBuffer || !part.indexBuffer) return;
  SetPictureTransforms(part.world);
  device->SetIndices(part.indexBuffer.Get());
  device->SetFVF(DX_V::PCT::kFvf);
  device->SetStreamSource(0, part.vertexBuffer.Get(), 0, sizeof(DX_V::PCT));
  RunPasses(effect, [&] {
    device->DrawIndexedPrimitive(part.primitiveType, 0, 0, part.vertexCount, 0, part.indexedPrimitiveCount);
  });
}

void KL_2D_Light::DrawMeshInstances(const MeshInstance& instance) {
  IDirect3DDevice9* device = Engine().device;
  if (instance.drawList.empty() || !BindMesh(device, instance)) return;
  if (instance.transparent) device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  // A transparent mesh shows its back faces through the front ones: the second round
  // draws with the other faces culled.
  const int rounds = instance.transparent ? 2 : 1;
  for (int round = 0; round < rounds; ++round) {
    for (const KL_Frame* node : instance.drawList) {
      if (!node) continue;
      // The buffers stay bound for the whole list; only the transform and the culling change from
      // node to node.
      SetPictureTransforms(node->world);
      device->SetRenderState(D3DRS_CULLMODE, CullFor(*node, round == 1));
      DrawBoundMesh(device, instance);
    }
  }
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}

void KL_2D_Light::DrawSpriteArray(const SpriteArraySource& array) {
  IDirect3DDevice9* device = Engine().device;
  const ParticleGeomArray& geometry = array.Geometry();
  // The array's own draw count is limited to the quads its index buffer can hold.
  const uint32_t quads = QuadsWithin(geometry.quadCapacity(), 0, geometry.GetDrawCount());
  if (!device || !geometry.vertexBuffer || !geometry.indexBuffer || quads == 0) return;
  IDirect3DTexture9* second = array.GetSecondTexture();
  const bool additive = array.BlendMode() == 1;
  SetPictureTransforms(geometry.world);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  ModulateTextureByDiffuse(device);
  // With a second texture the first pass always blends; the second adds when additive.
  device->SetRenderState(D3DRS_DESTBLEND, second || !additive ? D3DBLEND_INVSRCALPHA : D3DBLEND_ONE);
  device->SetTexture(0, array.CurrentTexture());
  device->SetIndices(geometry.indexBuffer.Get());
  device->SetFVF(DX_V::PCT::kFvf);
  device->SetStreamSource(0, geometry.vertexBuffer.Get(), 0, sizeof(DX_V::PCT));
  auto draw = [&] { device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, geometry.vertexCount, 0, 2 * quads); };
  draw();
  if (second) {
    // The second layer takes its colour from the texture alone, while its alpha is still
    // multiplied by the vertex alpha.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTexture(0, second);
    if (additive) device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    draw();
  }
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  // The additive factor must not leak out, since other draws here enable blending without setting
  // the factors.
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

void KL_2D_Light::DrawFrameTree(const MeshInstance& mesh) {
  IDirect3DDevice9* device = Engine().device;
  if (mesh.children().empty() || !BindMesh(device, mesh)) return;
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  // Both operations pass argument 1 through, so the vertex colour does not tint or fade the
  // copies.
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  // Loose copies tumble: each is drawn from both sides.
  for (const KL_Frame* child : mesh.children()) {
    if (!child) continue;
    SetPictureTransforms(child->world);
    // Both sides of one copy are finished before the next copy starts, whereas DrawMeshInstances
    // goes through the whole list once per side.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    DrawBoundMesh(device, mesh);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    DrawBoundMesh(device, mesh);
  }
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}

void KL_2D_Light::DrawMeshPart(TexturedMeshPart& part, float value) {
  IDirect3DDevice9* device = Engine().device;
  if (!device || !part.vertexBuffer || !part.indexBuffer) return;
  // Runs before the transform, texture and buffers are read, so that changes it makes to the part
  // count for this draw.
  part.Prepare(value);
  SetPictureTransforms(part.world);
  device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_MIRROR);
  device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_MIRROR);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  device->SetTexture(0, part.texture.Get());
  device->SetIndices(part.indexBuffer.Get());
  device->SetFVF(PictureVertex::kFvf);
  device->SetStreamSource(0, part.vertexBuffer.Get(), 0, sizeof(PictureVertex));
  device->DrawIndexedPrimitive(part.primitiveType, 0, 0, part.vertexCount, 0, part.indexedPrimitiveCount);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  // Keeps a texture transform switched on for this part from reaching the draws that follow.
  device->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
}

// The namespace prefix is needed because inside the class the plain name finds this member. Null
// devices and quads are handled by the free function.
void KL_2D_Light::DrawColorBatch(const ColorQuad* part) { zv::DrawColorBatch(Engine().device, part); }
void KL_2D_Light::DrawBlendBatch(const TexturedQuad* part) { zv::DrawBlendBatch(Engine().device, part); }

}  // namespace zv
