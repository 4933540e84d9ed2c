// The background copy: the scene drawn again, shifted by a number of picture pixels; a
// flag per axis adds one whole texture width or height to the shift.
#pragma once

#include "effects/core/fx_constructor.h"

namespace zv {

inline constexpr int32_t kBackgroundCopyEffectNumber = 75;

class KL_BackgroundCopy : public StoredLevel<KL_BackgroundCopy, KL_FX_Constructor> {
 public:
  static constexpr char16_t kTag[] = u"KL_BackgroundCopy";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() {
    using C = KL_BackgroundCopy;
    return Fields(Stored("area", &C::area), Stored("add_one_y", &C::add_one_y), Stored("add_one_x", &C::add_one_x));
  }

  KL_BackgroundCopy();
  KL_BackgroundCopy(const KL_BackgroundCopy&) = default;

  // "offset", then the whole picture.
  void Render(DrawTarget& target) override;
  // "offset": (dx / W + x flag, dy / H + y flag), the shift (dx, dy) in picture pixels.
  void Offset(float width, float height, float out[2]) const;

  MediaRectangle area;              // its two further values are the shift (dx, dy)
  MediaParamT<int32_t> add_one_y;   // nonzero adds 1 to the second component of "offset"
  MediaParamT<int32_t> add_one_x;   // nonzero adds 1 to the first
};

}  // namespace zv
