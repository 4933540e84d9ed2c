// KL_FX_Constructor: the stored description every shader effect derives from. It owns the
// effect clock, the link to the compiled effect, the pattern scale, the covered area, the
// background mode and the key of the mask painted for it.
//
// Device objects (the compiled effect, the mask texture, the grid buffers) belong to the
// drawing layer, which builds the run-time object through the family's RuntimeFactory and
// sets the values computed here on the effect by name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/abobj_constructor.h"
#include "document/file_link.h"
#include "document/guid.h"
#include "document/media_params.h"
#include "document/runtime_factory.h"
#include "document/stored_level.h"
#include "render/core/declared_resources.h"
#include "render/core/draw_target.h"
#include "render/core/resource_keys.h"

namespace zv {

// Key of a texture kept by the resource manager under a GUID.
struct MaskKey {
  Guid guid;
  std::u16string name;
  bool flag = true;
  friend bool operator==(const MaskKey&, const MaskKey&) = default;
  GuidKey Key() const { return GuidKey{guid.Bytes(), name, flag}; }
};

// The module whose numbered effects and images the effect classes link to.
inline constexpr char16_t kCommonResourceModule[] = u"common_res.dll";

// The current value of the description's time line (1 without one).
float TimeLineValue(const MRV_RenderObjData& data);

// (R, G, B) / 255 of a COLORREF (red in the low byte).
void ColorOf(uint32_t colorref, float out[3]);

// A stored motion mode moved up by `by` as older records are converted: values at the top
// of the range wrap as 32-bit arithmetic does instead of overflowing.
inline int32_t ModeMovedUp(int32_t mode, int32_t by) {
  return static_cast<int32_t>(static_cast<uint32_t>(mode) + static_cast<uint32_t>(by));
}

// The sizes an effect is placed against: the picture as the current picture view holds it,
// and as the screen viewport publishes it for the fitted picture. Zero where there is none.
struct FxPlacement {
  float view_width = 0, view_height = 0;
  float picture_width = 0, picture_height = 0;
  friend bool operator==(const FxPlacement&, const FxPlacement&) = default;
};

// The shape functions of Wave(kind).
enum WaveKind : int32_t { kWaveTriangle = 2, kWaveSine = 3, kWaveNoise = 4 };

class KL_FX_Constructor : public StoredLevel<KL_FX_Constructor, KL_ABObj_Constructor> {
 public:
  static constexpr char16_t kTag[] = u"KL_FX_Constructor";
  static constexpr int32_t kVersion = 3;
  static constexpr auto StoredFields() {
    using C = KL_FX_Constructor;
    return Fields(Stored("speed", &C::speed), Stored("background_mode", &C::background_mode),
                  Stored("mask_guid", &C::mask_key, &MaskKey::guid), Stored("mask_name", &C::mask_key, &MaskKey::name),
                  Stored("mask_flag", &C::mask_key, &MaskKey::flag), Stored("effect", &C::effect_link),
                  Stored("scale", &C::scale).Since(2).Notified(), Stored("covered", &C::covered).Since(3),
                  Stored("reserved", &C::reserved).Since(3));
  }

  KL_FX_Constructor();
  KL_FX_Constructor(const KL_FX_Constructor& other);

  // Scene-object operations.
  // {corner 0 x, corner 0 y, corner 3 x - corner 0 x, corner 3 y - corner 0 y}: left, top,
  // width, height, in the order the base's own rectangle uses the four fields.
  void AddCoveredRect(std::vector<CoveredRect>* list) const override;
  MRV_RenderObj* CreateRuntimeObject() override;
  void NewMaskKey() override;
  bool YesNoQuery() const override { return false; }

  // Effect clock: last follows a time that runs back; a step is at most 0.2 s, times speed.
  virtual void Advance(float t);
  virtual bool UsesBackground() const { return background_mode.Get() != 0; }
  // Sets the effect's values and draws; each effect class supplies it.
  virtual void Render(DrawTarget& target) = 0;
  virtual KL_FX_Constructor* Clone() const = 0;

  // What the drawing layer asks of each class when it sets the run-time object up.
  // What the effect samples: the effect link and "Mask" (the texture kept under the mask
  // key); a class adds its images after calling this.
  virtual void DeclareResources(ResourceList& list);
  // What was loaded for the declared images, before PrepareRuntime.
  virtual void TakeResourceFacts(const ResourceFacts& facts) {}
  // The device-free part of that set-up (per-class state sized from the stored values).
  virtual void PrepareRuntime() {}
  // Cells per side of the grid over the covered area; 0: the class draws no grid.
  virtual uint32_t GridCells() const { return 0; }
  // The grid's texture coordinates at the covered area's four corners (u, v each, in the
  // corners' order); false: the picture fractions of the corners' positions.
  virtual bool GridTextureCorners(float uv[4][2]) const { return false; }

  // Places the description against the sizes of the current view. The run-time object runs
  // it when it sets the effect up and before each draw, so that a restore or another view
  // places it again; it does the work only when the sizes differ from the last ones, and
  // says so (the caller then refills what depends on them, such as the grid).
  bool PlaceOnView(const FxPlacement& placement);
  const FxPlacement& Placement() const { return placement_; }

  // The common drawing steps. RenderFull: "Scale", "Mask", "Background", then the effect
  // over the whole picture. SetCommonParams: the four-value "Scale", "Mask", "Background"
  // and the technique, no drawing. DrawCovered: "Main" on the grid without a background,
  // else "MainFX" over the whole picture.
  void RenderFull(DrawTarget& target) const;
  void SetCommonParams(DrawTarget& target) const;
  void DrawCovered(DrawTarget& target) const;

  // A shape value of the effect time (triangle, sine, noise; 0 for other kinds).
  float Wave(int32_t kind) const;
  // The oscillating motion modes: Wave(kind) x (a + b) / 2 + (a - b) / 2, which runs
  // between -b and a.
  float SwingBetween(int32_t kind, float a, float b) const { return Wave(kind) * (a + b) * 0.5f + (a - b) * 0.5f; }
  // The technique of the whole-picture and covered drawing: "MainFX" with a background.
  const char* MainTechnique() const { return background_mode.Get() != 0 ? "MainFX" : "Main"; }
  // "Scale" of RenderFull: {w / h / s, 1 / s}; of SetCommonParams: {a / s, 1 / s, s / a, s}.
  void FullScale(float width, float height, float out[2]) const;
  void CommonScale(float width, float height, float out[4]) const;
  // The scale float s, except that a stored 0 draws as the smallest stored scale (value 1):
  // the values divided by it stay finite.
  float PatternScale() const;

  float Step() const { return speed.step; }
  float Time() const { return speed.time; }
  float Last() const { return speed.last; }

  MediaSpeedParam speed;                  // its clock (step, time, last) is the effect clock
  MediaParamT<int32_t> background_mode;   // nonzero: "MainFX" over the whole picture
  KL_HLSLEffectFile effect_link;
  UINTSclaleTo<float> scale{50, 0.02f};   // "Scale"
  MediaQuad covered;                      // left-top, left-bottom, right-top, right-bottom
  MediaParamTB<int32_t> reserved;         // stored and copied only
  MaskKey mask_key;

 protected:
  // What a class derives from the sizes it is placed against (centre, lines).
  virtual void OnPlaced() {}

 private:
  FxPlacement placement_;
  bool was_placed_ = false;
};

}  // namespace zv
