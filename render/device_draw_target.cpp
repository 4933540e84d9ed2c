/*
 * Turns draw-target calls into calls on the object's compiled effect, the device and the renderer.
 * The device and picture view are read from Engine() at each call, so the right render unit must
 * be current. BeginTarget redirects drawing off-screen, FlipTarget moves on within the pair, and
 * EndTarget returns to the previous view. Two flags track this: inTarget_ says the redirection
 * really happened, targetAsked_ only that it was requested, and DrawLayer compares them before it
 * draws with the effect.
 */
#include "render/device_draw_target.h"

#include <cstring>

#include "render/engine_context.h"
#include "render/picture_view.h"

namespace zv {
namespace {

D3DXMATRIX ToD3DX(const Matrix& m) {
  D3DXMATRIX d;
  static_assert(sizeof(d.m) == sizeof(m.m));
  std::memcpy(d.m, m.m, sizeof m.m);
  return d;
}

}  // namespace

void DeviceDrawTarget::GetOutputScale(float out[2]) const {
  out[0] = out[1] = 1.0f;
  if (const PictureView* view = Engine().pictureView) view->GetOutputScale(&out[0], &out[1]);
}

void DeviceDrawTarget::SetTechnique(const char* name) {
  if (effect()) effect()->SetTechnique(name);
}

void DeviceDrawTarget::SetFloat(const char* name, float value) {
  if (effect()) effect()->SetFloat(name, value);
}

void DeviceDrawTarget::SetFloatArray(const char* name, const float* values, int count) {
  if (effect() && count > 0) effect()->SetFloatArray(name, values, static_cast<UINT>(count));
}

void DeviceDrawTarget::SetVector(const char* name, const Vec4& v) {
  if (!effect()) return;
  const D3DXVECTOR4 d(v.x, v.y, v.z, v.w);
  effect()->SetVector(name, &d);
}

void DeviceDrawTarget::SetInt(const char* name, int32_t value) {
  if (effect()) effect()->SetInt(name, value);
}

void DeviceDrawTarget::SetBool(const char* name, bool value) {
  if (effect()) effect()->SetBool(name, value ? TRUE : FALSE);
}

void DeviceDrawTarget::SetMatrix(const char* name, const Matrix& value) {
  if (!effect()) return;
  const D3DXMATRIX d = ToD3DX(value);
  effect()->SetMatrix(name, &d);
}

void DeviceDrawTarget::SetWorldViewProj(const char* name, const Matrix& world) {
  const PictureView* view = Engine().pictureView;
  // World comes first, then view, then projection, the row-vector order of Direct3D. Without a
  // picture view the world matrix goes to the effect alone.
  SetMatrix(name, view ? view->ComposeWorld(world) * view->math().view * view->math().projection : world);
}

void DeviceDrawTarget::SetViewProj(const char* name) {
  const PictureView* view = Engine().pictureView;
  SetMatrix(name, view ? view->math().view * view->math().projection : Matrix::Identity());
}

IDirect3DTexture9* DeviceDrawTarget::Resolve(TextureRef texture) const {
  // The background belongs to the renderer, not to the object's loaded resources, so it is picked
  // out before the lookup there.
  if (texture.kind == TextureRef::kBackground) return renderer_.GetBackgroundTexture();
  return resources_.Resolve(texture);
}

void DeviceDrawTarget::SetTexture(const char* name, TextureRef texture) {
  if (effect()) effect()->SetTexture(name, Resolve(texture));
}

void DeviceDrawTarget::BindImage(const char* name) {
  // One name serves twice, as the key among the loaded images and as the effect parameter. A name
  // that is not found leaves the parameter as it was.
  if (const LoadedImage* image = resources_.Find(name)) {
    if (effect()) effect()->SetTexture(name, image->Current());
  }
}

// The count stops at the first gap: if images 0, 1 and 3 decoded but 2 did not, the result is 2.
size_t DeviceDrawTarget::TextureCount() const {
  // Layers read their textures in order: count the leading images that decoded.
  size_t n = 0;
  while (n < resources_.images.size() && resources_.images[n].Current()) ++n;
  return n;
}

void DeviceDrawTarget::SetStageTexture(TextureRef texture) {
  // Stage 0 feeds the fixed-function path, so this works without an effect, unlike SetTexture.
  if (IDirect3DDevice9* device = Engine().device) device->SetTexture(0, Resolve(texture));
}

void DeviceDrawTarget::DrawPictureQuad() {
  // An object with a target lays the target over the picture: without it there is nothing to lay.
  if (!effect() || (resources_.declaredTarget && !resources_.TargetReady())) return;
  renderer_.DrawPrimitives(renderer_.GetPictureQuad(), effect());
}

void DeviceDrawTarget::DrawGrid() {
  // An object that draws no grid has none: nothing is drawn rather than a stale buffer.
  const CoveredGrid* grid = geometry_.grid;
  if (!effect() || !grid || !grid->vertexBuffer || !grid->indexBuffer) return;
  renderer_.DrawIndexed(*grid, effect());
}

void DeviceDrawTarget::DrawLayer(size_t layer, bool withEffect, uint32_t first, uint32_t count) {
  const BufferQuadLayers* layers = geometry_.layers;
  if (!layers || layer >= layers->LayerCount() || count == 0) return;
  // Never more than the layer's storage holds.
  const uint32_t held = layers->QuadCount(layer);
  // Returning here keeps the unsigned held - first below from wrapping. With 10 quads held, first
  // 8 and count 5, the count is cut to 2. Comparing against the difference also avoids overflow in
  // first + count.
  if (first >= held) return;
  if (count > held - first) count = held - first;
  if (!withEffect) {
    // A null effect selects fixed-function drawing, and this path does not depend on the state of
    // the off-screen target.
    renderer_.DrawQuadRange(layers->Mesh(layer), nullptr, first, count);
    return;
  }
  // Asked for the target and it is not there: drawing would land on the scene itself.
  if (!effect() || (targetAsked_ && !inTarget_)) return;
  renderer_.DrawQuadRange(layers->Mesh(layer), effect(), first, count);
}

void DeviceDrawTarget::BeginTarget(uint32_t argb) {
  // The composite takes the clear colour back out of what the particles left.
  if (effect()) {
    // Unpacks ARGB into x red, y green, z blue and w alpha, each from 0 to 1. For example,
    // 0x80FF0000 becomes (1, 0, 0, 0.502).
    const D3DXVECTOR4 clear(float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f,
                            float(argb & 0xFF) / 255.0f, float(argb >> 24) / 255.0f);
    effect()->SetVector("TargetClear", &clear);
  }
  // Set ahead of the early return, so that a begin that could not be carried out still holds back
  // effect layers until EndTarget.
  targetAsked_ = true;
  IDirect3DDevice9* device = Engine().device;
  if (inTarget_ || !device || !resources_.TargetReady()) return;
  RenderTargetPair& target = *resources_.target;
  target.Begin();
  renderer_.PushTargetView(target.width(), target.height(), 3);
  // The clear has to follow Begin, or it would wipe the scene instead of the off-screen target.
  device->Clear(0, nullptr, D3DCLEAR_TARGET, argb, 1.0f, 0);
  inTarget_ = true;
}

void DeviceDrawTarget::FlipTarget(uint32_t argb) {
  IDirect3DDevice9* device = Engine().device;
  if (!inTarget_ || !device) return;
  resources_.target->Flip();
  device->Clear(0, nullptr, D3DCLEAR_TARGET, argb, 1.0f, 0);
}

void DeviceDrawTarget::EndTarget() {
  targetAsked_ = false;
  // Only a begin that succeeded has something to undo. The destructor calls EndTarget too, and
  // this check keeps End and PopTargetView from running twice for one begin.
  if (!inTarget_) return;
  inTarget_ = false;
  resources_.target->End();
  renderer_.PopTargetView();
}

}  // namespace zv
