// The glass ball light's record at both versions, its textures' texels, its scale and
// placement, and the turning clock.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "render/lights/core/glass_ball_light.h"
#include "light_record_io.h"

namespace zv::test {
namespace {

using namespace glass_ball;

// Both versions have the same layout, so the tests can give either number with the same fields.
// Only the meaning of the stored turn speed changes, which is why it is a parameter.
std::vector<uint8_t> GlassBallRecord(int32_t version, uint32_t turnSpeed) {
  DocumentWriter w;
  w.WriteLevel(u"KL_GlassBallLight", version);
  Link(w, u"hi1.png", 1);
  Link(w, u"hi2.png", 2);
  Link(w, u"stand.png", 3);
  Link(w, u"back.jpg", 4);
  w.WriteUInt(turnSpeed);
  // The offset is signed, and the negative first value shows that its sign survives reading.
  w.WritePair({-40, 25});
  w.WriteUInt(80);  // ball size
  w.WriteUInt(60);  // refraction
  w.WriteInt(0);    // overlay 1 shown
  w.WriteInt(1);    // overlay 2 shown
  w.WriteInt(1);    // stand shown
  w.WriteInt(1);    // image background
  w.WriteInt(2);    // turn mode
  w.WriteInt(0x00102030);
  w.WriteInt(0x00405060);
  PictureLevel(w);
  return w.Take();
}

TEST(GlassBallRecord, CurrentRecordReadsEveryFieldAndWritesTheSameBytes) {
  const std::vector<uint8_t> bytes = GlassBallRecord(2, 50);
  bool whole = false;
  auto light = ReadLight<KL_GlassBallLightRecord>(bytes, &whole);
  ASSERT_TRUE(light);
  EXPECT_TRUE(whole);
  EXPECT_EQ(light->overlay1_image.Data(), (FileLinkData{u"hi1.png", 1}));
  EXPECT_EQ(light->overlay2_image.Data(), (FileLinkData{u"hi2.png", 2}));
  EXPECT_EQ(light->stand_image.Data(), (FileLinkData{u"stand.png", 3}));
  EXPECT_EQ(light->background_image.Data(), (FileLinkData{u"back.jpg", 4}));
  EXPECT_EQ(light->turn_speed.Get(), 50u);
  // A unit of turn speed is worth 0.03, so 50 gives 1.5.
  EXPECT_FLOAT_EQ(light->turn_speed.Result(), 1.5f);
  EXPECT_EQ(light->ball_offset.Get(), (Pair32{-40, 25}));
  EXPECT_EQ(light->ball_size.Get(), 80u);
  EXPECT_EQ(light->refraction.Get(), 60u);
  EXPECT_EQ(light->overlay1_shown.Get(), 0);
  EXPECT_EQ(light->overlay2_shown.Get(), 1);
  EXPECT_EQ(light->stand_shown.Get(), 1);
  EXPECT_TRUE(light->ImageBackground());
  EXPECT_EQ(light->turn_mode.Get(), 2);
  EXPECT_EQ(light->gradient_top.Get(), 0x00102030u);
  EXPECT_EQ(light->gradient_bottom.Get(), 0x00405060u);
  EXPECT_EQ(light->picture.Data(), (FileLinkData{u"picture.jpg", 77}));
  // The camera belongs to the picture level at the end of the record, so these values are right
  // only if the light's own fields took exactly their bytes.
  EXPECT_EQ(light->camera.mode.Get(), 1);
  EXPECT_FLOAT_EQ(light->camera.ZoomFactor(), 1.5f);
  EXPECT_EQ(WrittenLight(*light), bytes);
}

struct TurnSpeedCase {
  uint32_t stored;
  uint32_t read;
};
// googletest prints a parameter through this operator, so a failing case is reported as, for
// example, "0_reads_33" instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const TurnSpeedCase& c) { return os << c.stored << "_reads_" << c.read; }

class GlassBallVersionOne : public testing::TestWithParam<TurnSpeedCase> {};

TEST_P(GlassBallVersionOne, TurnSpeedIsConvertedTheRestKept) {
  bool whole = false;
  auto light = ReadLight<KL_GlassBallLightRecord>(GlassBallRecord(1, GetParam().stored), &whole);
  ASSERT_TRUE(light);
  EXPECT_TRUE(whole);
  EXPECT_EQ(light->turn_speed.Get(), GetParam().read);
  EXPECT_FLOAT_EQ(light->turn_speed.Result(), GetParam().read * 0.03f);
  EXPECT_EQ(light->ball_size.Get(), 80u);
  EXPECT_EQ(light->gradient_bottom.Get(), 0x00405060u);
}

// The expected values follow 33 + 2/3 of the stored speed: 0 gives 33, 33 gives 33 + 22 = 55, and
// 99 stays 99. The largest stored value gives 2863311530 + 33, which fails if the doubling is done
// in 32 bits and wraps.
INSTANTIATE_TEST_SUITE_P(Speeds, GlassBallVersionOne,
                         testing::Values(TurnSpeedCase{99, 99}, TurnSpeedCase{0, 33}, TurnSpeedCase{33, 55},
                                         TurnSpeedCase{4294967295u, 2863311563u}));

TEST(GlassBallRecord, Defaults) {
  KL_GlassBallLightRecord light;
  EXPECT_EQ(light.overlay1_image.Data(), (FileLinkData{u"common_res.dll", 58}));
  EXPECT_EQ(light.overlay2_image.Data(), (FileLinkData{u"common_res.dll", 59}));
  EXPECT_EQ(light.stand_image.Data(), (FileLinkData{u"common_res.dll", 184}));
  EXPECT_EQ(light.background_image.Data(), (FileLinkData{u"common_res.dll", 5}));
  EXPECT_FLOAT_EQ(light.turn_speed.Result(), 0.99f);
  EXPECT_EQ(light.ball_size.Get(), 100u);
  EXPECT_EQ(light.turn_mode.Get(), kTurnSwing);
  EXPECT_EQ(light.stand_shown.Get(), 0) << "the stand is not drawn by default";
  // The same requested mode 1 gives 2 over the gradient and stays 1 once an image background is
  // set, so callers must ask for the effective mode after that field is known.
  EXPECT_EQ(light.EffectiveViewMode(1), 2) << "over the gradient the view always fills";
  light.image_background.Set(1);
  EXPECT_EQ(light.EffectiveViewMode(1), 1);
}

TEST(GlassBallRecord, FieldsAreSetByName) {
  KL_GlassBallLightRecord light;
  EXPECT_TRUE(light.SetField("ball_offset", "12,-7"));
  EXPECT_EQ(light.ball_offset.Get(), (Pair32{12, -7}));
  EXPECT_TRUE(light.SetField("turn_speed", "66"));
  // Setting the field from text must also refresh the derived value, 66 x 0.03 = 1.98, and not
  // just the stored number.
  EXPECT_FLOAT_EQ(light.turn_speed.Result(), 1.98f);
}

TEST(GlassBallTextures, BumpMapIsTheHemispheresSlopes) {
  EXPECT_FLOAT_EQ(HemisphereHeight(128, 128), 128.0f);
  // The corner lies outside the hemisphere's circle, where the height is zero instead of the root
  // of a negative number.
  EXPECT_FLOAT_EQ(HemisphereHeight(0, 0), 0.0f);
  // The slopes of a row are antisymmetric about the hemisphere's middle.
  for (int j : {1, 40, 127})
    EXPECT_EQ(static_cast<int16_t>(BumpTexel(128, j) & 0xFFFF), -static_cast<int16_t>(BumpTexel(128, 255 - j) & 0xFFFF));
  // Left of the centre the surface rises to the right: height - next height < 0.
  const int16_t u = static_cast<int16_t>(BumpTexel(128, 64) & 0xFFFF);
  // A texel is the arctangent of the height difference to the next column, scaled and cut to a
  // signed 16-bit word. That is also why column 40 mirrors column 215 and not 216: each spans the
  // distances 87 and 88 from the middle, in opposite directions.
  EXPECT_EQ(u, static_cast<int16_t>(std::atan(HemisphereHeight(128, 64) - HemisphereHeight(128, 65)) * 16297.4658f));
  EXPECT_LT(u, 0);
  // Above the centre V is negative, below it positive; U is the low word, V the high.
  EXPECT_LT(static_cast<int16_t>(BumpTexel(64, 128) >> 16), 0);
  // V is in the high word, so the texel is shifted down before the cast brings back its sign.
  EXPECT_GT(static_cast<int16_t>(BumpTexel(192, 128) >> 16), 0);
  EXPECT_EQ(BumpTexel(0, 0), 0u) << "flat outside the hemisphere";
  uint32_t row[kBumpSize];
  // The rows tried are the first, one inside and the last, because the last has no row below it to
  // take a difference with. The texels must still agree with BumpTexel there.
  for (int i : {0, 100, 255}) {
    BumpRow(i, row);
    EXPECT_EQ(row[255], 0u) << "the last column has no neighbour";
    EXPECT_EQ(row[100], BumpTexel(i, 100));
  }
}

TEST(GlassBallTextures, MaskIsOpaqueOutsideTheCircle) {
  uint8_t row[kMaskSize];
  // Rows and columns are measured from 512, so this row passes through the circle's middle and the
  // distance is simply the column's own.
  MaskRow(512, row);  // a = 0
  EXPECT_EQ(row[512], 0);
  EXPECT_EQ(row[512 + 508], 0) << "radius 508 itself is inside";
  EXPECT_EQ(row[512 + 509], 255);
  // Column 3 is 512 - 3 = 509 from the middle, one past the radius, so the left edge follows the
  // same limit as the right.
  EXPECT_EQ(row[3], 255);
  MaskRow(0, row);  // a = -512: outside everywhere
  for (uint8_t a : row) EXPECT_EQ(a, 255);
}

TEST(GlassBallTextures, GradientRunsFromTopToBottomColour) {
  const uint32_t top = 0x00FF0000;     // COLORREF blue
  const uint32_t bottom = 0x000000FF;  // COLORREF red
  // A COLORREF keeps red in its low byte and the texel keeps blue there, so the two channels must
  // be swapped on the way.
  EXPECT_EQ(GradientTexel(0, top, bottom), 0x000000FFu) << "ARGB blue, alpha 0";
  EXPECT_EQ(GradientTexel(255, top, bottom), 0x00FF0000u);
  // The weight is the row over 255: at row 128 the bottom's red gives 128 and the top's blue 255 -
  // 128 = 127. Row 255 therefore reaches the bottom colour exactly.
  EXPECT_EQ(GradientTexel(128, top, bottom), 0x0080007Fu);  // 128 red, 127 blue
  // Equal ends must give one flat colour, with no channel off by one from rounding the two parts;
  // the result is only the swapped colour.
  EXPECT_EQ(GradientTexel(128, 0x00102030, 0x00102030), 0x00302010u);
}

TEST(GlassBallScale, UnitFitAndSizeHundredPutTheCameraAtMinus600) {
  const BallScale s = ScaleBall(100, 0, BallFit{});
  EXPECT_FLOAT_EQ(s.zc, -600.0f);
  EXPECT_FLOAT_EQ(s.refractionScale, (1.105f + 0.385f) * 1.05f);
  EXPECT_FLOAT_EQ(s.swingA, 0.0f);
  EXPECT_FLOAT_EQ(s.swingB, 0.125f);
  // Here the size and the fit both differ from the plain case, so each factor shows. The camera
  // goes to -600 / 0.625 / 0.5 = -1920, and refraction 60 multiplies the scale by 1.3, where
  // refraction 0 above left it alone.
  const BallScale r = ScaleBall(50, 60, BallFit{0.5f, 0.5f, 0, 0, 1, 1});
  EXPECT_FLOAT_EQ(r.zc, -600.0f / (0.375f + 0.25f) / 0.5f);
  EXPECT_FLOAT_EQ(r.refractionScale, (50 * 0.5f / 100 * 1.105f + 0.385f) * 1.05f * 1.3f);
  EXPECT_FLOAT_EQ(r.swingA, 30 * 0.18f / 100);
  // The swing terms come to 0.054 and 0.0375 + 0.125 = 0.1625; the 0.125 remains even with no
  // refraction.
  EXPECT_FLOAT_EQ(r.swingB, 30 * 0.125f / 100 + 0.125f);
}

struct AspectCase {
  float width, height;
  int32_t whole;
};
std::ostream& operator<<(std::ostream& os, const AspectCase& c) { return os << c.width << "x" << c.height; }

class GlassBallWholeAspect : public testing::TestWithParam<AspectCase> {};

TEST_P(GlassBallWholeAspect, IsNeverZero) {
  // The ratio is cut to a whole number and raised to at least 1: 1920 / 1080 = 1.78 gives 1, and
  // 1080 / 1920 = 0.56 would give 0. An empty side also gives 1.
  EXPECT_EQ(WholeAspect(GetParam().width, GetParam().height), GetParam().whole);
}

INSTANTIATE_TEST_SUITE_P(Pictures, GlassBallWholeAspect,
                         testing::Values(AspectCase{1920, 1080, 1}, AspectCase{4000, 1000, 4},
                                         AspectCase{1080, 1920, 1}, AspectCase{0, 0, 1}, AspectCase{640, 0, 1},
                                         AspectCase{0, 480, 1}));

TEST(GlassBallPlacement, PortraitAndEmptyPicturesGiveAFiniteRefraction) {
  // A portrait has a ratio below one and an empty picture has none, the two inputs that could put
  // a zero under a division in the texture matrix.
  for (const auto& size : {std::pair{600.0f, 1200.0f}, std::pair{0.0f, 0.0f}}) {
    BallPlacementInput in;
    in.viewWidth = in.rectWidth = 1280;
    in.viewHeight = in.rectHeight = 720;
    in.offsetX = 30;
    in.pictureWidth = size.first;
    in.pictureHeight = size.second;
    in.scale = ScaleBall(100, 40, in.fit);
    const BallPlacement p = PlaceBall(in, BallPass::kRefraction);
    // One infinite or undefined element would spoil the sampled coordinates, so the whole matrix
    // is looked at.
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) EXPECT_TRUE(std::isfinite(p.texture.m[r][c])) << r << c;
  }
}

// Where a point of the ball lands on the screen (0..1, y down) and what stage 1 samples there.
struct Sample {
  float screenU, screenV, texU, texV;
};
Sample SampleBall(const BallPlacement& p, const Matrix& texture, Vec3 local) {
  // Points are row vectors, so the world matrix applies first and the view second; the projection
  // is kept apart because the texture matrix needs the point in camera space.
  const Vec3 camera = TransformCoord(local, p.world * p.view);
  const Vec3 clip = TransformCoord(camera, p.projection);
  // The texture coordinates come from the camera-space position and not from the mesh, with the
  // fourth row as the shift. There is no division by depth, so a depth term in the matrix moves
  // the sample a little.
  const float u = camera.x * texture.m[0][0] + camera.y * texture.m[1][0] + camera.z * texture.m[2][0] + texture.m[3][0];
  const float v = camera.x * texture.m[0][1] + camera.y * texture.m[1][1] + camera.z * texture.m[2][1] + texture.m[3][1];
  // Clip space runs from -1 to 1 with y up, hence the flip for the vertical coordinate alone.
  return {(clip.x + 1) / 2, (1 - clip.y) / 2, u, v};
}

struct FitCase {
  const char* name;
  bool image;
  float backWidth, backHeight;  // the background image (or the picture for the gradient)
  float offsetX, offsetY;
};
std::ostream& operator<<(std::ostream& os, const FitCase& c) { return os << c.name; }

class GlassBallFit : public testing::TestWithParam<FitCase> {};

// The background drawn through the mask around the ball shows the same texel as the
// background quad under it (to within the depth term of the texture matrix, which is
// 1/|Zc| of the distance from the view's middle: a few pixels for the nearest balls).
TEST_P(GlassBallFit, MaskPassLinesUpWithTheBackgroundQuad) {
  const FitCase& c = GetParam();
  const float W = 1280, H = 720;
  // The array holds left, top, width and height, and stays the whole view for a gradient. A square
  // image in 1280 x 720 becomes 720 wide from 280; one of 2400 x 800 becomes 426.7 high from
  // 146.7.
  float fitted[4] = {0, 0, W, H};
  if (c.image) {
    const float a = c.backWidth / c.backHeight;
    if (a < W / H) fitted[2] = H * a, fitted[0] = (W - fitted[2]) / 2;
    else fitted[3] = W / a, fitted[1] = (H - fitted[3]) / 2;
  }
  BallPlacementInput in;
  in.viewWidth = in.rectWidth = W;
  in.viewHeight = in.rectHeight = H;
  in.imageBackground = in.imageAspect = c.image;
  in.backgroundWidth = c.backWidth;
  in.backgroundHeight = c.backHeight;
  in.pictureWidth = c.backWidth;
  in.pictureHeight = c.backHeight;
  in.offsetX = c.offsetX;
  in.offsetY = c.offsetY;
  in.fit = FitBall(W, H, fitted, c.backWidth / c.backHeight);
  in.scale = ScaleBall(100, 0, in.fit);
  const BallPlacement back = PlaceBall(in, BallPass::kBackground);
  // The mask pass starts from the background pass's own texture matrix and adapts it to the fitted
  // image, so the back placement must be made first.
  const Matrix mask = MaskPassTexture(back.texture, in.fit, W, H);
  for (Vec3 local : {Vec3{-256, -256, 0}, Vec3{256, 256, 0}, Vec3{-256, 200, 0}, Vec3{100, -30, 0}}) {
    const Sample s = SampleBall(back, mask, local);
    // The quad has nothing to compare with outside the view, and the corners of a shifted ball may
    // well fall there.
    if (s.screenU < 0 || s.screenU > 1 || s.screenV < 0 || s.screenV > 1) continue;  // off the view
    // This undoes the fitting: the screen position in pixels, less the image's corner, over the
    // image's size, is the texel the quad shows there.
    const float quadU = (s.screenU * W - fitted[0]) / fitted[2];
    const float quadV = (s.screenV * H - fitted[1]) / fitted[3];
    // Both sides are multiplied by the fitted width so that the tolerance of 3 means pixels and
    // not a share of the image.
    EXPECT_NEAR(s.texU * fitted[2], quadU * fitted[2], 3.0f) << "pixels across, at " << local.x << "," << local.y;
    EXPECT_NEAR(s.texV * fitted[3], quadV * fitted[3], 3.0f) << "pixels down, at " << local.x << "," << local.y;
  }
}

INSTANTIATE_TEST_SUITE_P(Backgrounds, GlassBallFit,
                         testing::Values(FitCase{"tall_image_bars_left_right", true, 800, 800, 0, 0},
                                         FitCase{"wide_image_bars_above_below", true, 2400, 800, 40, -30},
                                         FitCase{"gradient_under_a_wide_picture", false, 2000, 900, -60, 20},
                                         FitCase{"gradient_under_a_portrait", false, 600, 900, 0, 0}));

TEST(GlassBallPlacement, NoOffsetCentresTheBall) {
  const float W = 1280, H = 720;
  // A square image fitted into the view: 720 x 720, with (1280 - 720) / 2 = 280 to either side.
  const float fitted[4] = {280, 0, 720, 720};
  BallPlacementInput in;
  in.viewWidth = in.rectWidth = W;
  in.viewHeight = in.rectHeight = H;
  in.imageBackground = in.imageAspect = true;
  in.backgroundWidth = in.backgroundHeight = 900;
  in.fit = FitBall(W, H, fitted, 1.0f);
  in.scale = ScaleBall(100, 0, in.fit);
  const BallPlacement p = PlaceBall(in, BallPass::kRefraction);
  EXPECT_NEAR(p.x, 0.0f, 1e-3f);
  EXPECT_NEAR(p.y, 0.0f, 1e-3f);
  const Sample centre = SampleBall(p, p.texture, {0, 0, 0});
  EXPECT_NEAR(centre.screenU, 0.5f, 1e-5f);
  EXPECT_NEAR(centre.screenV, 0.5f, 1e-5f);
  EXPECT_NEAR(centre.texU, 0.5f, 1e-5f) << "the ball's middle shows the scene's middle";
  // Offsets move the ball right and down on the screen.
  in.offsetX = 50;
  in.offsetY = 50;
  // The texture matrix of the unmoved ball serves here because only the screen position is
  // checked, and that does not depend on it.
  const Sample moved = SampleBall(PlaceBall(in, BallPass::kRefraction), p.texture, {0, 0, 0});
  EXPECT_GT(moved.screenU, 0.5f);
  EXPECT_GT(moved.screenV, 0.5f);
}

TEST(GlassBallTurn, StillModeLeavesThePhaseAndTheClock) {
  TurnClock clock;
  const TurnState s = AdvanceTurn(clock, kTurnStill, 5.0f, 1.0f);
  EXPECT_EQ(s.phase, 0.0f);
  EXPECT_FALSE(s.scrolling);
  // A ball standing still must not start the clock, or a later swing would count the time spent
  // still.
  EXPECT_FALSE(clock.started);
}

TEST(GlassBallTurn, SwingIsATriangleWaveStartingAtOne) {
  TurnClock clock;
  EXPECT_FLOAT_EQ(AdvanceTurn(clock, kTurnSwing, 3.0f, 1.0f).phase, 1.0f) << "total 0: the clock starts at its first frame";
  // total = 8 s x speed 1 x 0.0625 = 0.5 -> d = 0.25 -> |0.5 - 1| x 2 - 1 = 0.
  EXPECT_NEAR(AdvanceTurn(clock, kTurnSwing, 11.0f, 1.0f).phase, 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(clock.total, 0.5f);
  // After 16 s the total is 1 and d = 0.5, so |1 - 1| x 2 - 1 = -1: at speed 1 the way from one
  // end to the other takes 16 s.
  EXPECT_NEAR(AdvanceTurn(clock, kTurnSwing, 19.0f, 1.0f).phase, -1.0f, 1e-6f);
}

TEST(GlassBallTurn, ScrollModesMoveOppositeWaysAndWrap) {
  TurnClock left, right;
  // The first calls only start the clocks at time 0; without them the calls at 4 s would be first
  // frames and give a total of 0.
  AdvanceTurn(left, kTurnScrollLeft, 0, 1);
  AdvanceTurn(right, kTurnScrollRight, 0, 1);
  const TurnState l = AdvanceTurn(left, kTurnScrollLeft, 4, 1);   // total 0.25, d = -0.125
  const TurnState r = AdvanceTurn(right, kTurnScrollRight, 4, 1);  // d = 0.125
  EXPECT_TRUE(l.scrolling);
  // Going left, -0.125 is wrapped to 0.875, so the scroll stays a positive share of the width.
  EXPECT_FLOAT_EQ(l.scroll, 0.875f);
  EXPECT_FLOAT_EQ(r.scroll, 0.125f);
  EXPECT_EQ(l.phase, 0.0f);
  float a[2], b[2];
  // Two copies of the picture, 800 wide, are laid end to end. At 0.25 they span 200 to 1000 and
  // -600 to 200, meeting at 200, so the view from 0 to 800 has no gap.
  ScrollSpans(0.25f, 800, a, b);
  EXPECT_FLOAT_EQ(a[0], 200);
  EXPECT_FLOAT_EQ(a[1], 1000);
  EXPECT_FLOAT_EQ(b[0], -600);
  EXPECT_FLOAT_EQ(b[1], 200);
}

TEST(GlassBallTurn, EveryBallSharesOneClock) {
  // Only the identity of the shared clock is checked and it is not advanced; the tests above use
  // clocks of their own, so they do not depend on the order they run in.
  TurnClock& shared = SharedTurnClock();
  EXPECT_EQ(&shared, &SharedTurnClock());
}

}  // namespace
}  // namespace zv::test
