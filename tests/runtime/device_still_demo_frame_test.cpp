// The still-camera demo drawn at fixed times: its picture stays put while its effects and
// generators move. With ZV_FRAME_OUT set, the frames are also written there (raw X8R8G8B8
// after a width and a height), so that two builds can be compared pixel for pixel.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "render/engine_context.h"
#include "render/picture_view.h"
#include "runtime/show/document_load.h"
#include "support/picture_view_test.h"

namespace zv {
namespace {

using test::PixelImage;

void WriteFrame(const PixelImage& image, const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr) << path;
  const uint32_t size[2] = {image.width, image.height};
  std::fwrite(size, sizeof size, 1, file);
  std::fwrite(image.pixels.data(), sizeof(uint32_t), image.pixels.size(), file);
  std::fclose(file);
}

class StillDemoFrames : public test::PictureViewTest {
 protected:
  // The frame is the device's own size, as the saver's back buffer is: what an object sizes
  // from the back buffer (a generator's off-screen target) matches the frame drawn.
  void SetUp() override {
    PictureViewTest::SetUp();
    if (HasFatalFailure()) return;
    device_.reset();
    std::string error;
    device_ = test::TestDevice::Create(640, 360, &error);
    ASSERT_NE(device_, nullptr) << error;
  }
  void TearDown() override {
    MakeResourceManagerCurrent(nullptr, nullptr);
    PictureViewTest::TearDown();
  }
};

TEST_F(StillDemoFrames, ThePictureStaysWhileItsObjectsMove) {
  auto surface = Target(640, 360);
  HRESULT hr = E_FAIL;
  LoadedDocument doc = LoadProjectFromResource(GetModuleHandleW(nullptr), &hr);
  ASSERT_EQ(hr, S_OK);
  ASSERT_TRUE(doc.show);
  doc.show->slides()[0]->BuildRuntime();
  doc.show->slides()[0]->SetPicturePosition(1);
  const char* out = std::getenv("ZV_FRAME_OUT");
  PixelImage frames[3];
  // Frames 0.1 s apart, as a steady run draws them; three of them are kept.
  for (int i = 0; i <= 25; ++i) {
    doc.show->FrameMove(0.1f * float(i));
    ASSERT_EQ(dev()->BeginScene(), D3D_OK);
    doc.show->Render(nullptr);
    dev()->EndScene();
    if (i % 10 != 5) continue;
    PixelImage& frame = frames[i / 10];
    frame = device_->Read(surface.Get());
    if (out) WriteFrame(frame, std::string(out) + "_" + std::to_string(i) + ".raw");
  }
  size_t changed = 0;
  for (size_t p = 0; p < frames[2].pixels.size(); ++p) changed += frames[1].pixels[p] != frames[2].pixels[p];
  EXPECT_GT(changed, 200u) << "the water and the stars did not move";
  EXPECT_LT(changed, frames[2].pixels.size() / 5) << "the still camera moved the picture";
}

}  // namespace
}  // namespace zv
