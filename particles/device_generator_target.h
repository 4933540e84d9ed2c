// GeneratorDrawTarget on the device: techniques and textures set by name on the
// generator's compiled effect, layers drawn through the drawing interface's DrawQuadRange,
// the off-screen target made current and viewed through the renderer's target view, and
// the composite drawn over the renderer's picture quad.
//
// A missing effect is never called through: without one only the fixed-function layer
// draws. Without the off-screen target's texture (a lost device, or a size that could not
// be made) nothing of the effect path draws: drawing it would land on the scene itself.
#pragma once

#include <d3dx9effect.h>

#include <vector>

#include "particles/buffer_quad_layers.h"
#include "particles/core/generator_draw_target.h"
#include "render/d3d_helpers.h"
#include "render/render_target_pair.h"
#include "render/texture_set.h"

namespace zv {

class KL_ABRender;

// What a generator's run-time object holds from the resource manager.
struct GeneratorResources {
  ComPtr<ID3DXEffect> effect;
  std::vector<TextureSet*> textures;  // one per image link, layer order
  TextureSet* sprite = nullptr;       // the custom air brush's frames
  RenderTargetPair* target = nullptr;
};

class DeviceGeneratorTarget final : public GeneratorDrawTarget {
 public:
  DeviceGeneratorTarget(KL_ABRender& renderer, const GeneratorResources& resources, const BufferQuadLayers& layers)
      : renderer_(renderer), resources_(resources), layers_(layers) {}
  ~DeviceGeneratorTarget() override { EndTarget(); }

  bool HasEffect() const override { return resources_.effect != nullptr; }
  size_t TextureCount() const override;
  void SetTechnique(const char* name) override;
  void SetTexture(const char* name, GeneratorTexture texture) override;
  void BeginTarget(uint32_t argb) override;
  void EndTarget() override;
  void DrawLayer(size_t layer, bool withEffect, uint32_t first, uint32_t count) override;
  void SetStageTexture(GeneratorTexture texture) override;
  void DrawPictureQuad() override;

  // The texture a generator names; null when it has none.
  IDirect3DTexture9* Resolve(GeneratorTexture texture) const;

 private:
  bool TargetReady() const { return resources_.target && resources_.target->current(); }

  KL_ABRender& renderer_;
  const GeneratorResources& resources_;
  const BufferQuadLayers& layers_;
  bool inTarget_ = false;
};

}  // namespace zv
