// Texture sets, animated textures and their decoding on the device.
#include <gtest/gtest.h>

#include "render/texture_set.h"
#include "resources/doc_res_loader.h"
#include "support/test_images.h"

namespace zv::test {
namespace {

// Adds nothing to the base fixture beyond a name for this group of tests.
class TextureTest : public EngineDeviceTest {};

// Frames share one immutable buffer, so the same bitmap can stand in several records without being
// copied.
std::shared_ptr<const std::vector<uint8_t>> Shared(std::vector<uint8_t> bytes) {
  return std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
}

TEST_F(TextureTest, BuiltFramesGiveImageExtentInsidePowerOfTwoTexture) {
  const auto bmp = Shared(FourColourBmp(300, 200));
  // Each record holds the byte count, the bytes, the delay and a name.
  std::vector<FrameRecord> frames = {{int32_t(bmp->size()), bmp, 0.1f, u"a.bmp"},
                                     {int32_t(bmp->size()), bmp, 0.25f, u"b.bmp"}};
  AnimatedTextureState state;
  BuildTextures(state, frames, false);
  ASSERT_EQ(state.textures.size(), 2u);
  EXPECT_NE(state.textures[1], nullptr);
  EXPECT_EQ(state.imageWidth, 300u);
  EXPECT_EQ(state.textureWidth, 512u);
  EXPECT_EQ(state.textureHeight, 256u);
  // The image fills part of a larger texture: 300 / 512 = 0.5859375 across and 200 / 256 = 0.78125
  // down. Aspect follows the image, 200 / 300, not the texture.
  EXPECT_FLOAT_EQ(state.uScale, 0.5859375f);
  EXPECT_FLOAT_EQ(state.vScale, 0.78125f);
  EXPECT_NEAR(state.aspect, 0.6667f, 1e-4f);
  EXPECT_EQ(state.delays, (std::vector<float>{0.1f, 0.25f}));

  AnimatedTextureState dxt;
  // The last argument asks for compressed textures, checked through the format below.
  BuildTextures(dxt, {frames[0]}, true);
  D3DSURFACE_DESC desc{};
  ASSERT_NE(dxt.textures[0], nullptr);
  dxt.textures[0]->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Format, D3DFMT_DXT1);
}

TEST_F(TextureTest, UndecodableFramesLeaveNullTexturesAndNoCrash) {
  const auto junk = Shared({1, 2, 3, 4, 5});
  AnimatedTextureState state;
  // One frame has bytes that are no image, the other no bytes at all. Both keep their slot, so
  // delays still match by position.
  BuildTextures(state, {{5, junk, 0.1f, u"x"}, {0, nullptr, 0.2f, u"y"}}, false);
  ASSERT_EQ(state.textures.size(), 2u);
  EXPECT_EQ(state.textures[0], nullptr);
  EXPECT_EQ(state.uScale, 1);
  EXPECT_EQ(state.Current(), nullptr);
  AnimatedTextureState none;
  BuildTextures(none, {}, false);
  EXPECT_TRUE(none.textures.empty());
}

TEST_F(TextureTest, SetFrameNeverRunsPastItsTextures) {
  const std::vector<uint8_t> bmp = FourColourBmp(8, 8);
  const TextureRecord one = DocResLoader::TextureFromMemory(bmp.data(), bmp.size());
  ASSERT_TRUE(one.decoded());
  TextureSet set;
  set.SetSingle(one);
  // Two textures now face four delays, so a frame index wrapped by the delay count would run past
  // the textures.
  set.textures.push_back(one.texture);
  set.delays = {0.1f, 0.1f, 0.1f, 0.1f};  // a document with more delays than frames
  // Steps of 0.15 exceed the delay of 0.1, so the frame keeps moving and wraps many times within
  // two seconds.
  for (float t = 0; t < 2; t += 0.15f) {
    set.AdvanceFrame(t);
    ASSERT_LT(set.frame, set.textures.size()) << t;
    ASSERT_NE(set.Current(), nullptr);
  }
  AnimatedTextureState state = AnimatedTextureState::FromTextureSet(set);
  EXPECT_EQ(state.imageWidth, 8u);
  EXPECT_EQ(state.textureWidth, 8u);
  EXPECT_EQ(state.uScale, 1);
  for (float t = 0; t < 2; t += 0.15f) {
    // Going backward from frame 0 has to land on the last texture, not below zero or on the last
    // delay.
    state.AdvanceBackward(t);
    ASSERT_LT(state.frame, state.textures.size());
  }
}

TEST_F(TextureTest, FirstFrameAndSingleKeepSizes) {
  const std::vector<uint8_t> bmp = FourColourBmp(40, 20);
  const TextureRecord r = DocResLoader::TextureFromMemory(bmp.data(), bmp.size());
  EXPECT_EQ(r.width, 40u);
  EXPECT_FLOAT_EQ(r.aspect, 0.5f);
  TextureSet set;
  // Filled in before SetSingle to show that the call replaces the textures only.
  set.delays = {0.5f};
  set.SetSingle(r);
  const TextureRecord first = set.FirstFrame();
  EXPECT_EQ(first.texture, r.texture);
  EXPECT_EQ(first.height, 20u);
  EXPECT_EQ(set.delays.size(), 1u) << "delays stay";
}

TEST_F(TextureTest, CloneTextureResamplesLevelZero) {
  const std::vector<uint8_t> bmp = FourColourBmp(64, 32);
  const TextureRecord r = DocResLoader::TextureFromMemory(bmp.data(), bmp.size());
  // The copy takes the requested size without keeping the proportions: 64 x 32 becomes 128 x 128.
  ComPtr<IDirect3DTexture9> copy = CloneTexture(r.texture.Get(), 128, 128, D3DFMT_A8R8G8B8);
  ASSERT_NE(copy, nullptr);
  EXPECT_GT(copy->GetLevelCount(), 1u);
  D3DLOCKED_RECT rect;
  ASSERT_EQ(copy->LockRect(0, &rect, nullptr, D3DLOCK_READONLY), D3D_OK);
  // Rows are stepped in bytes by the pitch, which may exceed 128 x 4. The mask drops alpha.
  auto at = [&](int x, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rect.pBits) +
                                             y * rect.Pitch)[x] & 0xFFFFFF;
  };
  // Sampled ten pixels in from the corners, well away from the middle, where filtering mixes
  // neighbouring colours.
  EXPECT_EQ(at(10, 10), kTopLeft);
  EXPECT_EQ(at(117, 10), kTopRight);
  EXPECT_EQ(at(10, 117), kBottomLeft);
  EXPECT_EQ(at(117, 117), kBottomRight);
  copy->UnlockRect(0);
  EXPECT_EQ(CloneTexture(nullptr, 16, 16, D3DFMT_A8R8G8B8), nullptr);
}

}  // namespace
}  // namespace zv::test
