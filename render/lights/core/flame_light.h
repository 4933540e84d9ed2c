// The flame light: a fire burning over the lower part of the slide's picture, and the
// whole scene seen through hot air. The light owns a fire effect that it draws itself on a
// quad of its own (technique "AsEffect"), and a distortion pass: the scene is drawn
// off-screen and shown through a bump map scrolled by the distortion clock (effect 63,
// technique "BumpmapDistortLow2").
//
// This half holds the stored record (with the fire nested in it), the two quads' layout
// over the picture and the values the distortion pass hands its effect.
#pragma once

#include <cstdint>

#include "document/file_link.h"
#include "document/media_params.h"
#include "document/stored_level.h"
#include "effects/core/fire_fx.h"
#include "render/core/picture_light_record.h"
#include "render/lights/core/light_resources.h"

namespace zv {

inline constexpr int32_t kFlamePatternImage = 7;
inline constexpr int32_t kFlameNoiseImage = 8;
inline constexpr int32_t kFlameBumpImage = 62;
inline constexpr int32_t kFlameDistortionEffect = 63;

class KL_FlameLightRecord : public StoredLevel<KL_FlameLightRecord, PictureLightRecord> {
 public:
  static constexpr char16_t kTag[] = u"KL_FlameLight";
  static constexpr int32_t kVersion = 2;
  // Version 1 kept only the fire's speed (and two links no longer used); version 2 keeps
  // the whole fire as a record of its own.
  static constexpr auto StoredFields() {
    using C = KL_FlameLightRecord;
    return Fields(Stored("fire_shown", &C::fire_shown), Stored("distortion_on", &C::distortion_on),
                  Stored("fire_sink", &C::fire_sink), CustomRead("old_fire_speed", &C::ReadOldFireSpeed).Only(1, 1),
                  Stored("bump_image", &C::bump_image), Stored("distortion_effect", &C::distortion_effect),
                  Stored("distortion_speed", &C::distortion_speed), Stored("strength", &C::strength).Notified(),
                  Stored("bump_scale", &C::bump_scale).Notified(),
                  CustomRead("old_links", &C::ReadOldLinks).Only(1, 1),
                  Custom("fire", &C::ReadFire, &C::WriteFire).Since(2));
  }

  KL_FlameLightRecord();
  KL_FlameLightRecord(const KL_FlameLightRecord&) = default;

  // A fire with the light's own images: its pattern is image 7, its noise image 8.
  static KL_FireFX DefaultFire();

  MediaParamT<int32_t> fire_shown{1};
  MediaParamT<int32_t> distortion_on{1};  // 1: the scene is shown through the distortion
  MediaParamT<uint32_t> fire_sink{0};     // lowers the fire by x 0.005 of the picture height
  KL_FireFX fire;
  KL_ImageFileLink bump_image;
  KL_HLSLEffectFile distortion_effect;
  MediaSpeedParam distortion_speed;       // the distortion clock's rate
  UINTSclaleTo<float> strength{25, 0.002f};
  UINTSclaleTo<float> bump_scale{88, -0.009f, 1.0f};  // the bump map's tiling

 private:
  void ReadOldFireSpeed(ReadContext& ctx, int32_t version);
  void ReadOldLinks(ReadContext& ctx, int32_t version);
  // A fire read on its own (tag, version, its levels) replaces the member's values.
  void ReadFire(ReadContext& ctx, int32_t version);
  void WriteFire(WriteContext& ctx) const { fire.WriteLevel(ctx); }
};

namespace flame {

// A quad corner in the light's vertex layout: position, then one texture pair (20 bytes).
struct QuadCorner {
  float x, y, z;
  float u, v;
};

// What the quads hold when they are made, before the picture's size is known (a design
// picture of 800 x 600).
extern const QuadCorner kFireQuadStart[4];
extern const QuadCorner kDistortionQuadStart[4];

struct FlameLayout {
  QuadCorner fire[4];        // the full width, 0.65 of the height, its lower edge sunk
  QuadCorner distortion[4];  // the whole picture
  float aspect = 1.0f;       // picture height / width
};
// The quads over a picture of w x h. A picture without width gives aspect 1 (an empty or
// missing picture must not make the bump tiling infinite).
FlameLayout LayOut(uint32_t fireSink, float width, float height);

// The distortion effect's values: "stenght", "Offset", "bump_scale".
struct DistortionValues {
  float strength = 0;
  float offset[2] = {0, 0};
  float bumpScale[2] = {0, 0};
};
DistortionValues Distortion(const KL_FlameLightRecord& record, float aspect);

}  // namespace flame
}  // namespace zv
