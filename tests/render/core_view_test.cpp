// Picture view and screen camera layout: where a picture lands for stretch, fit and fill,
// with pan and zoom, and the screen quads' fit, fill and splash forms.
#include <gtest/gtest.h>

#include "render/core/view_math.h"

namespace zv {
namespace {

// Checks where a picture lands on the screen. FitRect places a window in an area by mode;
// PictureViewMath turns that rectangle into view, inverse and projection matrices and adds pan,
// zoom and depth offset when composing a world matrix. ScreenCameraMath does the related layout
// for the whole screen, keeping the fitted rectangle apart from the zoom that the mode asks for.
// The quad helpers give the corner positions directly.
TEST(FitRect, ModesTable) {
  struct Case {
    float ww, wh, a, b;
    int mode;
    FloatRect want;
  } cases[] = {
      {800, 600, 1280, 1024, kViewFit, {0, 32, 1280, 960}},
      {800, 600, 1280, 1024, kViewFill, {-42.666668f, 0, 1365.3334f, 1024}},
      {800, 600, 1280, 1024, kViewStretch, {0, 0, 1280, 1024}},
      {800, 600, 1280, 1024, kViewRenderTarget, {0, 0, 1280, 1024}},
      // A tall window: bars left and right for fit, overhang top and bottom for fill.
      {100, 200, 320, 256, kViewFit, {96, 0, 128, 256}},
      {100, 200, 320, 256, kViewFill, {0, -192, 320, 640}},
      {64, 32, 320, 256, kViewFit, {0, 48, 320, 160}},
      {64, 32, 320, 256, kViewFill, {-96, 0, 512, 256}},
  };
  for (const Case& c : cases) {
    // Fit takes the smaller of the two axis ratios and fill the larger, both centred. For 800 x
    // 600 in 1280 x 1024 these are 1.6 and 1.7067: fit is 960 high with 32 left above, fill is
    // 1365.33 wide and starts at -42.67.
    const FloatRect r = FitRect({0, 0, c.ww, c.wh}, c.a, c.b, c.mode);
    EXPECT_NEAR(r.x, c.want.x, 1e-3f) << c.mode;
    EXPECT_NEAR(r.y, c.want.y, 1e-3f) << c.mode;
    EXPECT_NEAR(r.width, c.want.width, 1e-3f) << c.mode;
    EXPECT_NEAR(r.height, c.want.height, 1e-3f) << c.mode;
  }
}

TEST(PictureViewMath, ViewMapsWindowOntoFittedRectangle) {
  PictureViewMath v;
  // Fit scales by 1.6 to 1280 x 960, leaving bars of 32, so the picture starts at y 20 + 32 = 52
  // and ends at (1290, 1012). The last two arguments size the projection, not the view.
  v.Setup({10, 20, 1280, 1024}, {0, 0, 800, 600}, kViewFit, 1300, 1100);
  const Vec3 topLeft = TransformCoord({0, 0, 0}, v.view);
  const Vec3 bottomRight = TransformCoord({800, 600, 0}, v.view);
  EXPECT_NEAR(topLeft.x, 10, 1e-3f);
  EXPECT_NEAR(topLeft.y, 52, 1e-3f);
  EXPECT_NEAR(bottomRight.x, 1290, 1e-3f);
  EXPECT_NEAR(bottomRight.y, 1012, 1e-3f);
  const Vec3 back = TransformCoord(bottomRight, v.inverseView);
  EXPECT_NEAR(back.x, 800, 1e-3f);
  EXPECT_NEAR(back.y, 600, 1e-3f);
  // Projection spans the render target, y down.
  const Vec3 clip = TransformCoord({1300, 0, 0}, v.projection);
  EXPECT_NEAR(clip.x, 1, 1e-6f);
  EXPECT_NEAR(clip.y, 1, 1e-6f);
}

TEST(PictureViewMath, OutputScale) {
  PictureViewMath v;
  v.Setup({0, 0, 1280, 1024}, {0, 0, 800, 600}, kViewFit, 1280, 1024);
  float x, y;
  v.GetOutputScale(&x, &y);
  EXPECT_FLOAT_EQ(x, 1);
  // The scale is the height of the whole area over the height the picture really covers, 1024 /
  // 960.
  EXPECT_FLOAT_EQ(y, 1024.0f / 960.0f);
  v.Setup({0, 0, 1280.5f, 1024}, {0, 0, 800, 600}, kViewStretch, 1280, 1024);
  v.GetOutputScale(&x, &y);
  // The expected ratio divides by a whole 1280, so the half pixel of the area shows up in the
  // scale.
  EXPECT_FLOAT_EQ(x, 1280.5f / 1280);
  EXPECT_FLOAT_EQ(y, 1);
}

TEST(PictureViewMath, PanZoomCentresTheCameraPoint) {
  PictureViewMath v;
  v.Setup({0, 0, 400, 300}, {0, 0, 400, 300}, kViewFit, 400, 300);
  // A camera at the window's centre with zoom 1 must move nothing.
  v.ApplyPanZoom(400, 300, {200, 150, 0}, 1, true);
  EXPECT_TRUE(v.panZoom.IsIdentity());
  EXPECT_EQ(v.depthDirection.x, 0);
  EXPECT_EQ(v.depthDirection.y, 0);

  v.ApplyPanZoom(1000, 500, {100, 50, 0}, 2, true);
  // The camera point lands on the centre of the 400 x 300 window whatever size is passed, and a
  // point 10 beside it lands 20 away at zoom 2.
  const Vec3 centre = TransformCoord({100, 50, 0}, v.panZoom);
  const Vec3 beside = TransformCoord({110, 50, 0}, v.panZoom);
  EXPECT_NEAR(centre.x, 200, 1e-4f);
  EXPECT_NEAR(centre.y, 150, 1e-4f);
  EXPECT_NEAR(beside.x, 220, 1e-4f);
  // The depth direction does use the passed size: half of 1000 x 500 minus the camera point is
  // (400, 200).
  EXPECT_FLOAT_EQ(v.depthDirection.x, 400);
  EXPECT_FLOAT_EQ(v.depthDirection.y, 200);
}

TEST(PictureViewMath, ComposeWorldByModeAndCamera) {
  PictureViewMath v;
  const Matrix object = Matrix::Translation(1, 2, 3);
  v.mode = kViewRenderTarget;
  EXPECT_EQ(TransformCoord({}, v.ComposeWorld(object)).x, 1);
  v.Setup({0, 0, 400, 300}, {0, 0, 400, 300}, kViewFit, 400, 300);
  v.ApplyPanZoom(400, 300, {100, 150, 0}, 1, true);  // pans right by 100
  v.depthOffset = Matrix::Translation(0, 10, 0);
  Vec3 p = TransformCoord({}, v.ComposeWorld(object));
  // The object's (1, 2) gets the pan of 100 in x and the depth offset of 10 in y.
  EXPECT_NEAR(p.x, 101, 1e-4f);
  EXPECT_NEAR(p.y, 12, 1e-4f);
  v.mode = kViewRenderTarget;  // no pan/zoom, depth offset still applies
  p = TransformCoord({}, v.ComposeWorld(object));
  EXPECT_NEAR(p.x, 1, 1e-4f);
  EXPECT_NEAR(p.y, 12, 1e-4f);
  v.mode = kViewFit;
  // An inactive camera drops both the pan and the depth offset, leaving the object's own matrix.
  v.cameraActive = false;
  p = TransformCoord({}, v.ComposeWorld(object));
  EXPECT_NEAR(p.x, 1, 1e-4f);
  EXPECT_NEAR(p.y, 2, 1e-4f);
}

TEST(PictureViewMath, BordersSurroundTheWindow) {
  PictureViewMath v;
  v.Setup({0, 0, 320, 256}, {0, 0, 64, 32}, kViewFit, 320, 256);
  // The strips are in window units, 64 x 32, not target pixels. Vertex 1 of each lies on the
  // window edge that strip touches, and the outer sides reach 1000 beyond.
  const auto b = v.Borders();
  // Above: from y -1000 to 0 across; below: from y H to H+1000.
  EXPECT_EQ(b[0][1].y, 0);
  EXPECT_EQ(b[0][0].x, 1064);
  EXPECT_EQ(b[1][1].x, 0);
  EXPECT_EQ(b[2][1].y, 32);
  EXPECT_EQ(b[3][1].x, 64);
  EXPECT_EQ(b[3][0].y, 1032);
}

TEST(ScreenCameraMath, WidePictureOnFourThreeScreen) {
  struct Case {
    int mode;
    float zx, zy;
  } cases[] = {{kViewFit, 1, 1}, {kViewFill, 1.5f, 1.5f}, {kViewStretch, 1, 1.5f},
               {kViewRenderTarget, 1, 1.5f}};
  for (const Case& c : cases) {
    ScreenCameraMath cam;
    cam.Arrange(800, 600, 200, 100, c.mode, false, 1600, 1200);
    // The fitted rectangle is the same for all four modes: scale 4 makes 200 x 100 into 800 x 400,
    // with 100 free above and below. The mode shows only in the zoom values.
    EXPECT_EQ(cam.fittedLeft, 0);
    EXPECT_EQ(cam.fittedTop, 100);
    EXPECT_EQ(cam.fittedRight, 800);
    EXPECT_EQ(cam.fittedBottom, 500);
    EXPECT_FLOAT_EQ(cam.pictureScale, 0.25f);
    EXPECT_FLOAT_EQ(cam.outputScaleX, 2);
    // Vertical output scale divides by the fitted height, 1200 / 400, while horizontal is 1600 /
    // 800.
    EXPECT_FLOAT_EQ(cam.outputScaleY, 3);
    // Quad scaled to the 1600 x 1200 back buffer.
    EXPECT_FLOAT_EQ(cam.quad.c[1].y, 200);
    EXPECT_FLOAT_EQ(cam.quad.c[2].x, 1600);
    EXPECT_FLOAT_EQ(cam.zoomScaleX, 1 / c.zx) << c.mode;
    EXPECT_FLOAT_EQ(cam.zoomScaleY, 1 / c.zy) << c.mode;
    EXPECT_FLOAT_EQ(cam.zoomOffsetX, (1 - c.zx) * 0.5f * 200 / c.zx);
    // For fill this is -0.25 * 100 / 1.5, about -16.67 picture pixels: the offset that keeps the
    // zoom centred.
    EXPECT_FLOAT_EQ(cam.zoomOffsetY, (1 - c.zy) * 0.5f * 100 / c.zy);
    // world: picture pixels scaled by 4, shifted by the bar in back-buffer terms.
    const Vec3 origin = TransformCoord({0, 0, 0}, cam.world);
    EXPECT_FLOAT_EQ(origin.y, 50);
    EXPECT_FLOAT_EQ(TransformCoord({200, 0, 0}, cam.world).x, 800);
  }
}

TEST(ScreenCameraMath, PictureWithoutSizeFillsTheView) {
  ScreenCameraMath cam;
  // With no picture size there is no ratio to keep, so the whole view is used even in fill mode.
  cam.Arrange(320, 256, 0, 0, kViewFill, true, 640, 480);
  EXPECT_EQ(cam.fittedLeft, 0);
  EXPECT_EQ(cam.fittedTop, 0);
  EXPECT_EQ(cam.fittedRight, 320);
  EXPECT_EQ(cam.fittedBottom, 256);
  EXPECT_FLOAT_EQ(cam.pictureScale, 1);
  ScreenCameraMath empty;
  empty.Arrange(0, 0, 10, 10, kViewFit, true, 640, 480);  // no view yet: left as it was
  EXPECT_EQ(empty.fittedRight, 0);
}

TEST(ScreenCameraMath, InTargetViewKeepsQuadUnscaled) {
  ScreenCameraMath cam;
  cam.Arrange(300, 400, 300, 200, kViewFit, true, 1600, 1200);
  EXPECT_EQ(cam.fittedTop, 100);
  // The bottom edge stays at 100 + 200 in view units; scaling to the 1200 high back buffer would
  // give 900.
  EXPECT_FLOAT_EQ(cam.quad.c[0].y, 300);
  EXPECT_FLOAT_EQ(cam.outputScaleX, 1);
  const Vec3 p = TransformCoord({0, 0, 0}, cam.zoom);
  EXPECT_EQ(p.x, 0);
}

TEST(ScreenQuads, FitFillFullAndSplash) {
  const ScreenQuad full = ScreenQuad::FullViewport(640, 480);
  // Corner 0 is bottom left and corner 1 top left, with 2 and 3 on the right; v grows downwards.
  EXPECT_EQ(full.c[0].y, 480);
  EXPECT_EQ(full.c[3].x, 640);
  EXPECT_EQ(full.c[0].v, 1);
  EXPECT_EQ(full.c[3].u, 1);
  // A 2:1 picture on 4:3: fit puts bars above and below, fill overhangs left and right.
  const ScreenQuad fit = FitQuad(0.5f, 800, 600);
  EXPECT_FLOAT_EQ(fit.c[1].y, 100);
  EXPECT_FLOAT_EQ(fit.c[0].y, 500);
  EXPECT_FLOAT_EQ(fit.c[2].x, 800);
  const ScreenQuad fill = FillQuad(0.5f, 800, 600);
  EXPECT_FLOAT_EQ(fill.c[0].x, -200);
  EXPECT_FLOAT_EQ(fill.c[2].x, 1000);
  EXPECT_FLOAT_EQ(fill.c[1].y, 0);
  const ScreenQuad splash = SplashQuad(1280, 1024);
  // The width is two thirds of the 1024 height, 682.67, centred in 1280.
  EXPECT_NEAR(splash.c[1].x, 298.67f, 0.01f);
  EXPECT_NEAR(splash.c[1].y, 170.67f, 0.01f);
  EXPECT_NEAR(splash.c[3].x - splash.c[1].x, 682.67f, 0.01f);
  ScreenQuad scaled = full;
  // The factors are the new size over the old, 4 across and 3 down, applied to the corners as they
  // stand, even outside the old viewport.
  scaled.ScaleToViewport(320, 240, 1280, 720);
  EXPECT_FLOAT_EQ(scaled.c[3].x, 2560);
  EXPECT_FLOAT_EQ(scaled.c[0].y, 1440);
}

}  // namespace
}  // namespace zv
