// KLV_Camera: the window that moves over a slide's picture. It stands still, wanders
// between random points of the picture with a zoom, or travels back and forth along a path
// of camera points; every leg is eased with a cosine. This half is plain data and clock:
// the picture renderer hands its pose to the picture view and its window size to the
// picture view's layout.
#pragma once

#include <cstdint>

#include "document/archive.h"
#include "document/file_link.h"
#include "document/io_item.h"
#include "document/media_param.h"
#include "document/media_params.h"
#include "document/smart_path.h"
#include "document/values.h"

namespace zv {

enum CameraMode : int32_t { kCameraStill = 0, kCameraRandom = 1, kCameraPath = 2 };
// The picture view mode of a render target (the camera leaves such views unzoomed).
inline constexpr int kCameraViewRenderTarget = 3;

// Where the camera looks this frame: the window's centre in picture pixels and its scale.
struct CameraPose {
  Vec3 centre{};
  float scale = 1.0f;
  bool active = false;
};

class KLV_Camera : public KL_IOF_Item {
 public:
  static constexpr char16_t kTag[] = u"KLV_Camera";
  static constexpr int32_t kVersion = 3;

  KLV_Camera();
  // Copies the stored parameters (the motion starts afresh).
  KLV_Camera(const KLV_Camera& other);
  KLV_Camera& operator=(const KLV_Camera& other);

  // Body at a stored version (the caller has read the tag and version).
  bool Read(ReadContext& ctx, int32_t version);
  void Write(WriteContext& ctx) const override;

  // Advances the clock and the motion to slide time `t` (seconds).
  CameraPose FrameMove(float t);
  // Clears the motion; the next frame of an active camera starts a new leg at once.
  void Reset();
  // The size of the picture window handed to the picture view for a view mode: the zoomed
  // window (random mode) or the target size (path mode) while the camera is enabled and
  // the view is not a render target; else the picture itself. Remembers the picture size.
  void WindowSize(float pictureWidth, float pictureHeight, int viewMode, float* width, float* height);
  // Target size = 80 % of the picture (path mode's default window).
  void SetViewSize(uint32_t width, uint32_t height);

  bool IsEnabled() const { return enabled.Get() == 1; }
  bool IsActive() const { return mode.Get() != kCameraStill && IsEnabled(); }
  // The stored zoom as a factor; a zoom of 0 % would make the window infinitely large, so
  // it counts as 100 %: the whole picture, centred.
  float ZoomFactor() const { return zoom.Result() > 0 ? zoom.Result() : 1.0f; }
  float SpeedFactor() const { return speed.Factor(); }

  MediaParamT<int32_t> mode{kCameraStill};
  UINTSclaleTo<float> zoom{120, 0.01f, 0.0f};
  MediaSpeedParam speed;
  MediaParamTB<int32_t> enabled{0};  // not stored
  KL_ImageFileLink image;            // kept with the record, never drawn
  MediaParamT<uint32_t> target_width{0};
  MediaParamT<uint32_t> target_height{0};
  CameraPath path;

  // Motion state (not stored).
  struct Motion {
    Vec3 start{}, end{};
    float start_scale = 1.0f, end_scale = 1.0f;
    float leg_start = 0, leg_end = 0;
    float picture_width = 0, picture_height = 0;
    int current_point = 0;
    bool forward = true;
  };
  const Motion& motion() const { return motion_; }
  float AccumulatedTime() const { return speed.time; }

 private:
  void NextLeg(float t);
  void CopyStored(const KLV_Camera& other);

  Motion motion_;
};

// Easing fraction of a leg at time t: 0 at its start, 1 at its end, cosine in between. A
// leg of no length is over at once.
float CameraLegFraction(float t, float legStart, float legEnd);

}  // namespace zv
