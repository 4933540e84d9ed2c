#include "effect_contracts.h"

namespace zv::test {

ParamContract Float(const std::string& name, uint32_t columns) {
  return {name, columns == 1 ? ParamClass::Scalar : ParamClass::Vector, ParamType::Float, 1, columns, 0};
}
ParamContract FloatArray(const std::string& name, uint32_t elements, uint32_t columns) {
  ParamContract p = Float(name, columns);
  p.elements = elements;
  return p;
}
ParamContract Matrix(const std::string& name, uint32_t rows, uint32_t columns) {
  return {name, ParamClass::MatrixColumns, ParamType::Float, rows, columns, 0};
}
ParamContract Int(const std::string& name, uint32_t columns) {
  return {name, columns == 1 ? ParamClass::Scalar : ParamClass::Vector, ParamType::Int, 1, columns, 0};
}
ParamContract Bool(const std::string& name) { return {name, ParamClass::Scalar, ParamType::Bool, 1, 1, 0}; }
ParamContract Texture(const std::string& name) { return {name, ParamClass::Object, ParamType::Texture, 1, 1, 0}; }

const std::vector<EffectContract>& EffectContracts() {
  static const std::vector<EffectContract> contracts = {
      {"blur", 202, "MRV_BlurSurface (particle glow)",
       {"GaussianBlurVFirst", "GaussianBlurH", "GaussianBlurV"},
       {Float("TexW"), Float("TexH"), Texture("Texture")}},
      {"move", 91, "KL_MoveFX",
       {"Main", "MainFX"},
       {Float("Direction", 2), Float("Scale", 2), Texture("Mask"), Texture("Background")}},
      {"waterfall", 0, "KL_WaterfallFX",
       {"Noise", "ColorWaves"},
       {Texture("Mask"), Texture("Background"), Texture("NoiseMap"), Float("noise_shift", 2),
        Float("bump_scale", 2), Float("noise_amplitude"), Float("base_color", 3), Float("treshold"),
        Float("shift", 2), Float("transluency")}},
      {"generator", 0, "KL_TexParticleGenerator and its leaves",
       {"BlendMask", "JoinMask", "CommonTex", "Blend_ScreenTex", "Blend_ColorDodgeTex", "Blend_SumTex"},
       {Texture("Texture1"), Texture("Texture2"), Float("TargetClear", 4)}},
  };
  return contracts;
}

const EffectContract* FindContract(const std::string& source) {
  for (const EffectContract& c : EffectContracts()) {
    if (c.source == source) return &c;
  }
  return nullptr;
}

}  // namespace zv::test
