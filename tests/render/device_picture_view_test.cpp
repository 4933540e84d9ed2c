// A four-colour picture drawn through the picture view into a 320 x 256 target for
// stretch, fit and fill: orientation, placement and the black masks.
#include <gtest/gtest.h>

#include <d3dx9.h>

#include "render/picture_view.h"
#include "support/test_images.h"

namespace zv::test {
namespace {

// Each drawing test clears a target to a grey that occurs in neither the picture nor the masks,
// draws a 64 x 32 quad given in picture pixels, and compares single pixels with the colours
// expected there. Grey that survives means nothing was drawn at that pixel. The mode tests go
// through Draw, where the view supplies transforms and masks; the first camera test sets its own
// transforms and draws no masks, so there grey is the right answer outside the picture. The last
// test checks computed numbers and draws nothing.
constexpr uint32_t kClear = 0x404040;  // what the masks must cover

struct PictureVertex {
  float x, y, z, u, v;
  // Untransformed positions, so the quad passes through the world, view and projection matrices
  // under test. The flags must match the field order above: position first, then one pair of
  // texture coordinates.
  static constexpr DWORD kFvf = D3DFVF_XYZ | D3DFVF_TEX1;
};

class PictureViewTest : public EngineDeviceTest {
 protected:
  // Draws the 64 x 32 picture in picture pixels, then the borders, and reads the target.
  PixelImage Draw(int mode) {
    ComPtr<IDirect3DSurface9> target;
    device_->MakeTarget(320, 256, D3DFMT_X8R8G8B8, &target);
    ComPtr<IDirect3DTexture9> picture = Picture();
    PictureView view;
    view.ResetBorders();
    view.Setup({0, 0, 320, 256}, {0, 0, 64, 32}, mode);
    PrepareTarget();
    dev()->BeginScene();
    view.SetTransforms(Matrix{});
    DrawPicture(picture.Get());
    // The masks come after the picture with depth testing off, so a mask that reached too far
    // would black out picture pixels and fail the colour samples.
    view.DrawBorders();
    dev()->EndScene();
    return device_->Read(target.Get());
  }

  // The 64 x 32 four-colour picture, texel for texel.
  ComPtr<IDirect3DTexture9> Picture() {
    const std::vector<uint8_t> bmp = FourColourBmp(64, 32);
    ComPtr<IDirect3DTexture9> picture;
    // The non-power-of-two flags keep the size at 64 x 32 and no filter is applied; a picture
    // rounded up or resampled would blur the colour borders that the tests probe to the pixel.
    EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(
                  dev(), bmp.data(), UINT(bmp.size()), D3DX_DEFAULT_NONPOW2,
                  D3DX_DEFAULT_NONPOW2, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_NONE,
                  D3DX_FILTER_NONE, 0, nullptr, nullptr, &picture),
              D3D_OK);
    return picture;
  }

  // Clears the target to kClear and samples texels exactly.
  void PrepareTarget() {
    // Clear acts on the target bound at this moment, so the target has to be made first. The
    // colour must stay equal to kClear.
    dev()->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0x40, 0x40, 0x40), 1.0f, 0);
    // The vertices carry neither normals nor colours, so lighting would darken the texture's
    // colours.
    dev()->SetRenderState(D3DRS_LIGHTING, FALSE);
    dev()->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    dev()->SetRenderState(D3DRS_ZENABLE, FALSE);
    dev()->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    dev()->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    // Edge pixels sample at the texture's very edge: clamp instead of wrapping round.
    dev()->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    dev()->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
  }

  // The picture as a quad in picture pixels, through the transforms of the moment.
  void DrawPicture(IDirect3DTexture9* picture) {
    // Strip order is bottom left, top left, bottom right, top right. Picture y grows downwards
    // together with v, so y 32 takes the bottom row of the texture.
    const PictureVertex quad[4] = {
        {0, 32, 0, 0, 1}, {0, 0, 0, 0, 0}, {64, 32, 0, 1, 1}, {64, 0, 0, 1, 0}};
    dev()->SetTexture(0, picture);
    dev()->SetFVF(PictureVertex::kFvf);
    dev()->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(PictureVertex));
    dev()->SetTexture(0, nullptr);
  }
};

// Scale is the smaller of 320 / 64 = 5 and 256 / 32 = 8, so the picture is 160 high and starts at
// (256 - 160) / 2 = 48. Rows 47 and 208 are the mask rows that touch it.
TEST_F(PictureViewTest, FitLeavesBlackBarsAboveAndBelow) {
  const PixelImage image = Draw(kViewFit);  // picture at y 48..208, scale 5
  for (UINT x : {0u, 159u, 160u, 319u}) {
    EXPECT_EQ(image.Rgb(x, 0), 0u) << x;
    EXPECT_EQ(image.Rgb(x, 47), 0u) << x;
    EXPECT_EQ(image.Rgb(x, 208), 0u) << x;
    EXPECT_EQ(image.Rgb(x, 255), 0u) << x;
  }
  EXPECT_EQ(image.Rgb(2, 50), kTopLeft);
  EXPECT_EQ(image.Rgb(317, 50), kTopRight);
  EXPECT_EQ(image.Rgb(2, 205), kBottomLeft);
  EXPECT_EQ(image.Rgb(317, 205), kBottomRight);
  EXPECT_EQ(image.Rgb(100, 48), kTopLeft);
  EXPECT_EQ(image.Rgb(100, 207), kBottomLeft);
  for (UINT y = 0; y < 256; ++y)
    for (UINT x = 0; x < 320; x += 7) ASSERT_NE(image.Rgb(x, y), kClear) << x << "," << y;
}

// The larger scale, 8, makes the picture 512 wide, starting at (320 - 512) / 2 = -96. Its colour
// borders fall at x = -96 + 32 * 8 = 160 and y = 16 * 8 = 128, hence the samples at 159/160 and
// 127/128.
TEST_F(PictureViewTest, FillCoversTheTargetAndCropsLeftAndRight) {
  const PixelImage image = Draw(kViewFill);  // picture at x -96..416, scale 8
  EXPECT_EQ(image.Rgb(0, 0), kTopLeft);
  EXPECT_EQ(image.Rgb(159, 127), kTopLeft);
  EXPECT_EQ(image.Rgb(160, 127), kTopRight);
  EXPECT_EQ(image.Rgb(319, 0), kTopRight);
  EXPECT_EQ(image.Rgb(0, 255), kBottomLeft);
  EXPECT_EQ(image.Rgb(319, 255), kBottomRight);
  EXPECT_EQ(image.Rgb(159, 128), kBottomLeft);
  for (UINT y = 0; y < 256; y += 5)
    for (UINT x = 0; x < 320; ++x) {
      // Black here would mean a mask was drawn although fill leaves no bars.
      ASSERT_NE(image.Rgb(x, y), 0u) << x << "," << y;
      ASSERT_NE(image.Rgb(x, y), kClear) << x << "," << y;
    }
}

TEST_F(PictureViewTest, StretchCoversTheTargetWithTheWholePicture) {
  const PixelImage image = Draw(kViewStretch);  // scale 5 x 8
  EXPECT_EQ(image.Rgb(0, 0), kTopLeft);
  EXPECT_EQ(image.Rgb(159, 127), kTopLeft);
  EXPECT_EQ(image.Rgb(160, 0), kTopRight);
  EXPECT_EQ(image.Rgb(0, 128), kBottomLeft);
  EXPECT_EQ(image.Rgb(319, 255), kBottomRight);
  EXPECT_EQ(image.Rgb(160, 128), kBottomRight);
}

TEST_F(PictureViewTest, ScreenCameraFitsThePictureInATargetView) {
  ComPtr<IDirect3DSurface9> target;
  device_->MakeTarget(320, 256, D3DFMT_X8R8G8B8, &target);
  ComPtr<IDirect3DTexture9> picture = Picture();
  ASSERT_NE(picture, nullptr);
  ScreenCamera camera;
  camera.Arrange(320, 256, 64, 32, kViewFit, true);  // sets world, view and projection
  PrepareTarget();
  dev()->BeginScene();
  DrawPicture(picture.Get());
  dev()->EndScene();
  const PixelImage image = device_->Read(target.Get());
  EXPECT_EQ(image.Rgb(100, 47), 0x404040u);
  EXPECT_EQ(image.Rgb(100, 48), kTopLeft);
  EXPECT_EQ(image.Rgb(300, 60), kTopRight);
  EXPECT_EQ(image.Rgb(5, 200), kBottomLeft);
  EXPECT_EQ(image.Rgb(319, 207), kBottomRight);
  EXPECT_EQ(image.Rgb(100, 208), 0x404040u);
}

TEST_F(PictureViewTest, SetupForRectHandsTheLayoutToTheCamera) {
  ComPtr<IDirect3DSurface9> target;
  device_->MakeTarget(320, 256, D3DFMT_X8R8G8B8, &target);
  PictureView view;
  ScreenCamera camera;
  view.SetScreenCamera(&camera);
  view.SetupForRect(ScreenQuad::FromRect(0, 0, 320, 256), 640, 320, 64, 32, kViewFill, true);
  EXPECT_EQ(view.mode(), kViewFill);
  EXPECT_EQ(view.math().pictureWidth, 640);
  EXPECT_EQ(view.math().rectWidth, 320);
  // Fitting a 2:1 picture into 320 x 256 gives height 160 and top 48. The zoom scale is that
  // fitted height over the view height, 160 / 256 = 0.625.
  EXPECT_EQ(camera.math().fittedTop, 48);
  EXPECT_FLOAT_EQ(camera.math().zoomScaleX, 160.0f / 256.0f);
  D3DMATRIX projection;
  dev()->GetTransform(D3DTS_PROJECTION, &projection);
  EXPECT_FLOAT_EQ(projection._11, 2.0f / 320.0f);
}

}  // namespace
}  // namespace zv::test
