/*
 * Carries out a generator's drawing calls on the Direct3D 9 device, turning texture kinds and
 * layer numbers into device textures and meshes. BeginTarget and EndTarget bracket a pass into the
 * off-screen target, and inTarget_ tells DrawLayer whether that pass is open, since effect layers
 * are drawn only inside it. DrawPictureQuad belongs after EndTarget, once the target can be read
 * as a texture.
 */
#include "particles/device_generator_target.h"

#include "render/engine_context.h"
#include "render/show/picture_renderer.h"

namespace zv {

// A gap ends the count: with the second of three textures missing the result is 1, though Resolve
// still returns the third by its index.
size_t DeviceGeneratorTarget::TextureCount() const {
  // Layers read their textures in order: count the leading links that decoded.
  size_t n = 0;
  while (n < resources_.textures.size() && resources_.textures[n] && resources_.textures[n]->Current()) ++n;
  return n;
}

IDirect3DTexture9* DeviceGeneratorTarget::Resolve(GeneratorTexture texture) const {
  switch (texture.kind) {
    case GeneratorTexture::Layer:
      return texture.index < resources_.textures.size() && resources_.textures[texture.index]
                 ? resources_.textures[texture.index]->Current()
                 : nullptr;
    case GeneratorTexture::SpriteFrame:
      return resources_.sprite && texture.index < resources_.sprite->textures.size()
                 ? resources_.sprite->textures[texture.index].Get()
                 : nullptr;
    case GeneratorTexture::Target:
      return resources_.target ? resources_.target->current() : nullptr;
    case GeneratorTexture::Background:
      return renderer_.GetBackgroundTexture();
  }
  return nullptr;
}

void DeviceGeneratorTarget::SetTechnique(const char* name) {
  if (resources_.effect) resources_.effect->SetTechnique(name);
}

void DeviceGeneratorTarget::SetTexture(const char* name, GeneratorTexture texture) {
  if (resources_.effect) resources_.effect->SetTexture(name, Resolve(texture));
}

void DeviceGeneratorTarget::BeginTarget(uint32_t argb) {
  // The composite takes the clear colour back out of what the particles left.
  if (resources_.effect) {
    // The vector is in red, green, blue, alpha order while argb has alpha in the top byte:
    // 0x00FFFFFF gives (1, 1, 1, 0).
    const D3DXVECTOR4 clear(float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f,
                            float(argb & 0xFF) / 255.0f, float(argb >> 24) / 255.0f);
    resources_.effect->SetVector("TargetClear", &clear);
  }
  IDirect3DDevice9* device = Engine().device;
  // When the device or target is not ready, inTarget_ stays false, so the effect layers that
  // follow are dropped and EndTarget does nothing.
  if (inTarget_ || !device || !TargetReady()) return;
  RenderTargetPair& target = *resources_.target;
  target.Begin();
  renderer_.PushTargetView(target.width(), target.height(), 3);
  device->Clear(0, nullptr, D3DCLEAR_TARGET, argb, 1.0f, 0);
  inTarget_ = true;
}

void DeviceGeneratorTarget::EndTarget() {
  // The destructor calls this as well, so a pass already closed must not be ended, nor its view
  // popped, a second time.
  if (!inTarget_) return;
  inTarget_ = false;
  resources_.target->End();
  renderer_.PopTargetView();
}

void DeviceGeneratorTarget::DrawLayer(size_t layer, bool withEffect, uint32_t first, uint32_t count) {
  if (layer >= layers_.LayerCount() || count == 0) return;
  // Never more than the layer's storage holds.
  const uint32_t held = layers_.QuadCount(layer);
  if (first >= held) return;
  // With 10 quads held, first 8 and count 5, two are drawn. The subtraction cannot wrap because
  // first is below held here.
  if (count > held - first) count = held - first;
  if (!withEffect) {
    renderer_.DrawQuadRange(layers_.Mesh(layer), nullptr, first, count);
    return;
  }
  if (!resources_.effect || !inTarget_) return;
  renderer_.DrawQuadRange(layers_.Mesh(layer), resources_.effect.Get(), first, count);
}

void DeviceGeneratorTarget::SetStageTexture(GeneratorTexture texture) {
  if (IDirect3DDevice9* device = Engine().device) device->SetTexture(0, Resolve(texture));
}

void DeviceGeneratorTarget::DrawPictureQuad() {
  // The composite reads the off-screen target: without it there is nothing to lay over.
  if (!resources_.effect || !TargetReady()) return;
  renderer_.DrawPrimitives(renderer_.GetPictureQuad(), resources_.effect.Get());
}

}  // namespace zv
