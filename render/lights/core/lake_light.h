// The lake light: the lower part of the slide's picture becomes a lake that mirrors the
// band above the horizon, rippled by a normal map turned with fixed-function bump
// environment mapping, tinted with a water colour that thickens towards the bottom and with
// a thin haze above the horizon. The normal map is an image the document keeps under the
// light's own GUID key, or one derived from the program's wave image.
//
// This half holds the stored record, the lake's layout, the wave clock with its bump matrix
// and the derivation of a normal map from a height image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "document/media_params.h"
#include "document/stored_level.h"
#include "render/core/picture_light_record.h"
#include "render/core/view_math.h"
#include "render/lights/core/light_resources.h"

namespace zv {

// The program's own wave image ("KLR" 2 of the screensaver), from which the lake derives
// a normal map.
inline constexpr int32_t kLakeWaveImage = 2;

class KL_LakeLightRecord : public StoredLevel<KL_LakeLightRecord, PictureLightRecord> {
 public:
  static constexpr char16_t kTag[] = u"FakeLake2D";
  static constexpr int32_t kVersion = 2;
  static constexpr auto StoredFields() {
    using C = KL_LakeLightRecord;
    return Fields(Stored("bump_tiling", &C::bump_tiling).Since(2).Notified(),
                  Stored("speed", &C::speed).Since(2).Notified(),
                  Stored("lake_fraction", &C::lake_fraction).Since(2).Notified(),
                  Stored("build_shade", &C::build_shade).Since(2).Notified(),
                  Stored("tint_strength", &C::tint_strength).Since(2).Notified(),
                  Stored("tint_fade", &C::tint_fade).Since(2).Notified(),
                  Stored("build_amplitude", &C::build_amplitude).Since(2),
                  Stored("haze_height", &C::haze_height).Since(2), Stored("copy_size", &C::copy_size).Since(2),
                  Stored("water_color", &C::water_color).Since(2),
                  Stored("normal_guid", &C::normal_key, &StoredGuidKey::guid),
                  Stored("normal_name", &C::normal_key, &StoredGuidKey::name),
                  Stored("normal_flag", &C::normal_key, &StoredGuidKey::flag));
  }

  KL_LakeLightRecord();
  KL_LakeLightRecord(const KL_LakeLightRecord&) = default;

  // The side of the square copy of the picture: 128 << copy size, the copy size kept
  // within 0..4 (128 to 2048 pixels) so that a stored number cannot ask for a texture no
  // device makes (or shift past the width of the number).
  uint32_t CopySide() const;

  MediaSpeedParam speed;                                 // the wave clock
  UINTSclaleTo<float> bump_tiling{100, 0.01f};           // the normal map spans 0.01 .. this
  UINTSclaleTo<float> lake_fraction{25, -0.005f, 0.5f};  // L: the part of the height that is lake
  UINTSclaleTo<float> build_shade{100, 0.01f};           // grey over the wave image at the horizon
  UINTSclaleTo<float> tint_strength{31, 0.008f};         // t: the tint's alpha at the lower edge
  UINTSclaleTo<float> tint_fade{58, 0.01f};              // u = (1 - fade) x t at the horizon
  MediaParamT<uint32_t> build_amplitude{25};             // of a derived normal map
  MediaParamT<uint32_t> haze_height{7};                  // g: pixels of haze above the horizon
  MediaParamT<int32_t> copy_size{1};
  SmartCOLORREF water_color{0x00408000};                 // red 0, green 128, blue 64
  StoredGuidKey normal_key;
};

namespace lake {

// A lake-mesh vertex: position, the normal map's coordinates, the picture copy's (28 bytes).
struct LakeVertex {
  float x, y, z;
  float u0, v0;
  float u1, v1;
};
static_assert(sizeof(LakeVertex) == 28);

// A solid quad's rectangle and its corner alphas in the order 0 (left-bottom), 1 (left-top),
// 2 (right-bottom), 3 (right-top).
struct ShadeQuad {
  FloatRect rect;
  float alpha[4] = {0, 0, 0, 0};
};

struct LakeLayout {
  LakeVertex mesh[6];  // (horizon-left, bottom-left, bottom-right), (horizon-left, bottom-right, horizon-right)
  ShadeQuad tint;
  ShadeQuad haze;
};
LakeLayout LayOut(const KL_LakeLightRecord& record, float pictureWidth, float pictureHeight);

// The bump matrix (m00, m01, m10, m11) for the wave clock's total.
struct BumpMatrix {
  float m00 = 0.04f, m01 = 0, m10 = 0, m11 = 0.04f;
};
BumpMatrix BumpMatrixAt(float total);

// A normal map derived from a height image (its red channel, 4-byte texels blue, green,
// red, alpha, `pitch` bytes a row): a grey layer is laid over it, opaque `shade` at the top
// row and clear at the bottom, so the ripples calm towards the horizon; the normals of the
// heights x amplitude become signed (du, dv) byte pairs, du the low byte. The image tiles.
std::vector<uint16_t> DeriveNormalMap(const uint8_t* texels, size_t pitch, uint32_t width, uint32_t height,
                                      float shade, float amplitude);

}  // namespace lake
}  // namespace zv
