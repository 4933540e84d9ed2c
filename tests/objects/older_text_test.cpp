// The text objects of older documents: the drawing sequence with the second image and the
// shadow, the shadow's shift and colour, the scrolling window, offset and opacity, the
// link's hit test, and their stored records.
#include <gtest/gtest.h>

#include "document/timeline.h"
#include "objects/text/core/older_texts.h"
#include "objects/text/core/text_pointer.h"
#include "objects/text/core/text_registration.h"
#include "particles/systems/engine_test_support.h"

namespace zv::test {
namespace {

using Calls = std::vector<std::string>;

// Called by the two record tests ahead of their first RoundTrip. The drawing, scrolling and link
// tests build their objects directly and do without it.
void RegisterTexts() {
  static constexpr AreaRegistrar kAreas[] = {RegisterParticleSystemClasses, RegisterTextClasses};
  RegisterDocumentClasses(kAreas);
}

// A time line held at a state and value, with a cycle of a given length.
class CycledTimeLine final : public MRV_Timing {
 public:
  // Hands the time back and touches neither state nor value, so an update of the owning timing
  // cannot move a line that HoldLine has set.
  float Update(float now) override { return now; }
  void Reset() override {}
  void Write(WriteContext&) const override {}
  float GetCycleLength() const override { return cycle; }
  // The scrolling rate divides the way travelled by this length: 1.5 image lengths over a cycle of
  // 10 give 0.15 per second.
  float cycle = 0;
};

// The new line is handed to a KL_SafePtr at once, so the returned pointer is only borrowed and a
// caller must not delete it.
CycledTimeLine* HoldLine(MRV_SmartTiming& timing, int32_t state, float value, float cycle) {
  auto* line = new CycledTimeLine;
  line->state = state;
  line->value = value;
  line->cycle = cycle;
  timing.SetTiming(KL_SafePtr<MRV_Timing>(line));
  return line;
}

template <class T>
struct Text {
  // Nothing is attached yet: a test first sets the shadow, direction or time line on the object
  // and then calls Attach, which works from those values.
  explicit Text(uint32_t imageWidth = 256, uint32_t imageHeight = 64, size_t images = 1) {
    object.corners.SetCentered(100, 50, {200, 150, 0});  // 150..250, 125..175
    // The links all name the same file. The size the tests calculate with comes from the sprite
    // below, and the recorded frame number tells which image was drawn.
    for (size_t i = 0; i < images; ++i)
      object.properties.images.push_back(std::make_unique<KL_ImageFileLink>(KL_FileLink3(u"text.png")));
    mech.sprite = Sprite(imageWidth, imageHeight);
  }
  void Attach() { object.AttachMech(&mech); }
  const QuadVertex* Quad() const { return mech.parts.QuadAt(0, 0); }

  // Declared before the object, so it is destroyed after it and the mech given to AttachMech
  // outlives the object that was attached to it.
  TestMech mech;
  T object;
};

TEST(OlderText, AttachesEffect198OfTheModule) {
  Text<KL_StaticText> t;
  t.Attach();
  EXPECT_EQ(t.object.properties.effect.Data(), (FileLinkData{u"common_res.dll", 198}));
  // One quad is enough for every pass: the second image, the shadow and the text each draw part 0
  // again with another texture, shift or technique.
  EXPECT_EQ(t.mech.parts.QuadCount(0), 1u);
}

// The call lists are compared whole, so the order counts: what is drawn later covers what was
// drawn before, and the text has to come last.
TEST(OlderText, DrawsTheSecondImageUnderTheShadowAndTheText) {
  struct Case {
    size_t images;
    int32_t shadow;
    Calls calls;
  };
  // Each pass sets its shift before it draws. After a shadow the shift has to go back to 0 0, or
  // the text would be drawn displaced as well. With a distance of 4 on an image 256 wide the
  // shadow's shift is 4 / 256 = 0.015625.
  const Case cases[] = {
      {1, 0, {"look", "texture Texture frame 0", "floats Shift 0 0", "draw 0 Main"}},
      {2, 0,
       {"look", "texture Texture frame 1", "floats Shift 0 0", "draw 0 Main", "texture Texture frame 0",
        "floats Shift 0 0", "draw 0 Main"}},
      {1, 1,
       {"look", "texture Texture frame 0", "floats Color 1 1 1 1", "floats Shift 0.015625 0", "draw 0 Shadow",
        "floats Shift 0 0", "draw 0 Main"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.images << " images, shadow " << c.shadow);
    Text<KL_StaticText> t(256, 64, c.images);
    t.object.shadow.Set(c.shadow);
    // Set in the cases without a shadow too, which shows that a distance alone adds no shadow
    // pass.
    t.object.shadow_distance.Set(4);
    t.Attach();
    RecordingParticleTarget target;
    t.object.Render(target);
    EXPECT_EQ(target.calls, c.calls);
  }
}

// Two images are given, so both the second image's pass and the text's pass have to be held back.
// The look is still applied, as it comes before either check.
TEST(OlderText, WithoutEffectOrTextNothingIsDrawn) {
  Text<KL_StaticText> t(256, 64, 2);
  t.Attach();
  RecordingParticleTarget target;
  target.has_effect = false;
  t.object.Render(target);
  EXPECT_EQ(target.calls, (Calls{"look"}));
  // The target appends to its list, so the calls of the first Render must go before the second is
  // compared.
  target.calls.clear();
  // The effect is put back so that the missing texture frame is the only reason left for drawing
  // nothing.
  target.has_effect = true;
  target.has_frame = false;
  t.object.Render(target);
  EXPECT_EQ(target.calls, (Calls{"look"}));
}

TEST(OlderText, ShadowShiftAndColour) {
  struct Case {
    uint32_t degrees, distance, width, height;
    float x, y;
  };
  // The shift is the distance in pixels over the image size, turned by the direction: u = cos x
  // distance / width and v = -sin x distance / height. At 180 degrees, 2 pixels of a width of 100
  // give -0.02.
  const Case cases[] = {
      {0, 4, 256, 64, 4.0f / 256, 0},
      {90, 8, 256, 64, 0, -8.0f / 64},   // up: v runs down
      {180, 2, 100, 50, -0.02f, 0},
      {0, 4, 0, 0, 0, 0},                // an image without a size: no shift, no division
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.degrees << " degrees");
    Text<KL_StaticText> t(c.width, c.height);
    t.object.shadow_direction.Set(c.degrees);
    t.object.shadow_distance.Set(c.distance);
    t.Attach();
    const float s[2] = {0, 0};
    float out[2];
    t.object.ShadowShift(s, out);
    // Compared with a tolerance because the sine and cosine of 90 or 180 degrees in floats come
    // out close to 0, not exactly 0.
    EXPECT_NEAR(out[0], c.x, 1e-6f);
    EXPECT_NEAR(out[1], c.y, 1e-6f);
  }
  Text<KL_StaticText> t;
  t.object.shadow.Set(1);
  // Red sits in the low byte of a stored colour, so this value arrives at the effect as 1 0 0.
  t.object.shadow_colour.color.Set(0x0000FF);
  t.object.shadow_colour.transparency.Set(50);  // alpha byte 127
  t.Attach();
  RecordingParticleTarget target;
  t.object.Render(target);
  // Call 2 is the shadow's colour: it follows the look and the texture and comes before the
  // shadow's shift.
  EXPECT_EQ(target.calls[2], "floats Color 1 0 0 " + RecordingParticleTarget::Text(127.0f / 255.0f));
}

TEST(OlderScrollingText, TheQuadShowsAWindowOfTheImageAlongItsDirection) {
  struct Case {
    int32_t direction;
    uint32_t width, height;
    float window, a, b;
  };
  // The window is the rectangle's length along the direction over the image's length, with a
  // rectangle of 100 x 50. Directions 0 and 1 run along v, 2 and 3 along u. a is the share of u
  // shown and b the share of v; the one across the direction stays 1. A width of 400 gives 100 /
  // 400 = 0.25.
  const Case cases[] = {
      {2, 200, 50, 0.5f, 0.5f, 1},  // along u: 100 of 200 pixels
      {3, 400, 50, 0.25f, 0.25f, 1},
      {0, 100, 200, 0.25f, 1, 0.25f},  // along v: 50 of 200 pixels
      {1, 100, 100, 0.5f, 1, 0.5f},
      {2, 0, 0, 1, 1, 1},  // no image size: the whole image, no division by zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "direction " << c.direction);
    Text<KL_ScrollingTex> t(c.width, c.height);
    t.object.direction.Set(c.direction);
    t.Attach();
    EXPECT_FLOAT_EQ(t.object.window, c.window);
    const QuadVertex* q = t.Quad();
    // Pairs of u and v in vertex order: left bottom, left top, right bottom, right top.
    const float uv[8] = {0, c.b, 0, 0, c.a, c.b, c.a, 0};
    for (int k = 0; k < 4; ++k) {
      EXPECT_FLOAT_EQ(q[k].u, uv[2 * k]);
      EXPECT_FLOAT_EQ(q[k].v, uv[2 * k + 1]);
    }
    EXPECT_FLOAT_EQ(q[0].x, 150);  // left bottom first
    EXPECT_FLOAT_EQ(q[0].y, 175);
  }
}

// The offset starts at the window, 0.5, and falls for directions 0 and 2, or starts at -1 and
// rises for 1 and 3. Either way it covers 1 + 0.5 in one cycle.
TEST(OlderScrollingText, StartsWhereTheImageEntersAndCrossesOncePerCycle) {
  struct Case {
    int32_t direction;
    float start;
  };
  // Window 0.5 along u (directions 2, 3) and along v (0, 1) for a 200 x 100 image.
  const Case cases[] = {{0, 0.5f}, {1, -1}, {2, 0.5f}, {3, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "direction " << c.direction);
    Text<KL_ScrollingTex> t(200, 100);
    t.object.direction.Set(c.direction);
    HoldLine(t.object.timing, kShown, 1, 10);
    t.Attach();
    // Reset puts the offset at its start. The direction and window it depends on must be settled
    // by then, so it follows Attach.
    t.object.Reset();
    EXPECT_FLOAT_EQ(t.object.offset, c.start);
    t.object.Update(0.1f);  // a system step of 0.1 s
    // For direction 2 this is -1.5 / 10 = -0.15 per second, so the step of 0.1 s takes the offset
    // from 0.5 to 0.485.
    const float rate = (c.direction == 1 || c.direction == 3 ? 1.0f : -1.0f) * (1 + 0.5f) / 10;
    EXPECT_NEAR(t.object.offset, c.start + 0.1f * rate, 1e-6f);
  }
}

TEST(OlderScrollingText, WithoutACycleOrHiddenItStaysAtItsStart) {
  Text<KL_ScrollingTex> t(200, 100);
  t.object.direction.Set(2);
  t.Attach();
  t.object.Update(0.1f);  // continuous: no cycle
  EXPECT_FLOAT_EQ(t.object.offset, 0.5f);
  HoldLine(t.object.timing, kHidden, 0, 10);
  // Moved off its start by hand: finding 0.5 again shows that a hidden text is put back, not
  // merely left standing. The cycle of 10 rules out a missing cycle as the cause.
  t.object.offset = 0.1f;
  t.object.Update(0.2f);
  EXPECT_FLOAT_EQ(t.object.offset, 0.5f);
}

TEST(OlderScrollingText, KeepsFullOpacityAndDrawsAtItsOffset) {
  Text<KL_ScrollingTex> t(200, 100);
  t.object.direction.Set(2);
  t.object.properties.colour.color.Set(0x00FF00);
  // Half faded in is the telling case: if the time line's value reached the vertices, their alpha
  // byte would be about 0x7F instead of 0xFF.
  HoldLine(t.object.timing, kFadingIn, 0.5f, 10);
  t.Attach();
  t.object.Reset();
  t.object.Update(0.1f);
  EXPECT_EQ(t.mech.parts.QuadCount(0), 1u);  // its one quad is still drawn
  for (int k = 0; k < 4; ++k) EXPECT_EQ(t.Quad()[k].color, 0xFF00FF00u);
  RecordingParticleTarget target;
  t.object.Render(target);
  EXPECT_EQ(target.calls, (Calls{"look", "texture Texture frame 0",
                                 "floats Shift " + RecordingParticleTarget::Text(t.object.offset) + " 0",
                                 "draw 0 Main"}));
  // Changed after attaching, without another Update: the offset keeps its value, and Render alone
  // decides whether it goes into the u or the v place of the shift.
  t.object.direction.Set(0);
  target.calls.clear();
  t.object.Render(target);
  EXPECT_EQ(target.calls[2], "floats Shift 0 " + RecordingParticleTarget::Text(t.object.offset));
}

TEST(OlderTextLink, HitsInsideItsCornersAndShowsTheHand) {
  // The hook's lambda captures nothing, so the counter has to be static. It is zeroed on the next
  // line because a static keeps its value if the test is repeated in one process.
  static int hands = 0;
  hands = 0;
  SetHandCursorHook([] { ++hands; });
  Text<KL_TextLink> t;
  t.Attach();
  // The edges belong to the link: both outer corners hit, while one pixel further left (149) or
  // further down (176) misses.
  EXPECT_TRUE(t.object.HitTest(150, 125));
  EXPECT_TRUE(t.object.HitTest(250, 175));
  EXPECT_FALSE(t.object.HitTest(149, 150));
  EXPECT_FALSE(t.object.HitTest(200, 176));
  EXPECT_EQ(t.object.OnMouseMove(200, 150), 1);
  EXPECT_EQ(t.object.OnMouseMove(10, 10), 0);
  HoldLine(t.object.timing, kHidden, 0, 0);
  EXPECT_EQ(t.object.OnMouseMove(200, 150), 0);
  // Three moves but one hand: the move outside the corners and the move over the hidden link both
  // returned 0 and left the cursor alone.
  EXPECT_EQ(hands, 1);
  // Taken out again so that later tests do not go on counting here.
  SetHandCursorHook(nullptr);
}

TEST(OlderTextRecords, StaticTextRoundTripsAndItsTransparenciesFollow) {
  RegisterTexts();
  KL_StaticText text;
  // The fields get different values, so two that were read in the wrong order would show up.
  text.style.text.Set(u"Old harbour");
  text.style.face.Set(u"Serif");
  text.style.value1.Set(11);
  text.style.int5.Set(-5);
  text.style.colour3.Set(0x123456);
  text.style.value4.Set(44);
  text.shadow.Set(1);
  text.shadow_colour.color.Set(0x00FF00);
  text.shadow_colour.transparency.Set(40);
  text.shadow_distance.Set(6);
  text.shadow_direction.Set(90);
  text.second_colour.transparency.Set(20);
  text.third_colour.transparency.Set(100);
  text.further_value2.Set(3);
  text.corners.SetCentered(100, 40, {50, 60, 0});
  bool whole = false;
  auto back = RoundTrip(text, &whole);
  ASSERT_TRUE(back);
  EXPECT_TRUE(whole);
  // Comparing the bytes also covers the fields that are not checked by name below.
  EXPECT_EQ(Written(*back), Written(text));
  EXPECT_EQ(back->style.text.Get(), u"Old harbour");
  EXPECT_EQ(back->style.colour3.Get(), 0x123456u);
  EXPECT_EQ(back->shadow_colour.Alpha(), 153);  // 255 - 2.55 x 40
  // 255 - 2.55 x 20 = 204. The third colour, at 100, comes down to exactly 0.
  EXPECT_EQ(back->second_colour.Alpha(), 204);
  EXPECT_EQ(back->third_colour.Alpha(), 0);
  // The axis of 90 degrees has a y of +1; the turn to a negative v happens only when the shadow's
  // shift is worked out.
  EXPECT_NEAR(back->shadow_direction.AxisX().y, 1, 1e-6f);
  // Corner 3 is the right bottom one: 50 + 100 / 2 = 100 and 60 + 40 / 2 = 80.
  EXPECT_EQ(back->corners.corners[3].Get(), (Vec3{100, 80, 0}));
}

TEST(OlderTextRecords, ScrollingAndLinkRoundTrip) {
  RegisterTexts();
  KL_ScrollingTex scrolling;
  scrolling.direction.Set(3);
  scrolling.style.text.Set(u"credits");
  bool whole = false;
  auto s = RoundTrip(scrolling, &whole);
  ASSERT_TRUE(s);
  EXPECT_TRUE(whole);
  EXPECT_EQ(s->direction.Get(), 3);
  EXPECT_EQ(s->style.text.Get(), u"credits");
  EXPECT_EQ(Written(*s), Written(scrolling));

  KL_TextLink link;
  link.link.Set(5);
  auto l = RoundTrip(link, &whole);
  ASSERT_TRUE(l);
  EXPECT_TRUE(whole);
  EXPECT_EQ(l->link.Get(), 5u);
  // Clone hands over a new object through a base pointer, and the unique_ptr takes ownership of
  // it. The cast below then requires the copy to be a KL_TextLink again.
  std::unique_ptr<MRV_ParticleSystemCtrl> copy(l->Clone());
  EXPECT_EQ(dynamic_cast<KL_TextLink*>(copy.get())->link.Get(), 5u);
}

}  // namespace
}  // namespace zv::test
