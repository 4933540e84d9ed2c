// KL_ViewObjCtrl: the level of every scene-object description that lives inside a
// rectangle of the view (sprites, effect-drawn sprites, text, 3D mesh objects). The
// rectangle is kept as four fractions of the view size, which survive a change of
// resolution, and as a pixel rectangle for editing; edits of the pixel rectangle flow back
// into the fractions through one callback per edge. The level also carries the object's
// speed and the view clock its run-time object advances once per frame, and gives random
// points inside the rectangle.
#pragma once

#include <cstdint>

#include "document/abobj_constructor.h"
#include "document/control_holder.h"
#include "document/media_params.h"
#include "document/stored_level.h"
#include "document/values.h"
#include "render/core/screen_quad.h"

namespace zv {

// A uniform draw in 0..1 from the process-wide C runtime generator (rand() / 32767).
float RandomUnit();

class KL_ViewObjCtrl : public StoredLevel<KL_ViewObjCtrl, KL_ABObj_Constructor> {
 public:
  static constexpr char16_t kTag[] = u"KL_ViewObjCtrl";
  static constexpr int32_t kVersion = 2;
  // Sprite levels older than version 3 carry the speed in their own level instead.
  static constexpr auto StoredFields() {
    using C = KL_ViewObjCtrl;
    return Fields(Stored("pixel_rect", &C::pixel_rect), Stored("left_fraction", &C::left_fraction),
                  Stored("right_fraction", &C::right_fraction), Stored("top_fraction", &C::top_fraction),
                  Stored("bottom_fraction", &C::bottom_fraction), Stored("view_flag", &C::view_flag),
                  Stored("view_speed", &C::speed).Since(2));
  }

  // The whole view; the pixel rectangle follows from the fractions at the current size.
  KL_ViewObjCtrl();
  // Fractions, flag and speed copied, the clock restarted, and the pixel rectangle made
  // afresh at the current view size.
  KL_ViewObjCtrl(const KL_ViewObjCtrl& other);
  KL_ViewObjCtrl& operator=(const KL_ViewObjCtrl&) = delete;

  // Restarts the view clock.
  void Reset() override;
  // The rectangle in pixels, corners (left, bottom), (left, top), (right, bottom), (right, top).
  virtual ScreenQuad GetViewRect() const;
  virtual bool HitTest(float x, float y) const { return false; }

  // One frame at slide time t: the step is |t - last| (a time that runs back still moves
  // the clock forward), at most 0.2 s, scaled by speed x 0.02.
  void AdvanceTime(float t);
  // A point uniformly inside the rectangle (x drawn first), z 0.
  Vec3 RandomPoint() const;
  // The same inside the rectangle shrunk by a sprite's half extents.
  Vec3 RandomPointInside(float halfWidth, float halfHeight) const;
  // The edge parameters from the fractions at the current view size (each changed edge
  // notifies its controls, so its callback stores the fraction back).
  void UpdatePixelRect();

  // The edges in pixels (fraction x view size).
  float GetLeftPixels() const;
  float GetRightPixels() const;
  float GetTopPixels() const;
  float GetBottomPixels() const;

  float SpeedFactor() const { return static_cast<float>(speed.Get()) * 0.02f; }
  // The time line's value (1 without a time line) and state (shown without one).
  float TimeLineValue() const;
  int32_t TimeLineState() const;

  MediaRectangle pixel_rect;
  MediaParamT<uint32_t> speed{50};  // percent of double speed: 50 is real time
  bool view_flag = false;           // stored and copied; the player does not act on it
  float left_fraction = 0;
  float right_fraction = 1;
  float top_fraction = 0;
  float bottom_fraction = 1;
  float time_step = 0;   // last scaled step
  float total_time = 0;  // sum of the scaled steps
  float raw_step = 0;    // last unscaled step, at most 0.1 s
  float last_time = 0;

 private:
  void SetLeftFraction(int32_t left);
  void SetRightFraction(int32_t right);
  void SetTopFraction(int32_t top);
  void SetBottomFraction(int32_t bottom);
  void AttachCallbacks();

  // Destroyed before the rectangle they watch.
  ControlHolder<KL_ViewObjCtrl> callbacks_{this};
};

}  // namespace zv
