// The text objects on a device under Wine: the rendered text, kept under the object's GUID
// key in a resource manager read from an embedded record, lands on its quad in its tint and
// nowhere else; a scrolling text runs through its quad; the older texts draw their image
// with effect 198 of common_res.dll (beside the test) and their shadow beside it; without
// the rendered text or its effect the picture stays bare; a device reset in the middle.
#include <d3dx9.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "compiled_effects.h"
#include "objects/sprites/fx_sprite_objs.h"
#include "objects/sprites/sprites_runtime.h"
#include "objects/text/core/older_texts.h"
#include "objects/text/core/text_objects.h"
#include "objects/text/text_runtime.h"
#include "particles/systems/particle_system_mech.h"
#include "particles/systems/systems_runtime.h"
#include "runtime/show_core/doc_res_record.h"
#include "support/d3d_test_device.h"
#include "support/object_device_test.h"

namespace zv {
namespace {

using test::PixelImage;

constexpr UINT kSize = 128;
constexpr int64_t kTextEffect = 61, kOldImage = 62;
const char16_t kTitleGuid[] = u"{11111111-2222-3333-4444-555555555555}";
const char16_t kHalvesGuid[] = u"{11111111-2222-3333-4444-666666666666}";

// An uncompressed A8R8G8B8 DDS of w x h (top row first) whose pixel (x, y) has the ARGB
// colour `at` gives: the text images carry their coverage in alpha.
std::vector<uint8_t> Dds(int w, int h, const std::function<uint32_t(int, int)>& at) {
  std::vector<uint8_t> b(128 + size_t(w) * h * 4, 0);
  auto put32 = [&](size_t pos, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[pos + i] = uint8_t(v >> (8 * i));
  };
  b[0] = 'D', b[1] = 'D', b[2] = 'S', b[3] = ' ';
  put32(4, 124);
  put32(8, 0x100F);  // caps, height, width, pitch, pixel format
  put32(12, uint32_t(h));
  put32(16, uint32_t(w));
  put32(20, uint32_t(w) * 4);
  put32(76, 32);
  put32(80, 0x41);  // RGB with alpha
  put32(88, 32);
  put32(92, 0x00FF0000);
  put32(96, 0x0000FF00);
  put32(100, 0x000000FF);
  put32(104, 0xFF000000);
  put32(108, 0x1000);  // a texture
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) put32(128 + (size_t(y) * w + x) * 4, at(x, y));
  return b;
}

using test::StoredEntry;
using test::StoredFile;

DocResRecord::GuidFile GuidEntry(const char16_t* guid, const std::vector<uint8_t>& bytes) {
  DocResRecord::GuidFile entry;
  entry.guid = *ParseBracedGuid(guid);
  entry.file = FileBytes(u"text.dds");
  entry.file.SetBytes(bytes.data(), int32_t(bytes.size()));
  return entry;
}

// The lit pixels' bounding box {left, top, right, bottom}, or all -1 when none is lit.
std::vector<int> LitBox(const PixelImage& image, uint32_t threshold = 0x20) { return test::LitBox(image, threshold); }

// Each edge of the box within a pixel of where it is expected.
void ExpectBoxNear(const std::vector<int>& box, const std::vector<int>& expected) {
  ASSERT_EQ(box.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(box[i], expected[i], 1) << "edge " << i;
}

class TextDeviceTest : public test::ObjectDeviceTest {
 protected:
  void SetUp() override {
    DocResRecord record;
    const std::vector<uint8_t> effect = test::CompiledEffectBytes("text");
    ASSERT_FALSE(effect.empty());
    record.storedFiles.push_back(StoredEntry(u"text.fxo", kTextEffect, effect));
    record.guidFiles.push_back(GuidEntry(kTitleGuid, Dds(32, 16, [](int, int) { return 0xFFFFFFFFu; })));
    record.guidFiles.push_back(
        GuidEntry(kHalvesGuid, Dds(32, 16, [](int x, int) { return x < 16 ? 0xFFFFFFFFu : 0x00FFFFFFu; })));
    record.images.push_back(StoredEntry(u"old.dds", kOldImage, {StoredFile(u"old.dds", Dds(32, 16, [](int x, int y) {
                                                                  return x >= 8 && x < 24 && y >= 4 && y < 12 ? 0xFFFFFFFFu
                                                                                                             : 0x00FFFFFFu;
                                                                }))}));
    // A black picture as large as the view.
    SetUpScene(kSize, &record, 0xFF000000u);
    if (HasFatalFailure()) return;
    InstallSpriteRuntime();
    InstallParticleSystemRuntime();
    InstallTextRuntime();
  }

  MRV_RenderObj* Make(KL_ABObj_Constructor& description) { return MakeObject<MRV_RenderObj>(description); }

  static void Place(KL_StaticTextConstructor& text, const char16_t* guid) {
    text.effect_link.Assign({u"text.fxo", kTextEffect});
    text.texture_key.guid = *ParseBracedGuid(guid);
    text.position.Set({64, 64, 0});
    text.width.Set(32);
    text.height.Set(16);
  }

  static void Place(KL_StaticText& text) {
    text.properties.images.push_back(std::make_unique<KL_ImageFileLink>(KL_FileLink3(FileLinkData{u"old.dds", kOldImage})));
    text.corners.SetCentered(32, 16, {64, 64, 0});
    text.properties.colour.color.Set(0xFFFFFF);
  }

};

TEST_F(TextDeviceTest, TheRenderedTextLandsOnItsQuadInItsTint) {
  KL_StaticTextConstructor text;
  Place(text, kTitleGuid);
  MRV_RenderObj* object = Make(text);
  ASSERT_NE(dynamic_cast<KL_FXObj*>(object), nullptr);
  const PixelImage image = Frame(*object, 0.1f);
  EXPECT_EQ(LitBox(image), (std::vector<int>{48, 56, 79, 71}));
  EXPECT_EQ(image.Rgb(64, 64), 0xFF0000u);  // white text in the default red tint
  // A reset in the middle of the show: the text comes back as it was.
  ASSERT_NO_FATAL_FAILURE(ResetDevice());
  const PixelImage after = Frame(*object, 0.2f);
  EXPECT_EQ(LitBox(after), (std::vector<int>{48, 56, 79, 71}));
  EXPECT_EQ(after.Rgb(64, 64), 0xFF0000u);
}

TEST_F(TextDeviceTest, WithoutItsRenderedTextOrItsEffectThePictureStaysBare) {
  KL_StaticTextConstructor missing;
  Place(missing, u"{99999999-2222-3333-4444-555555555555}");  // no texture under this key
  EXPECT_EQ(LitBox(Frame(*Make(missing), 0.1f)), (std::vector<int>{-1, -1, -1, -1}));
  KL_StaticTextConstructor noEffect;
  Place(noEffect, kTitleGuid);
  noEffect.effect_link.Assign({u"none.fxo", 99});
  EXPECT_EQ(LitBox(Frame(*Make(noEffect), 0.1f)), (std::vector<int>{-1, -1, -1, -1}));
}

TEST_F(TextDeviceTest, AScrollingTextRunsThroughItsQuad) {
  KL_ScrollingTextConstructor text;
  Place(text, kHalvesGuid);  // its left half lit
  text.colour.Set(0xFFFFFF);
  text.texture_width = 32;
  text.texture_height = 16;
  text.scroll_period.Set(1);
  text.direction.Set(0);  // to the right
  MRV_RenderObj* object = Make(text);
  std::vector<std::vector<int>> boxes;
  for (int i = 1; i <= 6; ++i) boxes.push_back(LitBox(Frame(*object, 0.1f * float(i))));
  for (const auto& box : boxes) {
    if (box[0] < 0) continue;  // the text between passes
    EXPECT_GE(box[0], 48);
    EXPECT_LE(box[2], 79);
    EXPECT_GE(box[1], 56);
    EXPECT_LE(box[3], 71);
  }
  // 0.4 s in: position 0.4, shift 0.2 quad widths: the lit half from 48 + 6.4 to 64 + 6.4.
  EXPECT_NEAR(boxes[3][0], 54, 1);
  EXPECT_NEAR(boxes[3][2], 70, 1);
  // 0.6 s in: shift 0.8: only the first texels remain, at the right edge.
  EXPECT_NEAR(boxes[5][0], 74, 1);
  EXPECT_EQ(boxes[5][2], 79);
}

TEST_F(TextDeviceTest, AnOlderTextDrawsItsImageWithItsShadowBeside) {
  KL_StaticText text;
  Place(text);
  MRV_RenderObj* object = Make(text);
  ASSERT_NE(dynamic_cast<MRV_ParticleSystemMech*>(object), nullptr);
  // The image's lit middle: texels 8..23 x 4..11 of 32 x 16 on the quad 48..79 x 56..71
  // (the systems' quads sample between texels: an edge pixel is half lit, either side).
  ExpectBoxNear(LitBox(Frame(*object, 0.1f)), {56, 60, 71, 67});
  text.shadow.Set(1);
  text.shadow_colour.color.Set(0x00FF00);
  text.shadow_distance.Set(4);
  text.shadow_direction.Set(0);  // to the right
  KL_StaticText shadowed(text);
  MRV_RenderObj* withShadow = Make(shadowed);
  const PixelImage image = Frame(*withShadow, 0.1f);
  ExpectBoxNear(LitBox(image), {56, 60, 75, 67});
  EXPECT_EQ(image.Rgb(64, 64), 0xFFFFFFu);  // the text over its shadow
  EXPECT_EQ(image.Rgb(74, 64), 0x00FF00u);  // the shadow where the text is not
  ASSERT_NO_FATAL_FAILURE(ResetDevice());
  ExpectBoxNear(LitBox(Frame(*withShadow, 0.2f)), {56, 60, 75, 67});
}

// What the compiled effects hold after a frame is what the descriptions computed.
TEST_F(TextDeviceTest, TheEffectsHoldTheShiftsAndTheShadowColour) {
  KL_ScrollingTextConstructor scrolling;
  Place(scrolling, kHalvesGuid);
  scrolling.texture_width = 64;  // the quad shows half the texture
  scrolling.texture_height = 16;
  scrolling.scroll_period.Set(2);
  auto* fx = dynamic_cast<KL_FXObj*>(Make(scrolling));
  ASSERT_NE(fx, nullptr);
  ASSERT_NE(fx->resources().effect.Get(), nullptr);
  for (int i = 1; i <= 3; ++i) Frame(*fx, 0.1f * float(i));
  const auto& own = static_cast<const KL_ScrollingTextConstructor&>(fx->description());
  float expected[2], held[2] = {9, 9};
  own.ScrollShiftInTexture(expected);
  ASSERT_EQ(fx->resources().effect->GetFloatArray("ScrollShift", held, 2), D3D_OK);
  EXPECT_FLOAT_EQ(held[0], expected[0]);
  EXPECT_FLOAT_EQ(held[0], (3 * 0.15f - 1) * 0.5f);  // position 0.3 s / 2 s, half a texture a quad
  EXPECT_FLOAT_EQ(held[1], 0);

  KL_StaticText old;
  Place(old);
  old.shadow.Set(1);
  old.shadow_colour.color.Set(0x00FF00);
  old.shadow_colour.transparency.Set(50);
  auto* mech = dynamic_cast<MRV_ParticleSystemMech*>(Make(old));
  ASSERT_NE(mech, nullptr);
  Frame(*mech, 0.1f);
  LookResources* look = mech->ResourcesOf(mech->system().properties);
  ASSERT_NE(look, nullptr);
  ASSERT_NE(look->effect.Get(), nullptr);
  float color[4] = {}, shift[2] = {9, 9};
  ASSERT_EQ(look->effect->GetFloatArray("Color", color, 4), D3D_OK);
  ASSERT_EQ(look->effect->GetFloatArray("Shift", shift, 2), D3D_OK);
  EXPECT_FLOAT_EQ(color[0], 0);
  EXPECT_FLOAT_EQ(color[1], 1);
  EXPECT_FLOAT_EQ(color[3], 127.0f / 255.0f);
  EXPECT_FLOAT_EQ(shift[0], 0);  // the text's own pass came last
  EXPECT_FLOAT_EQ(shift[1], 0);
}

TEST_F(TextDeviceTest, AnOlderTextWithoutItsImageDrawsNothing) {
  KL_StaticText text;
  text.corners.SetCentered(32, 16, {64, 64, 0});
  text.shadow.Set(1);
  EXPECT_EQ(LitBox(Frame(*Make(text), 0.1f)), (std::vector<int>{-1, -1, -1, -1}));
}

}  // namespace
}  // namespace zv
