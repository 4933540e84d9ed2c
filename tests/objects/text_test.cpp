// The text objects: the quad of the rendered text, the scrolling window and positions,
// the link's hit test and cursor, the drawing sequences, and the stored records at every
// version they read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "document/timeline.h"
#include "objects/text/core/text_objects.h"
#include "objects/text/core/text_pointer.h"
#include "objects/text/core/text_registration.h"
#include "support/recording_draw_target.h"
#include "sprite_test_support.h"
#include "view_size_scope.h"

namespace zv::test {
namespace {

using Calls = std::vector<std::string>;

// The class table must know the text classes before a record naming them can be built, so ReadText
// and RoundTripText both call this first. It therefore runs many times in one program, and
// repeated registration has to stay harmless.
void RegisterTexts() {
  static constexpr AreaRegistrar kAreas[] = {RegisterTextClasses};
  RegisterDocumentClasses(kAreas);
}

// Returns the object built from a finished record. The caller's whole flag goes straight on to
// ReadObject; the tests of older versions expect it true as well as a non-null result, because an
// object alone does not prove that its record was read through.
template <class T>
std::unique_ptr<T> ReadText(const std::vector<uint8_t>& bytes, bool* whole = nullptr) {
  RegisterTexts();
  return ReadObject<T>(bytes, whole);
}

// Writes the object with the current writer and reads the result back, so a test sees what
// survives storage. Registration is needed for the reading half.
template <class T>
std::unique_ptr<T> RoundTripText(const T& object) {
  RegisterTexts();
  return RoundTripObject(object);
}

// Bounds in view pixels with y growing downwards, so top is the smallest y and bottom the largest.
struct Extent {
  float left, top, right, bottom;
};

// Starts from corner 0 and widens over corners 1 to 3, which makes the result independent of the
// order in which the corners are stored. The pointer must lead to four vertices.
Extent QuadExtent(const SpriteVertex* q) {
  Extent e{q[0].x, q[0].y, q[0].x, q[0].y};
  for (int k = 1; k < 4; ++k) {
    e.left = std::min(e.left, q[k].x);
    e.right = std::max(e.right, q[k].x);
    e.top = std::min(e.top, q[k].y);
    e.bottom = std::max(e.bottom, q[k].y);
  }
  return e;
}

// The position is the centre of the quad. A width of 300 about x 400 gives 400 - 150 = 250 to 550,
// and a height of 40 about y 300 gives 280 to 320.
TEST(StaticText, DrawsOneQuadOfItsSizeAtItsPositionInItsTint) {
  ScopedViewSize view(800, 600);
  KL_StaticTextConstructor text;
  text.width.Set(300);
  text.height.Set(40);
  text.position.Set({400, 300, 0});
  Sprites<KL_StaticTextConstructor> s(text);
  s.Step(0.1f);
  ASSERT_EQ(s.set.DrawCount(), 1u);
  const Extent e = QuadExtent(s.Quad(0));
  EXPECT_FLOAT_EQ(e.left, 250);
  EXPECT_FLOAT_EQ(e.right, 550);
  EXPECT_FLOAT_EQ(e.top, 280);
  EXPECT_FLOAT_EQ(e.bottom, 320);
  EXPECT_EQ(s.Quad(0)[0].color, 0xFFFF0000u);  // red by default, opaque
}

// A freshly constructed text already counts as placed, with a usable key of its own. LoadResources
// therefore has two paths, and placed selects between them: keep everything, or treat the object
// as new.
TEST(StaticText, DefaultsAndPlacement) {
  ScopedViewSize view(800, 600);
  KL_StaticTextConstructor text;
  EXPECT_EQ(text.timing.time_mode.Get(), 1);
  EXPECT_EQ(text.timing.flags & 0x1, 0x1);
  EXPECT_EQ(text.class_marker, 2);
  EXPECT_EQ(text.font.Get(), FontData{});
  EXPECT_TRUE(text.texture_key.flag);
  EXPECT_FALSE(text.texture_key.guid.IsNull());

  // Copied before any load, since the second LoadResources replaces the key inside the object and
  // the old one is needed for the comparison.
  const TextTextureKey stored = text.texture_key;
  text.position.Set({10, 20, 0});
  text.LoadResources();  // placed: keeps its key and place
  EXPECT_EQ(text.texture_key, stored);
  EXPECT_EQ(text.position.Get(), (Vec3{10, 20, 0}));
  // The centre is half of the 800 x 600 view, (400, 300). LoadResources also sets placed back to
  // 1, so loading once more would keep this key and position.
  text.placed = 0;  // a new object: a fresh key, the view's centre
  text.LoadResources();
  EXPECT_NE(text.texture_key.guid, stored.guid);
  EXPECT_EQ(text.texture_key.name, u"");
  EXPECT_EQ(text.position.Get(), (Vec3{400, 300, 0}));
  EXPECT_EQ(text.placed, 1);
}

// The rendered text is no file, so its image entry carries a null link and is identified by the
// guid of the texture key alone. The effect is an ordinary file link.
TEST(StaticText, DeclaresItsEffectAndTheRenderedTextUnderItsKey) {
  KL_StaticTextConstructor text;
  text.effect_link.Assign({u"text.fxo", 3});
  ResourceList list;
  text.DeclareResources(list);
  ASSERT_NE(list.effect(), nullptr);
  EXPECT_EQ(list.effect()->Data(), (FileLinkData{u"text.fxo", 3}));
  ASSERT_EQ(list.images().size(), 1u);
  EXPECT_EQ(list.images()[0].parameter, "Texture1");
  EXPECT_EQ(list.images()[0].link, nullptr);
  EXPECT_EQ(list.images()[0].guid.guid, text.texture_key.guid.Bytes());
}

// SetEffectParams returns false whether or not it drew, so the recorded calls are what tells the
// two cases apart. They accumulate in the target and are cleared before the next case.
TEST(StaticText, DrawsItsQuadThroughCommonVretexColorAndNothingWithoutItsTexture) {
  KL_StaticTextConstructor text;
  RecordingDrawTarget target(text);
  EXPECT_FALSE(text.SetEffectParams(target));
  EXPECT_EQ(target.calls, (Calls{"technique CommonVretexColor", "Texture1 = image 0", "draw layer 0 effect 0+1"}));
  target.calls.clear();
  target.textures = 0;
  EXPECT_FALSE(text.SetEffectParams(target));
  EXPECT_TRUE(target.calls.empty());
  target.has_effect = false;  // the level itself asks nothing of a missing effect
  // The texture is put back so that the missing effect is the one reason left for drawing nothing.
  target.textures = 1;
  text.RenderEffect(target);
  EXPECT_TRUE(target.calls.empty());
}

// The quad shows as many texels as it has pixels: 300 of 600 across gives u from 0 to 0.5, and 40
// of 40 down gives v from 0 to 1.
TEST(ScrollingText, ShowsTheTexturesStartAtOneTexelAPixel) {
  ScopedViewSize view(800, 600);
  KL_ScrollingTextConstructor text;
  text.width.Set(300);
  text.height.Set(40);
  text.texture_width = 600;
  text.texture_height = 40;
  Sprites<KL_ScrollingTextConstructor> s(text);
  s.Step(0.1f);
  EXPECT_FLOAT_EQ(s[0].u_range[0], 0);
  EXPECT_FLOAT_EQ(s[0].u_range[1], 0.5f);
  EXPECT_FLOAT_EQ(s[0].v_range[0], 0);
  EXPECT_FLOAT_EQ(s[0].v_range[1], 1);
  // Checks that the range also reaches the vertices. Taking the largest u of the four corners
  // avoids relying on their order.
  float umax = 0;
  for (int k = 0; k < 4; ++k) umax = std::max(umax, s.Quad(0)[k].u);
  EXPECT_FLOAT_EQ(umax, 0.5f);
}

// Older records store no texture size: the texture is taken to be the quad's own size
// instead of dividing by zero.
TEST(ScrollingText, ATextureWithoutASizeIsTheQuadsOwn) {
  KL_ScrollingTextConstructor text;
  text.width.Set(300);
  text.height.Set(40);
  EXPECT_FLOAT_EQ(text.UExtent(), 1);
  EXPECT_FLOAT_EQ(text.VExtent(), 1);
}

// One call advances the position by dt / period along the axis of the direction, then derives the
// shift in quad sizes from it. Directions 0 and 1 move the horizontal position up and down, 2 and
// 3 the vertical one, which starts at 1/3 so that the shift begins at 0.
TEST(ScrollingText, ScrollPositionsAndShiftsByDirection) {
  struct Case {
    int32_t direction;
    uint32_t period;
    float dt;
    float horizontal, vertical, shift_x, shift_y;
  };
  // For direction 2, 2.5 / 10 adds 0.25 to 1/3, and 3 x 0.5833 - 1 = 0.75. In the row with period
  // 4, 5 / 4 = 1.25 keeps just its fraction 0.25. A horizontal position resting at 0 gives a shift
  // of 1, one whole quad away, and not the -1 of the formula.
  const Case cases[] = {
      {0, 10, 2.5f, 0.25f, 1.0f / 3, -0.25f, 0},  // 3 x 0.25 - 1
      {1, 10, 2.5f, -0.25f, 1.0f / 3, 0.25f, 0},  // 3 x -0.25 + 1
      {2, 10, 2.5f, 0, 1.0f / 3 + 0.25f, 0, 0.75f},
      {3, 10, 2.5f, 0, 1.0f / 3 - 0.25f, 0, -0.75f},
      {0, 4, 5.0f, 0.25f, 1.0f / 3, -0.25f, 0},   // past a whole position
      {2, 10, 0, 0, 1.0f / 3, 0, 0},              // the vertical start: the text in place
      {0, 0, 2.5f, 0, 1.0f / 3, 1, 0},            // a period of 0 stands still
      {3, 0, 2.5f, 0, 1.0f / 3, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "direction " << c.direction << " period " << c.period);
    KL_ScrollingTextConstructor text;
    text.direction.Set(c.direction);
    text.scroll_period.Set(c.period);
    text.AdvanceScroll(c.dt);
    EXPECT_NEAR(text.horizontal_position, c.horizontal, 1e-6f);
    EXPECT_NEAR(text.vertical_position, c.vertical, 1e-6f);
    EXPECT_NEAR(text.shift_x, c.shift_x, 1e-5f);
    EXPECT_NEAR(text.shift_y, c.shift_y, 1e-5f);
    // A period of 0 must not reach the division: an infinity or NaN here would go on into the
    // ScrollShift parameter of the effect.
    EXPECT_TRUE(std::isfinite(text.shift_x) && std::isfinite(text.shift_y));
  }
}

// While hidden, the positions are set to 0 and not to the vertical start of 1/3. The shift of 1
// puts the text a whole quad height away, so it scrolls in afresh when it is shown again.
TEST(ScrollingText, HiddenItStartsOver) {
  KL_ScrollingTextConstructor text;
  text.direction.Set(2);
  text.scroll_period.Set(10);
  text.AdvanceScroll(1);
  HoldTimeLine(text.timing, kHidden, 0);
  text.AdvanceScroll(1);
  EXPECT_EQ(text.vertical_position, 0);
  EXPECT_EQ(text.horizontal_position, 0);
  EXPECT_FLOAT_EQ(text.shift_y, 1);
}

TEST(ScrollingText, TheViewClockMovesItAndTheShiftReachesScrollText) {
  ScopedViewSize view(800, 600);
  KL_ScrollingTextConstructor text;
  text.width.Set(300);
  text.height.Set(40);
  // The texture is twice the quad in both directions, so each extent is 0.5. A shift passed on in
  // quad widths without that factor would show up as -0.4 in the recorded call.
  text.texture_width = 600;
  text.texture_height = 80;
  text.scroll_period.Set(1);
  text.direction.Set(0);
  Sprites<KL_ScrollingTextConstructor> s(text);
  s.Step(0.1f);
  s.Step(0.2f);  // 0.2 s in all at speed 50 (real time)
  EXPECT_NEAR(text.horizontal_position, 0.2f, 1e-5f);
  RecordingDrawTarget target(text);
  EXPECT_FALSE(text.SetEffectParams(target));
  // shift x 3 x 0.2 - 1 = -0.4 quad widths, half a texture a quad.
  EXPECT_EQ(target.calls, (Calls{"technique ScrollText", "Texture1 = image 0", "ScrollShift = -0.2 0",
                                 "draw layer 0 effect 0+1"}));
}

// Counts how often the hand cursor is asked for during one test. The hook is process-wide and its
// lambda captures nothing, hence the static counter, zeroed on construction. The destructor
// removes the hook so that later tests do not run it.
struct HandCursorCount {
  HandCursorCount() {
    count = 0;
    SetHandCursorHook([] { ++count; });
  }
  ~HandCursorCount() { SetHandCursorHook(nullptr); }
  static inline int count = 0;
};

// The halves are cut to whole pixels, 150 and 20, and the edges belong to the link: x 250 to 550,
// y 280 to 320. With an exact half of 150.5 the point at x 249.5 would lie on the edge and hit.
TEST(TextLink, HitsItsQuadWithHalvesInWholePixels) {
  KL_TextLinkConstructor link;
  link.width.Set(301);  // half 150
  link.height.Set(41);  // half 20
  link.position.Set({400, 300, 0});
  struct Case {
    float x, y;
    bool hit;
  };
  const Case cases[] = {{400, 300, true},  {250, 280, true},  {550, 320, true},  {249.5f, 300, false},
                        {550.5f, 300, false}, {400, 279, false}, {400, 321, false}};
  for (const Case& c : cases) EXPECT_EQ(link.HitTest(c.x, c.y), c.hit) << c.x << ", " << c.y;
}

// A hit returns 1 and calls the hook; a miss returns 0 and leaves it alone. The later points on
// the hidden link use the same spot as the first hit, so only the time line can account for the
// different answer, and the click there adds no call either.
TEST(TextLink, ShowsTheHandOverItOnlyWhileNotHidden) {
  HandCursorCount hand;
  KL_TextLinkConstructor link;
  link.width.Set(300);
  link.height.Set(40);
  link.position.Set({400, 300, 0});
  EXPECT_EQ(link.OnMouseMove(400, 300), 1);
  EXPECT_EQ(HandCursorCount::count, 1);
  EXPECT_EQ(link.OnMouseMove(100, 100), 0);
  HoldTimeLine(link.timing, kHidden, 0);
  EXPECT_EQ(link.OnMouseMove(400, 300), 0);
  link.OnClick(400, 300);
  EXPECT_EQ(HandCursorCount::count, 1);
}

// With the doubling source, (60, 60) becomes (120, 120), inside the link's 50 to 150, while (100,
// 100) becomes (200, 200), outside. A source that yields no point makes the test a miss, whereas
// no source at all leaves the point as it is.
TEST(TextLink, AWindowPointGoesThroughTheInstalledMapping) {
  KL_TextLinkConstructor link;
  link.width.Set(100);
  link.height.Set(100);
  link.position.Set({100, 100, 0});
  SetPointerToViewSource([](float x, float y) -> std::optional<ViewPoint> { return ViewPoint{x * 2, y * 2}; });
  EXPECT_TRUE(link.HitTest(60, 60));
  EXPECT_FALSE(link.HitTest(100, 100));
  SetPointerToViewSource([](float, float) -> std::optional<ViewPoint> { return std::nullopt; });
  EXPECT_FALSE(link.HitTest(100, 100));
  // Needed beyond the check that follows: the source is process-wide and would otherwise go on
  // mapping points in later tests.
  SetPointerToViewSource(nullptr);
  EXPECT_TRUE(link.HitTest(100, 100));
}

// ---- stored records

void WriteFont(DocumentWriter& w, const FontData& f) {
  // The fields are stored bare, one after another, so this order is the layout the font reader has
  // to meet. Swapping two lines would shift everything behind them.
  w.WriteParamValue(f.size);
  w.WriteUInt(static_cast<uint32_t>(f.weight));
  w.WriteParamValue(f.style);
  w.WriteWString(f.face);
}

// The values differ from one another, and one option is negative to show that the sign survives.
TEST(TextRecords, StaticTextRoundTripsEveryField) {
  ScopedViewSize view(800, 600);
  KL_StaticTextConstructor text;
  text.text_option_1.Set(3);
  text.text_option_2.Set(-4);
  text.text.Set(u"Harbour lights");
  text.font.Set(FontData{48, 400, 1, u"DejaVu Serif"});
  // The flag is stored as false because a new text has it true; a reader that skipped it would
  // leave true and fail the comparison of the keys.
  text.texture_key = {*ParseBracedGuid(u"{01234567-89AB-CDEF-0123-456789ABCDEF}"), u"caption", false};
  text.width.Set(320);
  text.height.Set(64);
  text.position.Set({100, 200, 0});
  auto back = RoundTripText(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->text_option_1.Get(), 3);
  EXPECT_EQ(back->text_option_2.Get(), -4);
  EXPECT_EQ(back->text.Get(), u"Harbour lights");
  EXPECT_EQ(back->font.Get(), (FontData{48, 400, 1, u"DejaVu Serif"}));
  EXPECT_EQ(back->texture_key, text.texture_key);
  EXPECT_EQ(back->width.Get(), 320u);
  EXPECT_EQ(back->position.Get(), (Vec3{100, 200, 0}));
}

// Version 2 has no texture key between the font and the base level. The reader must leave the key
// made by the constructor in place, which is why it is neither null nor equal to that of the
// object used for writing.
TEST(TextRecords, VersionTwoKeepsItsFreshKey) {
  ScopedViewSize view(800, 600);
  KL_StaticTextConstructor source;
  DocumentWriter w;
  w.WriteLevel(u"KL_StaticTextConstructor", 2);
  w.WriteParamValue(1);
  w.WriteParamValue(2);
  w.WriteWString(u"old");
  WriteFont(w, FontData{});
  WriteContext ctx = w.Context();
  // The qualified call writes the base level alone. A virtual call would add the text level again,
  // at its current version.
  source.KL_StatBaseFXCtrl::WriteLevel(ctx);
  bool whole = false;
  auto old = ReadText<KL_StaticTextConstructor>(w.Take(), &whole);
  ASSERT_TRUE(old);
  EXPECT_TRUE(whole);
  EXPECT_EQ(old->text.Get(), u"old");
  EXPECT_FALSE(old->texture_key.guid.IsNull());
  EXPECT_NE(old->texture_key.guid, source.texture_key.guid);
}

// Builds a version 1 record by hand: after the font come four times, in the order fade in, fade
// out, shown, hidden, and then the base level as the current writer stores it.
std::vector<uint8_t> VersionOneText(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  KL_StaticTextConstructor source;
  DocumentWriter w;
  w.WriteLevel(u"KL_StaticTextConstructor", 1);
  w.WriteParamValue(0);
  w.WriteParamValue(0);
  w.WriteWString(u"oldest");
  WriteFont(w, FontData{});
  for (uint32_t v : {a, b, c, d}) w.WriteUInt(v);
  WriteContext ctx = w.Context();
  source.KL_StatBaseFXCtrl::WriteLevel(ctx);
  return w.Take();
}

// The stored times are divided by ten as whole numbers, so 2009 becomes 200. Minimum and maximum
// receive the same value, which makes the random time line run with fixed lengths, as the old
// record asked.
TEST(TextRecords, VersionOneTimingBecomesARandomTimeLine) {
  ScopedViewSize view(800, 600);
  bool whole = false;
  auto old = ReadText<KL_StaticTextConstructor>(VersionOneText(500, 700, 3000, 2009), &whole);
  ASSERT_TRUE(old);
  EXPECT_TRUE(whole);
  EXPECT_EQ(old->timing.Kind(), kRandom);
  auto* line = dynamic_cast<MRV_RandomTimeLine*>(old->timing.TimeLine());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->hidden.min.Get(), 200u);  // d / 10
  EXPECT_EQ(line->hidden.max.Get(), 200u);
  EXPECT_EQ(line->shown.min.Get(), 300u);   // c / 10
  EXPECT_EQ(line->shown.max.Get(), 300u);
  EXPECT_EQ(line->fade_in.Get(), 50u);      // a / 10
  EXPECT_EQ(line->fade_out.Get(), 70u);     // b / 10

  // Without a shown time the text keeps its own time line.
  auto plain = ReadText<KL_StaticTextConstructor>(VersionOneText(500, 700, 0, 2000), &whole);
  ASSERT_TRUE(plain);
  EXPECT_TRUE(whole);
  EXPECT_NE(plain->timing.Kind(), kRandom);
}

// Version 1 ends its own level after period and direction. The texture width then stays 0, the
// case in which the quad's own size is used, and the nested text level must still be read in step.
TEST(TextRecords, ScrollingTextAtBothVersions) {
  ScopedViewSize view(800, 600);
  KL_ScrollingTextConstructor text;
  text.scroll_period.Set(12);
  text.direction.Set(3);
  text.texture_width = 640;
  text.texture_height = 48;
  text.text.Set(u"ticker");
  auto back = RoundTripText(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->scroll_period.Get(), 12u);
  EXPECT_EQ(back->direction.Get(), 3);
  EXPECT_EQ(back->texture_width, 640);
  EXPECT_EQ(back->texture_height, 48);
  EXPECT_EQ(back->text.Get(), u"ticker");

  DocumentWriter w;
  w.WriteLevel(u"KL_ScrollingTextConstructor", 1);
  w.WriteUInt(7);
  w.WriteParamValue(2);
  WriteContext ctx = w.Context();
  // Writes the text level and those beneath it, leaving out the scrolling level, which was just
  // written by hand at version 1.
  text.KL_StaticTextConstructor::WriteLevel(ctx);
  bool whole = false;
  auto old = ReadText<KL_ScrollingTextConstructor>(w.Take(), &whole);
  ASSERT_TRUE(old);
  EXPECT_TRUE(whole);
  EXPECT_EQ(old->scroll_period.Get(), 7u);
  EXPECT_EQ(old->direction.Get(), 2);
  EXPECT_EQ(old->texture_width, 0);
  EXPECT_EQ(old->text.Get(), u"ticker");
}

TEST(TextRecords, TextLinkRoundTrips) {
  ScopedViewSize view(800, 600);
  KL_TextLinkConstructor link;
  link.link.Set(9);
  link.text.Set(u"more");
  auto back = RoundTripText(link);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->link.Get(), 9u);
  EXPECT_EQ(back->text.Get(), u"more");
  // Clone hands over a raw pointer that the caller owns. The copy keeps the texture key, so it
  // refers to the same rendered text as its source.
  std::unique_ptr<KL_BaseSpriteProp> copy(back->Clone());
  auto* typed = dynamic_cast<KL_TextLinkConstructor*>(copy.get());
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->link.Get(), 9u);
  EXPECT_EQ(typed->texture_key, back->texture_key);
}

}  // namespace
}  // namespace zv::test
