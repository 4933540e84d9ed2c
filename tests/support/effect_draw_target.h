// A DrawTarget over a real compiled effect for tests that run an object's drawing on a
// device without the picture renderer: parameters and techniques go to the effect, the
// background and declared images are textures the test hands in, and the geometry draws
// are the test's own (override DrawPictureQuad, DrawGrid, ...).
#pragma once

#include <d3d9.h>
#include <d3dx9.h>

#include <cstring>
#include <map>
#include <string>

#include "render/core/draw_target.h"

namespace zv::test {

class EffectDrawTarget : public DrawTarget {
 public:
  EffectDrawTarget(ID3DXEffect* effect, float pictureWidth, float pictureHeight)
      : effect_(effect), width_(pictureWidth), height_(pictureHeight) {}

  // The textures the object binds.
  void SetBackground(IDirect3DBaseTexture9* texture) { background_ = texture; }
  void SetImage(const std::string& parameter, IDirect3DBaseTexture9* texture) { images_[parameter] = texture; }

  float PictureWidth() const override { return width_; }
  float PictureHeight() const override { return height_; }
  void GetOutputScale(float out[2]) const override { out[0] = out[1] = 1.0f; }
  bool HasEffect() const override { return effect_ != nullptr; }
  void SetTechnique(const char* name) override { effect_->SetTechnique(name); }
  void SetFloat(const char* name, float value) override { effect_->SetFloat(name, value); }
  void SetFloatArray(const char* name, const float* values, int count) override {
    effect_->SetFloatArray(name, values, static_cast<UINT>(count));
  }
  void SetVector(const char* name, const Vec4& v) override {
    const D3DXVECTOR4 d(v.x, v.y, v.z, v.w);
    effect_->SetVector(name, &d);
  }
  void SetInt(const char* name, int32_t value) override { effect_->SetInt(name, value); }
  void SetBool(const char* name, bool value) override { effect_->SetBool(name, value ? TRUE : FALSE); }
  void SetMatrix(const char* name, const zv::Matrix& m) override {
    D3DXMATRIX d;
    std::memcpy(d.m, m.m, sizeof m.m);
    effect_->SetMatrix(name, &d);
  }
  void SetWorldViewProj(const char* name, const zv::Matrix& world) override { SetMatrix(name, world); }
  void SetViewProj(const char* name) override { SetMatrix(name, zv::Matrix::Identity()); }
  void SetTexture(const char* name, TextureRef t) override {
    effect_->SetTexture(name, t.kind == TextureRef::kBackground ? background_ : nullptr);
  }
  void BindImage(const char* name) override {
    const auto it = images_.find(name);
    effect_->SetTexture(name, it == images_.end() ? nullptr : it->second);
  }
  size_t TextureCount() const override { return images_.size(); }
  void SetStageTexture(TextureRef) override {}
  void DrawPictureQuad() override {}
  void DrawGrid() override {}
  void DrawLayer(size_t, bool, uint32_t, uint32_t) override {}
  void BeginTarget(uint32_t) override {}
  void EndTarget() override {}
  void FlipTarget(uint32_t) override {}

  ID3DXEffect* effect() const { return effect_; }

 private:
  ID3DXEffect* effect_;
  float width_, height_;
  IDirect3DBaseTexture9* background_ = nullptr;
  std::map<std::string, IDirect3DBaseTexture9*, std::less<>> images_;
};

}  // namespace zv::test
