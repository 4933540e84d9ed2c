// Placing the central and line effects against the sizes of the view they are drawn in:
// the centre an unplaced description takes, the lines through the centre, and placing
// again only when the sizes change.
#include <gtest/gtest.h>

#include "effects/core/fx_bases.h"
#include "support/recording_draw_target.h"

namespace zv::test {
namespace {

using Calls = std::vector<std::string>;

class CentreProbe final : public KL_CentralBased {
 public:
  KL_FX_Constructor* Clone() const override { return new CentreProbe(*this); }
  void Render(DrawTarget&) override {}
  void Write(WriteContext&) const override {}
};

class LineProbe final : public KL_LineBased {
 public:
  KL_FX_Constructor* Clone() const override { return new LineProbe(*this); }
  void Render(DrawTarget& target) override { SetLineParams(target); }
  void Write(WriteContext&) const override {}
};

FxPlacement Sizes(float viewW, float viewH, float pictureW, float pictureH) {
  return FxPlacement{viewW, viewH, pictureW, pictureH};
}

void ExpectLine(const float* got, std::initializer_list<float> want) {
  int i = 0;
  for (float w : want) EXPECT_NEAR(got[i++], w, 1e-5f) << "component " << i - 1;
}

TEST(FxPlacement, AnUnplacedCentreTakesThePublishedPictureCentre) {
  CentreProbe fx;
  fx.placed = 0;
  EXPECT_TRUE(fx.PlaceOnView(Sizes(800, 600, 1000, 500)));
  EXPECT_EQ(fx.centre.Get(), (Vec3{500, 250, 0}));
  EXPECT_EQ(fx.placed, 1);
  float c[2];
  fx.CentreInView(c);  // in the fractions of the picture the view holds
  EXPECT_FLOAT_EQ(c[0], 500.0f / 800.0f);
  EXPECT_FLOAT_EQ(c[1], 250.0f / 600.0f);
}

TEST(FxPlacement, AStoredCentreStaysAndNoPictureLeavesTheFlagClear) {
  CentreProbe stored;
  stored.centre.Assign({10, 20, 0});
  stored.PlaceOnView(Sizes(800, 600, 800, 600));
  EXPECT_EQ(stored.centre.Get(), (Vec3{10, 20, 0}));

  CentreProbe early;  // placed before any picture was published
  early.placed = 0;
  early.centre.Assign({1, 2, 0});
  early.PlaceOnView(Sizes(0, 0, 0, 0));
  EXPECT_EQ(early.placed, 0);
  EXPECT_EQ(early.centre.Get(), (Vec3{1, 2, 0}));
  float c[2];
  early.CentreInView(c);
  EXPECT_EQ(c[0], 0.0f);  // no view: no division
  EXPECT_EQ(c[1], 0.0f);
  early.PlaceOnView(Sizes(640, 480, 640, 480));
  EXPECT_EQ(early.centre.Get(), (Vec3{320, 240, 0}));
}

TEST(FxPlacement, LinesFollowTheViewTheyArePlacedIn) {
  LineProbe fx;
  fx.centre.Assign({400, 300, 0});
  EXPECT_EQ(fx.Ln()[2], 0.0f);  // nothing before the first placement
  EXPECT_TRUE(fx.PlaceOnView(Sizes(800, 600, 800, 600)));
  ExpectLine(fx.Ln(), {0, 1, -0.5f});  // the horizontal line v = 0.5
  ExpectLine(fx.Lt(), {1, 0, -0.5f});  // the vertical line u = 0.5
  EXPECT_FALSE(fx.PlaceOnView(Sizes(800, 600, 800, 600)));  // same sizes: nothing to do
  // A view holding a picture twice as wide: the same centre is a quarter across.
  EXPECT_TRUE(fx.PlaceOnView(Sizes(1600, 600, 800, 600)));
  ExpectLine(fx.Ln(), {0, 1, -0.5f});
  ExpectLine(fx.Lt(), {1, 0, -0.25f});
}

TEST(FxPlacement, ATurnedLineThroughAnOffCentrePoint) {
  LineProbe fx;
  fx.centre.Assign({200, 150, 0});
  fx.line_angle.Set(90);  // X' points along +y: the line through the centre is vertical
  fx.PlaceOnView(Sizes(800, 600, 800, 600));
  ExpectLine(fx.Ln(), {1, 0, -0.25f});
  ExpectLine(fx.Lt(), {0, -1, 0.25f});
  // Each line holds the centre: A u + B v + C = 0 at (0.25, 0.25).
  EXPECT_NEAR(fx.Ln()[0] * 0.25f + fx.Ln()[1] * 0.25f + fx.Ln()[2], 0.0f, 1e-6f);
  EXPECT_NEAR(fx.Lt()[0] * 0.25f + fx.Lt()[1] * 0.25f + fx.Lt()[2], 0.0f, 1e-6f);
}

TEST(FxPlacement, ACloneIsPlacedAgainstItsOwnView) {
  LineProbe fx;
  fx.PlaceOnView(Sizes(800, 600, 800, 600));
  auto clone = CloneOf(fx);
  EXPECT_TRUE(clone->PlaceOnView(Sizes(800, 600, 800, 600)));
}

TEST(FxPlacement, LineParametersAfterTheCommonOnes) {
  LineProbe fx;
  fx.centre.Assign({400, 300, 0});
  fx.PlaceOnView(Sizes(800, 600, 800, 600));
  RecordingDrawTarget target(fx);  // 800 x 400 as the renderer reports it
  fx.Render(target);
  EXPECT_EQ(target.calls, (Calls{"Scale = 2 1 0.5 1", "Mask = image 0", "Background = background", "technique Main",
                                 "Center = 0.5 0.5", "Ln = 0 1 -0.5", "Lt = 1 0 -0.5", "t = 0 -1", "n = 1 0"}));
}

}  // namespace
}  // namespace zv::test
