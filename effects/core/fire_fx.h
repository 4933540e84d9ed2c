// The fire: flames over the covered area, drawn on an 8 x 8 grid whose texture coordinates
// run over the flame pattern (u from 0 to 1 / stretch), with a noise image scrolled at three
// rates, two colours, and a brightness and density that follow the object's time line. The
// flame light embeds one and draws it on a quad of its own with the technique "AsEffect".
#pragma once

#include "effects/core/fx_constructor.h"

namespace zv {

inline constexpr int32_t kFireEffectNumber = 92;
inline constexpr int32_t kFirePatternImageNumber = 93;
inline constexpr int32_t kFireNoiseImageNumber = 8;

// "ColorK1" (the second colour) and "ColorK2" (first minus second), each / 255.
struct FireColours {
  float k1[3];
  float k2[3];
};

// "Brightness" and "Density" for a time-line value.
struct FireStrength {
  float brightness;
  float density;
};

class KL_FireFX : public StoredLevel<KL_FireFX, KL_FX_Constructor> {
 public:
  static constexpr char16_t kTag[] = u"KL_FireFX";
  static constexpr int32_t kVersion = 3;
  // Version 1 has no fields of its own; version 2 kept the covered area and the effect
  // level's reserved integer here; version 3 moved both into the effect level.
  static constexpr auto StoredFields() {
    using C = KL_FireFX;
    return Fields(Stored("old_covered", &C::covered).Only(2, 2), Stored("first_color", &C::first_color).Since(2),
                  Stored("second_color", &C::second_color).Since(2), Stored("spare", &C::spare).Since(2),
                  Stored("pattern_image", &C::pattern_image).Since(2),
                  Stored("noise_image", &C::noise_image).Since(2),
                  Stored("old_reserved", &C::reserved).Only(2, 2),
                  Stored("density", &C::density).Since(2).Notified(),
                  Stored("brightness", &C::brightness).Since(2).Notified(),
                  Stored("pattern_stretch", &C::pattern_stretch).Since(2).Notified());
  }

  KL_FireFX();
  KL_FireFX(const KL_FireFX&) = default;

  // The effect, "Mask", "Pattern" and "Noise".
  void DeclareResources(ResourceList& list) override;
  // Without its pattern or its noise the fire draws nothing.
  void TakeResourceFacts(const ResourceFacts& facts) override;
  uint32_t GridCells() const override { return 8; }
  bool GridTextureCorners(float uv[4][2]) const override {
    GridTexCoords(uv);
    return true;
  }
  // The noise, the colours, the output scale, the picture's size (where the effect finds
  // the mask), "Mask", "Background", the strength from the time line, then "Main" on the
  // grid.
  void Render(DrawTarget& target) override;
  // What the flame light also sets before it draws the fire on a quad of its own (world:
  // the transform of that geometry): "WorldViewProj", "ViewProj", "Noise", "Pattern" and
  // the three scroll offsets.
  void SetNoiseParams(DrawTarget& target, const Matrix& world) const;

  FireColours Colours() const;
  FireStrength Strength(float timeLineValue) const;
  // The texture coordinates of the covered area's corners (left-top, left-bottom, right-top,
  // right-bottom): the pattern's u runs from 0 to 1 / stretch, v from 0 at the top to 1.
  void GridTexCoords(float out[4][2]) const;
  // "c11", "c12", "c13": the noise scrolled at three rates along v.
  void ScrollOffsets(float c11[2], float c12[2], float c13[2]) const;

  SmartCOLORREF first_color;                      // with the second gives "ColorK2"
  SmartCOLORREF second_color;                     // "ColorK1"
  MediaParamT<int32_t> spare;                     // stored and copied only
  KL_ImageFileLink pattern_image;                 // "Pattern"
  KL_ImageFileLink noise_image;                   // "Noise"
  UINTSclaleTo<float> density{100, 0.01f, -1.0f};  // shifts "Density"
  UINTSclaleTo<float> brightness{15, 0.02f};       // scales "Brightness"
  UINTSclaleTo<float> pattern_stretch{100, 0.01f}; // the grid's u extent is 1 / this

 private:
  size_t pattern_index_ = 0, noise_index_ = 0;  // the declared images
  bool images_loaded_ = true;                    // until what was loaded says otherwise
};

}  // namespace zv
