/*
 * Moves a viewing window over a picture in eased legs, either to random places or back and forth
 * along a path of points. FrameMove advances the clock of the speed parameter, has NextLeg choose
 * a new goal once the leg is over, and blends between the leg's two ends. WindowSize stores the
 * picture size that Reset and the random legs work with, so it has to run before them.
 */
#include "render/core/camera.h"

#include <cmath>

#include "document/crt_random.h"

namespace zv {

namespace {
constexpr float kLegPi = 3.1415927f;
// Used as the exact length of every random pause.
constexpr float kMaxPauseLeg = 0.5f;

float Uniform() { return static_cast<float>(CrtRand()) / static_cast<float>(kCrtRandMax); }
}  // namespace

// Half a cosine wave, slow at both ends: for a leg from 2 to 6, time 3 gives about 0.15 and time 4
// gives 0.5.
float CameraLegFraction(float t, float legStart, float legEnd) {
  const float length = legEnd - legStart;
  // A camera point with no time would make the fraction 0/0: the leg is simply over.
  if (!(length > 0)) return 1.0f;
  const float angle = (t - legStart) * kLegPi / length;
  return static_cast<float>((1.0 - std::cos(static_cast<double>(angle))) / 2.0);
}

KLV_Camera::KLV_Camera() : image(KL_FileLink3(6, u"common_res.dll")) {
  speed.SetScale(0.02f, 0.0f);
  speed.Set(50);
}

KLV_Camera::KLV_Camera(const KLV_Camera& other) : KL_IOF_Item(other), image(other.image) {
  // CopyStored hands over the value without the scale, so the scale is set here first.
  speed.SetScale(0.02f, 0.0f);
  CopyStored(other);
  motion_ = other.motion_;
}

KLV_Camera& KLV_Camera::operator=(const KLV_Camera& other) {
  if (this != &other) {
    CopyStored(other);
    motion_ = other.motion_;
  }
  return *this;
}

void KLV_Camera::CopyStored(const KLV_Camera& other) {
  mode.Assign(other.mode.Get());
  zoom.Set(other.zoom.Get());
  zoom.Recompute();
  speed.Set(other.speed.Get());
  speed.Recompute();
  enabled.Assign(other.enabled.Get());
  image.Assign(other.image.Data());
  target_width.Assign(other.target_width.Get());
  target_height.Assign(other.target_height.Get());
  path.UndoAssign(other.path.Points(), nullptr);
}

bool KLV_Camera::Read(ReadContext& ctx, int32_t version) {
  uint32_t zoomValue = zoom.Get();
  uint32_t speedValue = speed.Get();
  if (version >= 3) {
    mode.Assign(ctx.ParamValue());
    target_width.Assign(ctx.UInt());
    target_height.Assign(ctx.UInt());
    ReadCamPathPnts(ctx, &path);
    zoomValue = ctx.UInt();
    speedValue = ctx.UInt();
    ReadFileLink(ctx, &image);
  } else {
    // Versions before 3 hold an on/off number in place of a mode, and any nonzero value means
    // random movement.
    mode.Assign(ctx.Int() != 0 ? kCameraRandom : kCameraStill);
    zoomValue = ctx.UInt();
    speedValue = ctx.UInt();
    if (version == 2) ReadFileLink(ctx, &image);
  }
  // A failed read leaves zoom and speed as they were, though fields assigned above may already be
  // new.
  if (ctx.Failed()) return false;
  // Assigned with notification, so the float factors follow.
  zoom.Set(zoomValue);
  speed.Set(speedValue);
  return true;
}

void KLV_Camera::Write(WriteContext& ctx) const {
  // The order below must match the branch for version 3 and later in Read.
  WriteLevelHeader(ctx, kTag, kVersion);
  ctx.archive->WriteParamValue(mode.Get());
  ctx.archive->WriteUInt(target_width.Get());
  ctx.archive->WriteUInt(target_height.Get());
  WriteCamPathPnts(ctx, path);
  ctx.archive->WriteUInt(zoom.Get());
  ctx.archive->WriteUInt(speed.Get());
  WriteFileLink(ctx, image);
}

CameraPose KLV_Camera::FrameMove(float t) {
  speed.Advance(t);
  const float total = speed.time;
  CameraPose pose;
  if (IsActive()) {
    // The new leg starts at the present time, not at the old end, so a long frame delays the path
    // but skips no point.
    if (total >= motion_.leg_end) NextLeg(total);
    const float u = CameraLegFraction(total, motion_.leg_start, motion_.leg_end);
    pose.centre = motion_.start + (motion_.end - motion_.start) * u;
    // In random mode the zoom acts through the window size instead, so the scale stays 1.
    pose.scale = (mode.Get() == kCameraPath && path.GetCount() >= 2)
                     ? motion_.start_scale + (motion_.end_scale - motion_.start_scale) * u
                     : 1.0f;
    pose.active = true;
  } else {
    pose.centre = motion_.end;
  }
  return pose;
}

void KLV_Camera::NextLeg(float t) {
  motion_.start = motion_.end;
  motion_.start_scale = motion_.end_scale;
  motion_.leg_start = t;
  if (mode.Get() == kCameraRandom) {
    if (CrtRand() % 2 == 0) {  // a pause: the window rests where it is
      motion_.leg_end = t + kMaxPauseLeg;
      return;
    }
    const float z = ZoomFactor();
    // Keeps the window's edges on the picture. With a factor of 1.25 room is -0.2, so on a picture
    // 800 wide the centre falls between 320 and 480, and the window of 640 just reaches either
    // edge.
    const float room = (1 - z) / z;
    motion_.end.x = (1 + room * (2 * Uniform() - 1)) * motion_.picture_width / 2;
    motion_.end.y = (1 + room * (2 * Uniform() - 1)) * motion_.picture_height / 2;
    motion_.leg_end = t + 5 + 2 * Uniform();
    return;
  }
  const int count = path.GetCount();
  // Leaving here keeps the old leg_end, so the leg has no length, its fraction is 1 and the camera
  // rests at the last goal.
  if (mode.Get() != kCameraPath || count < 2 || motion_.current_point >= count) return;
  int& current = motion_.current_point;
  if (current < 0) current = 0;
  if (motion_.forward) {
    motion_.leg_end = path.GetPoint(current)->leg_time.Get() + t;
    ++current;
  } else {
    // A point's leg time belongs to the stretch up to the next point, so going back it is read
    // after the step down.
    --current;
    motion_.leg_end = path.GetPoint(current)->leg_time.Get() + t;
  }
  // Three points are visited as 0, 1, 2, 1, 0, 1. The time just read from the last point is
  // replaced by that of the stretch going back.
  if (current > count - 1) {  // past the last point: turn back
    motion_.forward = false;
    current = count - 2;
    motion_.leg_end = path.GetPoint(current)->leg_time.Get() + motion_.leg_start;
  }
  // Tested after the turn, because with two points turning back already leads to point 0.
  if (current == 0) motion_.forward = true;
  const DX_CamPathPnt* point = path.GetPoint(current);
  motion_.end = point->position.Get();
  motion_.end_scale = static_cast<float>(point->zoom.Get()) * 0.01f;
}

void KLV_Camera::Reset() {
  // A leg without length makes the next FrameMove choose a new one at once.
  motion_.leg_start = motion_.leg_end = 0;
  motion_.start_scale = motion_.end_scale = 1.0f;
  motion_.start = motion_.end = {motion_.picture_width / 2, motion_.picture_height / 2, 0};
  motion_.current_point = 0;
  if (mode.Get() == kCameraPath && path.GetCount() > 0) {
    const DX_CamPathPnt* first = path.GetPoint(0);
    motion_.start = motion_.end = first->position.Get();
    motion_.start_scale = motion_.end_scale = static_cast<float>(first->zoom.Get()) * 0.01f;
  }
  motion_.forward = true;
}

void KLV_Camera::WindowSize(float pictureWidth, float pictureHeight, int viewMode, float* width,
                            float* height) {
  // Stored even when the camera is off, since Reset centres on this size.
  motion_.picture_width = pictureWidth;
  motion_.picture_height = pictureHeight;
  *width = pictureWidth;
  *height = pictureHeight;
  if (!IsEnabled() || viewMode == kCameraViewRenderTarget) return;
  if (mode.Get() == kCameraRandom) {
    const float z = ZoomFactor();
    *width = static_cast<float>(TruncateToInt32(pictureWidth / z));
    *height = static_cast<float>(TruncateToInt32(pictureHeight / z));
  } else if (mode.Get() == kCameraPath) {
    *width = static_cast<float>(target_width.Get());
    *height = static_cast<float>(target_height.Get());
  }
}

void KLV_Camera::SetViewSize(uint32_t width, uint32_t height) {
  // The window takes 80 percent of the view: 1920 x 1080 gives 1536 x 864.
  target_width.Set(static_cast<uint32_t>(TruncateToInt32(0.8f * static_cast<float>(width))));
  target_height.Set(static_cast<uint32_t>(TruncateToInt32(0.8f * static_cast<float>(height))));
}

}  // namespace zv
