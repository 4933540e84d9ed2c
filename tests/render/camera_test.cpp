// The camera's clock, legs and easing, and its stored versions.
#include "render/core/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "document/crt_random.h"
#include "document/document_writer.h"
#include "document/resource_buffer.h"

namespace zv {
namespace {
constexpr int kViewFit = 1, kViewFill = 2, kViewRenderTarget = kCameraViewRenderTarget;

// Builds an enabled camera in path mode whose points all get the same zoom, 100 meaning a scale of
// 1. The picture size is given through WindowSize before Reset, so the camera starts with both its
// path and its size known.
KLV_Camera PathCamera(std::initializer_list<std::pair<Vec3, float>> points, uint32_t zoom = 100) {
  KLV_Camera camera;
  camera.mode.Assign(kCameraPath);
  for (const auto& [position, seconds] : points) {
    DX_CamPathPnt* p = camera.path.AddPoint(position, nullptr);
    p->leg_time.Assign(seconds);
    p->zoom.Assign(zoom);
  }
  camera.enabled.Assign(1);
  float w, h;
  camera.WindowSize(800, 600, kViewFit, &w, &h);
  camera.Reset();
  return camera;
}

// The fraction is (1 - cos(pi * u)) / 2, where u is the share of the leg that has passed. A
// quarter of the way gives (1 - 0.70711) / 2 = 0.14645, so a leg starts and ends slowly and passes
// its middle at 0.5.
TEST(CameraEasing, CosineFromStartToEnd) {
  struct Case { float t, start, end, expected; } cases[] = {
      {0, 0, 4, 0.0f}, {1, 0, 4, 0.14644661f}, {2, 0, 4, 0.5f}, {3, 0, 4, 0.85355339f}, {4, 0, 4, 1.0f},
      {12, 10, 14, 0.5f},
      {5, 5, 5, 1.0f},  // a leg of no length is over at once, never 0/0
  };
  for (const Case& c : cases) {
    const float u = CameraLegFraction(c.t, c.start, c.end);
    EXPECT_FALSE(std::isnan(u));
    EXPECT_NEAR(u, c.expected, 1e-6) << c.t << " in " << c.start << ".." << c.end;
  }
}

// Each frame adds the time since the previous one, held between 0 and 0.2 s and multiplied by
// speed / 50. The previous time follows the frame even when the step is cut: after 5.0, a frame at
// 5.1 adds 0.1, and after falling back from 1.0 to 0.5, a frame at 0.6 adds 0.1 again.
TEST(CameraClock, StepsAreCappedAndScaledBySpeed) {
  struct Case { uint32_t speed; float frames[3]; float total; } cases[] = {
      {50, {0.1f, 0.2f, 0.3f}, 0.3f},
      {50, {0.1f, 5.0f, 5.1f}, 0.1f + 0.2f + 0.1f},  // a stalled frame counts 0.2 s
      {100, {0.1f, 0.2f, 0.3f}, 0.6f},               // twice the default speed
      {0, {0.1f, 0.2f, 0.3f}, 0.0f},
      {50, {1.0f, 0.5f, 0.6f}, 0.2f + 0.1f},         // time running back adds nothing
  };
  for (const Case& c : cases) {
    KLV_Camera camera;
    camera.speed.Set(c.speed);
    for (float t : c.frames) camera.FrameMove(t);
    EXPECT_NEAR(camera.AccumulatedTime(), c.total, 1e-5) << "speed " << c.speed;
  }
}

TEST(CameraStill, NeverActive) {
  KLV_Camera camera;
  camera.enabled.Assign(1);
  const CameraPose pose = camera.FrameMove(0.1f);
  // Being enabled is not enough; a camera whose mode was never set reports an inactive pose at
  // scale 1.
  EXPECT_FALSE(pose.active);
  EXPECT_EQ(pose.scale, 1.0f);
}

struct LegSeen {
  Vec3 from, to;
  float length;
};

// Runs the camera in 0.2 s frames (speed 50: factor 1) and records each leg it starts.
std::vector<LegSeen> RecordLegs(KLV_Camera& camera, size_t count) {
  std::vector<LegSeen> legs;
  // The clock never goes below 0, so -1 makes the first leg, which starts at 0, count as new.
  float t = 0, lastStart = -1;
  // The frame limit ends the loop if the camera stops starting legs. The caller then sees too few
  // of them instead of a test that hangs.
  for (int frame = 0; frame < 10000 && legs.size() < count; ++frame) {
    camera.FrameMove(t);
    t += 0.2f;
    const auto& m = camera.motion();
    // A new leg is recognised by its start time alone, so two legs starting at the same clock time
    // would be recorded as one.
    if (m.leg_start != lastStart) {
      lastStart = m.leg_start;
      legs.push_back({m.start, m.end, m.leg_end - m.leg_start});
    }
  }
  return legs;
}

// The camera runs to the last point and back again. Forward, p1 to p2 lasts p1's 2 s; backward, p2
// to p1 also lasts p1's 2 s. A stretch therefore takes equally long both ways, and the last
// point's own time, 4 s or 7 s here, is never used.
TEST(CameraPath, ForwardLegsLastTheirStartPointsTimeBackwardLegsTheirEnds) {
  const Vec3 p0{100, 100, 0}, p1{300, 100, 0}, p2{300, 400, 0};
  struct Case {
    std::vector<std::pair<Vec3, float>> points;
    std::vector<LegSeen> legs;
  } cases[] = {
      {{{p0, 1.0f}, {p1, 2.0f}, {p2, 4.0f}},
       {{p0, p1, 1.0f}, {p1, p2, 2.0f}, {p2, p1, 2.0f}, {p1, p0, 1.0f}, {p0, p1, 1.0f}, {p1, p2, 2.0f}}},
      {{{p0, 3.0f}, {p1, 7.0f}}, {{p0, p1, 3.0f}, {p1, p0, 3.0f}, {p0, p1, 3.0f}, {p1, p0, 3.0f}}},
  };
  for (const Case& c : cases) {
    KLV_Camera camera;
    camera.mode.Assign(kCameraPath);
    for (const auto& [position, seconds] : c.points)
      camera.path.AddPoint(position, nullptr)->leg_time.Assign(seconds);
    camera.enabled.Assign(1);
    camera.Reset();
    const std::vector<LegSeen> legs = RecordLegs(camera, c.legs.size());
    // Fatal, so the comparison below never indexes past the legs that were expected.
    ASSERT_EQ(legs.size(), c.legs.size());
    for (size_t i = 0; i < legs.size(); ++i) {
      EXPECT_EQ(legs[i].from, c.legs[i].from) << "leg " << i;
      EXPECT_EQ(legs[i].to, c.legs[i].to) << "leg " << i;
      EXPECT_NEAR(legs[i].length, c.legs[i].length, 1e-4) << "leg " << i;
    }
  }
}

// Legs of no length end at the moment they start. The camera must still return from every frame,
// and neither position nor scale may come from a division of 0 by 0.
TEST(CameraPath, ZeroTimePointsDoNotStallOrGiveNaN) {
  KLV_Camera camera;
  camera.mode.Assign(kCameraPath);
  camera.path.AddPoint({0, 0, 0}, nullptr)->leg_time.Assign(0.0f);
  camera.path.AddPoint({50, 0, 0}, nullptr)->leg_time.Assign(0.0f);
  camera.enabled.Assign(1);
  camera.Reset();
  float t = 0;
  for (int i = 0; i < 20; ++i) {
    const CameraPose pose = camera.FrameMove(t += 0.2f);
    EXPECT_FALSE(std::isnan(pose.centre.x));
    EXPECT_FALSE(std::isnan(pose.scale));
  }
}

TEST(CameraPath, EasesBetweenPointsAndZooms) {
  KLV_Camera camera = PathCamera({{{0, 0, 0}, 2.0f}, {{200, 100, 0}, 2.0f}}, 100);
  camera.path.GetPoint(1)->zoom.Assign(200);
  camera.speed.Set(50);
  // The leg begins at the clock's time on its first frame, so this frame pins it to 0.
  camera.FrameMove(0);  // starts leg p0 -> p1 over [0, 2]
  CameraPose pose;
  // Five steps are needed because one jump to 1.0 would be cut to 0.2. Halfway through the 2 s leg
  // the fraction is 0.5, which gives the centre (100, 50) and a scale between 1 and 2 of 1.5.
  for (int i = 1; i <= 5; ++i) pose = camera.FrameMove(0.2f * static_cast<float>(i));  // T = 1.0
  EXPECT_TRUE(pose.active);
  EXPECT_NEAR(pose.centre.x, 100, 1e-3);
  EXPECT_NEAR(pose.centre.y, 50, 1e-3);
  EXPECT_NEAR(pose.scale, 1.5f, 1e-5);
}

// At zoom 100 the window is as large as the picture, so (320, 240) is the only centre that keeps
// it inside. 400 frames of 0.2 s cover 80 seconds, enough for many random legs.
TEST(CameraRandom, ZoomOneAlwaysAimsAtTheCentre) {
  KLV_Camera camera;
  camera.mode.Assign(kCameraRandom);
  camera.zoom.Set(100);
  camera.enabled.Assign(1);
  float w, h;
  camera.WindowSize(640, 480, kViewFit, &w, &h);
  EXPECT_EQ(w, 640);
  camera.Reset();
  CrtSrand(7);
  float t = 0;
  for (int i = 0; i < 400; ++i) {
    const CameraPose pose = camera.FrameMove(t += 0.2f);
    EXPECT_NEAR(pose.centre.x, 320, 1e-3);
    EXPECT_NEAR(pose.centre.y, 240, 1e-3);
    EXPECT_EQ(pose.scale, 1.0f);
  }
}

TEST(CameraRandom, ZoomZeroShowsTheWholePictureAtItsCentre) {
  KLV_Camera camera;
  camera.mode.Assign(kCameraRandom);
  camera.zoom.Set(0);
  camera.enabled.Assign(1);
  float w, h;
  camera.WindowSize(640, 480, kViewFit, &w, &h);
  EXPECT_EQ(w, 640);  // not a window of -2.1e9 (the picture divided by 0)
  EXPECT_EQ(h, 480);
  camera.Reset();
  CrtSrand(3);
  float t = 0;
  for (int i = 0; i < 200; ++i) {
    const CameraPose pose = camera.FrameMove(t += 0.2f);
    // Fatal, so a bad centre is reported once with its frame and not again for each frame after
    // it.
    ASSERT_TRUE(std::isfinite(pose.centre.x) && std::isfinite(pose.centre.y)) << "frame " << i;
    EXPECT_NEAR(pose.centre.x, 320, 1e-3);
    EXPECT_NEAR(pose.centre.y, 240, 1e-3);
  }
}

// The window is 400 x 200 in a picture of 800 x 400. Half a window must fit on each side of the
// centre, which limits x to 200..600 and y to 100..300. Only the end of each leg is checked, as a
// leg starts where an earlier one ended and eases between the two.
TEST(CameraRandom, LegsArePausesOrMovesThatKeepTheWindowInside) {
  KLV_Camera camera;
  camera.mode.Assign(kCameraRandom);
  camera.zoom.Set(200);  // window of half the picture: the centre stays in [w/4, 3w/4]
  camera.enabled.Assign(1);
  float w, h;
  camera.WindowSize(800, 400, kViewFit, &w, &h);
  EXPECT_EQ(w, 400);
  EXPECT_EQ(h, 200);
  camera.Reset();
  CrtSrand(1);
  float t = 0;
  int pauses = 0, moves = 0;
  float lastStart = -1;
  for (int i = 0; i < 2000; ++i) {
    camera.FrameMove(t += 0.2f);
    const auto& m = camera.motion();
    if (m.leg_start != lastStart) {
      lastStart = m.leg_start;
      const float length = m.leg_end - m.leg_start;
      // A pause keeps its start as its end, so exact comparison tells the two kinds of leg apart.
      if (m.end == m.start) {
        EXPECT_NEAR(length, 0.5f, 1e-5);
        ++pauses;
      } else {
        EXPECT_GE(length, 5.0f);
        EXPECT_LE(length, 7.0f);
        ++moves;
      }
      EXPECT_GE(m.end.x, 200 - 1e-3);
      EXPECT_LE(m.end.x, 600 + 1e-3);
      EXPECT_GE(m.end.y, 100 - 1e-3);
      EXPECT_LE(m.end.y, 300 + 1e-3);
    }
  }
  // The checks above depend on the kind of leg, so both kinds must really have occurred during the
  // 400 seconds.
  EXPECT_GT(pauses, 5);
  EXPECT_GT(moves, 5);
}

// A random camera shrinks the window by its default zoom of 1.2, but only when it is enabled and
// not drawing to a render target. A path camera uses its target size instead, which every row sets
// so that the other rows show it being ignored.
TEST(CameraWindow, BySizeModeAndState) {
  struct Case { int32_t mode; int32_t enabled; int viewMode; float w, h; } cases[] = {
      {kCameraStill, 1, kViewFit, 1000, 500},
      {kCameraRandom, 1, kViewFit, 833, 416},  // truncate(1000 / 1.2), truncate(500 / 1.2)
      {kCameraRandom, 0, kViewFit, 1000, 500},
      {kCameraRandom, 1, kViewRenderTarget, 1000, 500},
      {kCameraPath, 1, kViewFill, 640, 360},
  };
  for (const Case& c : cases) {
    KLV_Camera camera;
    camera.mode.Assign(c.mode);
    camera.enabled.Assign(c.enabled);
    camera.target_width.Assign(640);
    camera.target_height.Assign(360);
    float w, h;
    camera.WindowSize(1000, 500, c.viewMode, &w, &h);
    EXPECT_EQ(w, c.w) << c.mode << "/" << c.enabled << "/" << c.viewMode;
    EXPECT_EQ(h, c.h);
  }
  KLV_Camera camera;
  camera.SetViewSize(1920, 1080);
  // The target becomes 80 percent of the view: 1920 x 0.8 = 1536 and 1080 x 0.8 = 864.
  EXPECT_EQ(camera.target_width.Get(), 1536u);
  EXPECT_EQ(camera.target_height.Get(), 864u);
}

// The level's version comes first in the bytes and decides how Read takes the rest. Success also
// requires that nothing is left over, so a reader that skips a trailing field fails as well.
KLV_Camera ReadBack(const std::vector<uint8_t>& bytes, bool* ok) {
  ResourceBuffer buffer(bytes.data(), bytes.size());
  KL_IOF_R<ResourceBuffer> archive(&buffer);
  ReadContext ctx{&archive};
  const int32_t version = ReadLevelVersion(ctx);
  KLV_Camera camera;
  *ok = camera.Read(ctx, version) && buffer.Remaining() == 0;
  return camera;
}

TEST(CameraRecord, CurrentVersionRoundTrips) {
  KLV_Camera camera = PathCamera({{{1, 2, 3}, 4.0f}, {{5, 6, 7}, 8.0f}}, 130);
  camera.target_width.Assign(320);
  camera.target_height.Assign(200);
  camera.zoom.Set(150);
  camera.speed.Set(75);
  DocumentWriter w;
  WriteContext ctx = w.Context();
  camera.Write(ctx);
  bool ok = false;
  const KLV_Camera back = ReadBack(w.Bytes(), &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(back.mode.Get(), kCameraPath);
  EXPECT_EQ(back.target_width.Get(), 320u);
  EXPECT_EQ(back.target_height.Get(), 200u);
  ASSERT_EQ(back.path.GetCount(), 2);
  EXPECT_EQ(back.path.GetPoint(1)->position.Get(), (Vec3{5, 6, 7}));
  EXPECT_EQ(back.path.GetPoint(1)->leg_time.Get(), 8.0f);
  EXPECT_EQ(back.path.GetPoint(0)->zoom.Get(), 130u);
  // Zoom is stored in hundredths and speed in fiftieths: 150 / 100 and 75 / 50 both give 1.5.
  EXPECT_NEAR(back.ZoomFactor(), 1.5f, 1e-6);
  EXPECT_NEAR(back.SpeedFactor(), 1.5f, 1e-6);
  // The image was never set here, so these are the camera's default link and stamp.
  EXPECT_EQ(back.image.GetPath(), u"common_res.dll");
  EXPECT_EQ(back.image.Stamp(), 6);
  EXPECT_EQ(back.enabled.Get(), 0);  // never stored
}

// The old layouts hold a moves flag, zoom and speed, and version 2 adds an image link. Any nonzero
// flag, 7 as well as 1, becomes the random mode and 0 the still one. What the old records lack
// keeps its default: an empty path, a target of 0 and, for version 1, the default image.
TEST(CameraRecord, OlderVersions) {
  struct Case { int32_t version; int32_t moves; bool link; int32_t mode; } cases[] = {
      {1, 7, false, kCameraRandom}, {1, 0, false, kCameraStill}, {2, 1, true, kCameraRandom}};
  for (const Case& c : cases) {
    DocumentWriter w;
    w.WriteLevel(KLV_Camera::kTag, c.version);
    w.WriteInt(c.moves);
    w.WriteUInt(140);
    w.WriteUInt(25);
    if (c.link) {
      w.WriteWString(u"sky.png");
      w.WriteInt64(99);
    }
    bool ok = false;
    const KLV_Camera back = ReadBack(w.Bytes(), &ok);
    ASSERT_TRUE(ok) << c.version;
    EXPECT_EQ(back.mode.Get(), c.mode);
    EXPECT_NEAR(back.ZoomFactor(), 1.4f, 1e-6);
    EXPECT_NEAR(back.SpeedFactor(), 0.5f, 1e-6);
    EXPECT_EQ(back.path.GetCount(), 0);
    EXPECT_EQ(back.target_width.Get(), 0u);
    EXPECT_EQ(back.image.GetPath(), c.link ? u"sky.png" : u"common_res.dll");
  }
}

TEST(CameraRecord, TruncatedFailsWithoutReadingPastTheEnd) {
  KLV_Camera camera = PathCamera({{{1, 2, 3}, 4.0f}, {{5, 6, 7}, 8.0f}});
  DocumentWriter w;
  WriteContext ctx = w.Context();
  camera.Write(ctx);
  const std::vector<uint8_t>& all = w.Bytes();
  // Every proper prefix has to be refused, whichever field the cut falls in. Each one is copied
  // into a vector of exactly that length, so no valid bytes follow the cut to hide a read past the
  // end.
  for (size_t n = 1; n < all.size(); ++n) {  // an empty block is refused before reading
    std::vector<uint8_t> cut(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n));
    // Starts as true, so only ReadBack can make the expectation hold.
    bool ok = true;
    ReadBack(cut, &ok);
    EXPECT_FALSE(ok) << n;
  }
}

}  // namespace
}  // namespace zv
