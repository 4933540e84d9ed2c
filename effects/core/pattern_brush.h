// The pattern brush: a tiled, possibly animated pattern image laid over the picture,
// scaled, turned, mirrored and shifted. KL_PatternBrushC is the same brush stored under a
// tag of its own; its clone is a plain KL_PatternBrush.
#pragma once

#include "effects/core/fx_constructor.h"

namespace zv {

inline constexpr int32_t kPatternBrushEffectNumber = 78;

class KL_PatternBrush : public StoredLevel<KL_PatternBrush, KL_FX_Constructor> {
 public:
  static constexpr char16_t kTag[] = u"KL_PatternBrush";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() {
    using C = KL_PatternBrush;
    return Fields(Stored("pattern_image", &C::pattern_image), Stored("mirror_vertical", &C::mirror_vertical),
                  Stored("mirror_horizontal", &C::mirror_horizontal), Stored("rotation", &C::rotation),
                  Stored("pattern_scale", &C::pattern_scale).Notified(),
                  Stored("offset_x", &C::offset_x).Notified(), Stored("offset_y", &C::offset_y).Notified());
  }

  KL_PatternBrush();
  KL_PatternBrush(const KL_PatternBrush&) = default;

  // Frames of a pattern named in a module (".dll") come from the module's frame list.
  bool PatternFromModule() const { return pattern_image.GetExtension() == u".dll"; }
  // The effect, "Mask" and the pattern's frames ("Pattern"; every frame of the set).
  void DeclareResources(ResourceList& list) override;
  // The pattern's frames as loaded: their delays and the image's size.
  void TakeResourceFacts(const ResourceFacts& facts) override { SetFrames(facts.Image(pattern_index_)); }
  // A new set of frames starts at its first frame.
  void SetFrames(ImageFacts frames);
  const ImageFacts& Frames() const { return frames_; }
  uint32_t FrameIndex() const { return frame_index_; }
  float FrameStart() const { return frame_start_; }

  // The clock, then the next frame once the current one's delay has passed.
  void Advance(float t) override;
  // "mix_color"; without a pattern nothing more; else "Pattern", "scale", "offset",
  // "coord_transf" and the whole picture.
  void Render(DrawTarget& target) override;

  // "mix_color": white, its alpha the time line's value when the time mode is 1.
  void MixColour(float out[4]) const;
  // "coord_transf": (M11, M12, M21, M22) of scaling (sx, sy) × rotation, for a picture of
  // width × height.
  void CoordTransform(float width, float height, float out[4]) const;

  KL_ImageFileLink pattern_image;             // "Pattern"
  MediaParamT<int32_t> mirror_vertical;       // nonzero flips v
  MediaParamT<int32_t> mirror_horizontal;     // nonzero flips u
  MediaParamT<uint32_t> rotation;             // degrees
  UINTSclaleTo<float> pattern_scale{100, 0.01f};  // a tile's size relative to its pixels
  UINTSclaleTo<float> offset_x{0, -0.01f};    // "offset"
  UINTSclaleTo<float> offset_y{0, 0.01f};

 private:
  ImageFacts frames_;
  size_t pattern_index_ = 0;  // the declared image
  uint32_t frame_index_ = 0;
  float frame_start_ = 0;
};

// Its level holds nothing: a complete "KL_PatternBrush" level follows.
class KL_PatternBrushC : public StoredLevel<KL_PatternBrushC, KL_PatternBrush> {
 public:
  static constexpr char16_t kTag[] = u"KL_PatternBrushC";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() { return Fields(); }

  KL_PatternBrushC() = default;
  KL_PatternBrushC(const KL_PatternBrushC&) = default;

  // The run-time clone draws as the plain pattern brush it is.
  KL_FX_Constructor* Clone() const override { return new KL_PatternBrush(*this); }
};

}  // namespace zv
