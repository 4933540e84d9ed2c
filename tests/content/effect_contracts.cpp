/*
 * Builds one table that lists, for each effect, its techniques and the class, type and shape of
 * its parameters, and looks entries up by source name. The small builder functions turn a name and
 * its dimensions into a ParamContract, so a table entry reads much like the parameter declarations
 * it stands for. EffectContracts builds the table on its first call and hands out the same object
 * from then on. FindContract searches that object and returns a pointer into it, so callers share
 * the entries and own nothing.
 */
#include "effect_contracts.h"

namespace zv::test {

// One column makes a scalar and any other count a vector, always with one row. Float("TexW") is
// therefore Scalar 1x1 and Float("Direction", 2) is Vector 1x2. The column count is not checked: 0
// would pass through as a vector with no columns.
ParamContract Float(const std::string& name, uint32_t columns) {
  // The values follow the member order of ParamContract: name, class, type, rows, columns,
  // elements. Rows and columns are both uint32_t, so swapping them would still compile and
  // describe a different shape.
  return {name, columns == 1 ? ParamClass::Scalar : ParamClass::Vector, ParamType::Float, 1, columns, 0};
}
// Class, rows and columns describe one element, and the array length is kept apart from them.
// FloatArray("x", 8, 4) is thus a 1x4 vector with elements 8. A length of 1 is still an array and
// differs from plain Float, which leaves elements at 0.
ParamContract FloatArray(const std::string& name, uint32_t elements, uint32_t columns) {
  ParamContract p = Float(name, columns);
  p.elements = elements;
  return p;
}
// The class stays MatrixColumns whatever the size; unlike Float, a 1x1 shape does not turn into a
// scalar. Row and column counts are stored in the order given.
ParamContract Matrix(const std::string& name, uint32_t rows, uint32_t columns) {
  return {name, ParamClass::MatrixColumns, ParamType::Float, rows, columns, 0};
}
// Differs from Matrix only in the class code, MatrixRows (2) instead of MatrixColumns (3). The
// dimensions are not transposed, so a 3x4 matrix has rows 3 and columns 4 with either builder.
ParamContract RowMatrix(const std::string& name, uint32_t rows, uint32_t columns) {
  return {name, ParamClass::MatrixRows, ParamType::Float, rows, columns, 0};
}
// Follows the same scalar or vector rule as Float: Int("n") is Scalar 1x1, Int("n", 3) is Vector
// 1x3.
ParamContract Int(const std::string& name, uint32_t columns) {
  return {name, columns == 1 ? ParamClass::Scalar : ParamClass::Vector, ParamType::Int, 1, columns, 0};
}
ParamContract Bool(const std::string& name) { return {name, ParamClass::Scalar, ParamType::Bool, 1, 1, 0}; }
// A texture has no numeric shape, but it is entered as 1x1 with elements 0, so a comparison of
// dimensions has to expect those values for objects too.
ParamContract Texture(const std::string& name) { return {name, ParamClass::Object, ParamType::Texture, 1, 1, 0}; }

// The reference stays valid until static objects are destroyed at exit, and the vector is const,
// so entries never move while tests hold pointers to them.
const std::vector<EffectContract>& EffectContracts() {
  // A function-local static is built when first needed, so code that runs during static
  // initialization elsewhere can use it too. Each entry gives source, number, user, techniques and
  // parameters in that order. Sources are unique and serve as the key; number cannot, because many
  // entries have 0. Names are case-sensitive data: pattern_brush has both "scale" and "Scale",
  // with separate meanings to the lookup by name. Spellings such as "stenght" or "treshold" may
  // change only together with the effect and the code that sets them.
  static const std::vector<EffectContract> contracts = {
      {"blur", 202, "MRV_BlurSurface (particle glow)",
       {"GaussianBlurVFirst", "GaussianBlurH", "GaussianBlurV"},
       {Float("TexW"), Float("TexH"), Texture("Texture")}},
      {"move", 91, "KL_MoveFX",
       {"Main", "MainFX"},
       {Float("Direction", 2), Float("Scale", 2), Texture("Mask"), Texture("Background")}},
      {"heat_distortion", 63, "KL_FlameLight (the heat shimmer over the scene)",
       {"BumpmapDistortLow2"},
       {Float("stenght"), Float("Offset", 2), Float("bump_scale", 2), Texture("SceneTex"), Texture("Bumpmap")}},
      {"waterfall", 0, "KL_WaterfallFX",
       {"Noise", "ColorWaves"},
       {Texture("Mask"), Texture("Background"), Texture("NoiseMap"), Float("noise_shift", 2),
        Float("bump_scale", 2), Float("noise_amplitude"), Float("base_color", 3), Float("treshold"),
        Float("shift", 2), Float("transluency")}},
      {"sprite_glow", 97, "KL_GlowEffectCtrl (the discharge)",
       {"Blend_Max", "Blend_Normal", "Blend_Screen", "Common"},
       {Texture("Texture1"), Texture("Texture2"), Float("BlendColor", 4)}},
      {"text", 0, "KL_StaticTextConstructor, KL_ScrollingTextConstructor, KL_TextLinkConstructor",
       {"CommonVretexColor", "ScrollText"},
       {Texture("Texture1"), Float("ScrollShift", 2)}},
      {"older_text", 198, "KL_StaticText, KL_ScrollingTex, KL_TextLink",
       {"Main", "Shadow"},
       {RowMatrix("wvpMatrix", 4, 4), Float("Shift", 2), Float("Color", 4), Texture("Texture")}},
      {"explosion", 0, "KL_ExplosionConstructor",
       {"Main"},
       {Texture("GradientTex"), Texture("NoiseTex"), Float("noise_shift", 4), Float("noise_params", 3),
        Float("time", 2), Float("phase_3rd", 2), Float("phase_1st"), Float("color1", 3), Float("color2", 3)}},
      {"expand", 102, "KL_ExpandFX",
       {"Main", "MainFX"},
       {Float("Center", 2), Float("amplitude", 2), Float("Scale", 4), Texture("Mask"), Texture("Background")}},
      {"radial_wave", 103, "KL_RadialWaveFX",
       {"Main", "MainFX"},
       {Float("bg_scale_factor", 2), Float("center", 2), Float("frequency"), Float("amplitude"), Float("time"),
        Float("Scale", 2), Texture("Mask"), Texture("Background")}},
      {"rotation", 0, "KL_RotationFX",
       {"Main", "MainFX"},
       {Float("coord_transf", 4), Float("offset", 2), Float("mix_color", 4), Float("Scale", 2), Texture("Mask"),
        Texture("Background")}},
      {"bend", 0, "KL_BendFX",
       {"Main", "MainFX"},
       {Float("Center", 2), Float("Angle"), Float("Bend"), Float("Scale", 4), Texture("Mask"), Texture("Background")}},
      {"perspective", 0, "KL_PerspectiveFX",
       {"Main", "MainFX"},
       {Float("Center", 2), Float("Ln", 3), Float("Lt", 3), Float("t", 2), Float("n", 2), Float("amplitude"),
        Float("p_amplitude"), Float("Scale", 4), Texture("Mask"), Texture("Background")}},
      {"stretch", 0, "KL_StretchFX",
       {"Main", "MainFX"},
       {Float("Center", 2), Float("Ln", 3), Float("Lt", 3), Float("t", 2), Float("n", 2), Float("amplitude"),
        Float("Scale", 4), Texture("Mask"), Texture("Background")}},
      {"day_to_night", 0, "KL_DayToNight",
       {"Main", "MainFX"},
       {Float("mul_color", 4), Float("soft_light_color", 4), Float("Fade"), Float("Disaturate"), Float("Scale", 4),
        Texture("Mask"), Texture("Background")}},
      {"tarnvale_linear", 0, "KL_TarnvaleLinear",
       {"Main", "MainFX"},
       {Float("Direction", 2), Float("Shift"), Float("Scale", 4), Texture("Mask"), Texture("Background")}},
      {"tarnvale_radial", 0, "KL_TarnvaleRadial",
       {"Main", "MainFX"},
       {Float("Center", 2), Float("Amplitude", 2), Float("Shift"), Float("Scale", 4), Texture("Mask"),
        Texture("Background")}},
      {"tarnvale_vortical", 0, "KL_TarnvaleVortical",
       {"Main", "MainFX"},
       {Float("Center", 2), RowMatrix("r_matrix2", 4, 4), RowMatrix("r_matrix3", 4, 4), Float("ElipsDeform"),
        Float("Amplitude"), Float("Shift"), Float("Scale", 4), Texture("Mask"), Texture("Background")}},
      {"cloud", 0, "KL_CloudFX",
       {"Main", "MainFX"},
       {Float("Threshold"), Float("Density"), Float("ColorK1", 3), Float("ColorK2", 3), Float("Velocity", 2),
        Float("mask_tex_shift", 4), Float("PX_Transform"), Float("PY_TransformH"), Float("PY_TransformZ"),
        Float("tex_shift", 4), Float("Scale", 2), Texture("Mask"), Texture("Background")}},
      {"generator", 0, "KL_TexParticleGenerator and its leaves",
       {"BlendMask", "JoinMask", "CommonTex", "Blend_ScreenTex", "Blend_ColorDodgeTex", "Blend_SumTex",
        "BlendMask_Max", "Main"},
       {Texture("Texture1"), Texture("Texture2"), Texture("Texture3"), Float("TargetClear", 4)}},
      {"fire", 92, "KL_FireFX (and the flame light, \"AsEffect\")",
       {"Main", "AsEffect"},
       {RowMatrix("WorldViewProj", 4, 4), RowMatrix("ViewProj", 4, 4), Float("c11", 2), Float("c12", 2), Float("c13", 2),
        Float("bg_scale_factor", 2), Float("PictureSize", 2), Float("ColorK1", 3), Float("ColorK2", 3), Float("Brightness"), Float("Density"),
        Texture("Noise"), Texture("Pattern"), Texture("Mask"), Texture("Background")}},
      {"underwater", 88, "KL_UnderwaterFX",
       {"Main", "MainFX"},
       {Float("frequency", 2), Float("amplitude"), Float("time"), Float("Scale", 2), Texture("Mask"),
        Texture("Background")}},
      {"pattern_brush", 78, "KL_PatternBrush, KL_PatternBrushC",
       {"Main", "MainFX"},
       {Float("mix_color", 4), Float("scale", 2), Float("offset", 2), Float("coord_transf", 4), Float("Scale", 2),
        Texture("Pattern"), Texture("Mask"), Texture("Background")}},
      {"background_copy", 75, "KL_BackgroundCopy",
       {"Main", "MainFX"},
       {Float("offset", 2), Float("Scale", 2), Texture("Mask"), Texture("Background")}},
      {"waves", 77, "KL_WavesFX",
       {"Main", "MainFX"},
       {Float("direction", 2), Float("direction_n", 2), Float("frequency"), Float("amplitude"), Float("time"),
        Float("Scale", 2), Texture("Mask"), Texture("Background")}},
      {"water", 90, "KL_WaterFX",
       {"Main", "MainFX"},
       {Texture("BumpMap"), Float("BampTrans", 4), Float("P1", 3), Float("P2", 3), Float("Time"),
        Float("Direction1", 2), Float("Direction2", 2), Float("Shadows"), Float("Vhalf", 3), Float("Color", 3),
        Float("Scale", 2), Texture("Mask"), Texture("Background")}},
      {"light", 76, "KL_LightFX",
       {"Main", "MainFX"},
       {Float("multiplier"), Float("Scale", 2), Texture("Mask"), Texture("Background")}},
      {"light_blend4", 190, "KL_LightFX_II of older documents",
       {"Blend_Normal", "Blend_Screen", "Blend_ColorDodge", "Blend_Sum"},
       {Float("BlendColor", 4), Texture("Mask"), Texture("Background")}},
      {"light_blend5", 0, "KL_LightFX_II",
       {"Blend_Normal", "Blend_Screen", "Blend_ColorDodge", "Linear_Dodge", "Blend_Sum"},
       {Float("BlendColor", 4), Texture("Mask"), Texture("Background")}},
      {"static_animation", 116, "KL_StaticAnimation",
       {"Blend_Normal"},
       {Texture("Texture"), Float("Color", 4)}},
      {"plant", 0, "KL_Plant",
       {"Main"},
       {Texture("Texture"), Float("Time"), Float("Frequency"), Float("WMagnitude"), Float("BMagnitude"),
        Float("color", 4)}},
      {"particles", 0, "MRV_ParticleSystemCtrl and every engine-family particle system",
       {"BlendNormal", "BlendSum", "DrawGlowNormal", "DrawGlowScreen"},
       {RowMatrix("wvpMatrix", 4, 4), Float("GlowColor", 3), Float("GlowBrightness"), Texture("Texture0"),
        Texture("Background")}},
  };
  return contracts;
}

// Compares the whole name exactly, without folder or extension: "fire" finds the entry with number
// 92, while "fire.fx" or "Fire" gives null. Callers must check for null before using the result.
const EffectContract* FindContract(const std::string& source) {
  // The loop variable has to be a reference. With a copy, the address returned below would point
  // to a local that is gone once the function returns.
  for (const EffectContract& c : EffectContracts()) {
    if (c.source == source) return &c;
  }
  return nullptr;
}

}  // namespace zv::test
