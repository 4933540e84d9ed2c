// Mesh parts, solid quads, grids and the screen-space quads on the device.
#include <gtest/gtest.h>

#include <d3dx9.h>

#include <cstring>

#include "render/mesh_parts.h"
#include "render/screen_quads.h"
#include "render/solid_quad.h"
#include "support/test_images.h"

namespace zv::test {
namespace {

// Builds quads, grids and meshes on a test device and checks them through their vertex fields,
// buffer descriptions, locked contents or rendered pixels. The first half covers single shapes and
// the growth rule of KL_IndexedMesh; the second covers QuadPartSet and BufferQuadLayers, which
// apply that rule to many parts. Quads share one corner order throughout: bottom left, top left,
// bottom right, top right. Sixteen-bit indices set the common limit of 65536 vertices, or 16384
// quads, for one part.
class GeometryTest : public EngineDeviceTest {};

TEST_F(GeometryTest, QuadBuffersCapAt16BitIndices) {
  KL_IndexedMesh<DX_V::PCT> part;
  // Each quad takes 4 vertices and 2 triangles, so 3 quads give 12 vertices and 6 primitives.
  EXPECT_EQ(part.CreateQuadBuffers(3), 3u);
  EXPECT_EQ(part.indexedPrimitiveCount, 6u);
  EXPECT_EQ(part.vertexCount, 12u);
  EXPECT_EQ(part.primitiveType, D3DPT_TRIANGLELIST);
  // A request over the limit is cut down, and the return value tells the caller how many quads
  // really fit: 65536 / 4 = 16384.
  EXPECT_EQ(part.CreateQuadBuffers(20000), kMaxQuadsPer16BitPart);
  EXPECT_EQ(part.vertexCount, 65536u);
  D3DINDEXBUFFER_DESC desc{};
  part.indexBuffer->GetDesc(&desc);
  EXPECT_EQ(desc.Size, kMaxQuadsPer16BitPart * 6 * 2);
  void* data = nullptr;
  ASSERT_EQ(part.indexBuffer->Lock(0, 0, &data, D3DLOCK_READONLY), D3D_OK);
  const auto* idx = static_cast<const uint16_t*>(data);
  // The last quad starts at vertex 16383 * 4 = 65532 and its last index adds 3, giving 65535, the
  // largest 16-bit value.
  EXPECT_EQ(idx[6 * 16383 + 5], 65535);
  EXPECT_EQ(idx[6 * 1 + 0], 4);
  part.indexBuffer->Unlock();
}

TEST_F(GeometryTest, QuadCapacityGrowsGeometricallyAndHoldsSteady) {
  KL_IndexedMesh<DX_V::PCT> part;
  // The capacity starts at 16 and at least doubles when it has to grow.
  EXPECT_EQ(part.EnsureQuadCapacity(10), 16u);
  IDirect3DVertexBuffer9* before = part.vertexBuffer.Get();
  for (uint32_t n = 1; n <= 16; ++n) EXPECT_EQ(part.EnsureQuadCapacity(n), 16u);
  EXPECT_EQ(part.vertexBuffer.Get(), before) << "no re-creation within capacity";
  EXPECT_EQ(part.EnsureQuadCapacity(17), 32u);
  // Doubling 32 gives only 64, so the request itself wins. The next line asks for 101, and
  // doubling 100 gives 200.
  EXPECT_EQ(part.EnsureQuadCapacity(100), 100u);
  EXPECT_EQ(part.EnsureQuadCapacity(101), 200u);
  EXPECT_EQ(part.EnsureQuadCapacity(50000), kMaxQuadsPer16BitPart);
}

TEST_F(GeometryTest, PartCopySharesBuffers) {
  KL_IndexedMesh<DX_V::PCT> part;
  part.CreateQuadBuffers(2);
  part.local = Matrix::Translation(1, 2, 3);
  // The copy takes counts and matrices by value but refers to the same buffers, so vertices
  // written through one part show up in the other.
  KL_IndexedMesh<DX_V::PCT> copy = part;
  EXPECT_EQ(copy.vertexBuffer, part.vertexBuffer);
  EXPECT_EQ(copy.vertexCount, 8u);
  EXPECT_EQ(copy.local.m[3][1], 2);
}

TEST_F(GeometryTest, SolidQuadCornersAlphasAndColour) {
  SolidQuad quad;
  quad.Set({10, 20, 100, 50}, D3DCOLOR_ARGB(255, 1, 2, 3));
  // The rectangle is x, y, width, height, so the right edge is 10 + 100 = 110 and the bottom is 20
  // + 50 = 70.
  const float want[4][2] = {{10, 70}, {10, 20}, {110, 70}, {110, 20}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(quad.vertex(i).x, want[i][0]);
    EXPECT_EQ(quad.vertex(i).y, want[i][1]);
  }
  // The arguments go to vertices 0, 2, 1, 3: both bottom corners, then both top ones. Fractions
  // are cut off, not rounded: 0.5 * 255 = 127.5 gives 127, and 0.25 * 255 = 63.75 gives 63.
  quad.SetAlphas(1, 0.5f, 0, 0.25f);
  EXPECT_EQ(quad.vertex(0).color >> 24, 255u);
  EXPECT_EQ(quad.vertex(1).color >> 24, 0u);
  EXPECT_EQ(quad.vertex(2).color >> 24, 127u);
  EXPECT_EQ(quad.vertex(3).color >> 24, 63u);
  // Only the colour changes; vertex 2 keeps its alpha of 127, which is 0x7F.
  quad.SetRgb(0xAABBCC);
  EXPECT_EQ(quad.vertex(2).color, 0x7FAABBCCu);
  EXPECT_EQ(quad.primitiveCount, 2u);
}

TEST_F(GeometryTest, SolidQuadDrawsItsRectangle) {
  ComPtr<IDirect3DSurface9> target;
  device_->MakeTarget(64, 32, D3DFMT_X8R8G8B8, &target);
  dev()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  // The quad carries no normals, so with lighting on its vertex colour would not come through as
  // set.
  dev()->SetRenderState(D3DRS_LIGHTING, FALSE);
  dev()->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  // Maps one unit to one pixel with y pointing down. The flip in y also reverses the winding,
  // which is why culling is off.
  SetTransform(dev(), D3DTS_PROJECTION, Matrix::OrthoOffCenterLH(0, 64, 32, 0, -5000, 5000));
  // The caller owns the stage operations; DrawSolidQuad only points argument 1 at the
  // diffuse colour (with the default modulate it would be squared).
  dev()->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  dev()->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  SolidQuad quad;
  quad.Set({8, 4, 16, 8}, D3DCOLOR_ARGB(255, 0, 200, 100));
  dev()->BeginScene();
  DrawSolidQuad(quad);
  dev()->EndScene();
  const PixelImage image = device_->Read(target.Get());
  // The rectangle covers x 8 to 24 and y 4 to 12. Direct3D's fill rule takes in the left and top
  // edges and leaves out the right and bottom ones, so pixel (23, 11) is the last one inside.
  EXPECT_EQ(image.Rgb(8, 4), 0x00C864u);
  EXPECT_EQ(image.Rgb(23, 11), 0x00C864u);
  EXPECT_EQ(image.Rgb(24, 11), 0u);
  EXPECT_EQ(image.Rgb(8, 12), 0u);
}

TEST_F(GeometryTest, GridIndexBufferAndCornerFill) {
  // The arguments count vertices: 3 by 2 vertices make 2 cells, so 4 triangles. A single column
  // has no cells and gets no buffer.
  const GridIndexBuffer grid = CreateGridIndexBuffer(3, 2);
  ASSERT_NE(grid.buffer, nullptr);
  EXPECT_EQ(grid.triangleCount, 4u);
  EXPECT_EQ(CreateGridIndexBuffer(1, 4).buffer, nullptr);

  QuadGrid quads;
  // Create counts cells instead: 2 by 1 cells need 3 * 2 = 6 vertices. By that count 300 by 300
  // would need 301 * 301 = 90601, over the 65536 limit.
  ASSERT_TRUE(quads.Create(2, 1));
  EXPECT_EQ(quads.vertices().count(), 6u);
  EXPECT_EQ(quads.indices().triangleCount, 4u);
  EXPECT_TRUE(quads.FillFromCorners({0, 0, 0, 0, 0}, {2, 0, 0, 1, 0}, {0, 1, 0, 0, 1},
                                    {2, 1, 0, 1, 1}));
  EXPECT_FALSE(QuadGrid().Create(300, 300)) << "too many vertices for 16-bit indices";
}

TEST_F(GeometryTest, ColorAndTexturedQuadVertices) {
  ColorQuad colour;
  colour.Set(ScreenQuad::FromRect(0, 0, 8, 8), D3DCOLOR_ARGB(255, 10, 20, 30));
  colour.SetAlphas(0.5f, 0.5f, 0.5f, 0.5f);
  EXPECT_EQ(colour.vertex(0).color, 0x7F0A141Eu);
  EXPECT_EQ(colour.vertex(3).x, 8);
  // An rhw of 1 marks a vertex already in screen space, with no perspective to apply.
  EXPECT_EQ(colour.vertex(3).rhw, 1);

  TexturedQuad textured;
  textured.LoadResourceTexture(ScreenQuad::FullViewport(64, 64));
  EXPECT_EQ(textured.texture(), nullptr) << "the program has no KLR resource 0";
  // The vertices are filled in even when no texture could be loaded.
  EXPECT_EQ(textured.vertex(0).color, 0xFFFFFFFFu);
  EXPECT_EQ(textured.vertex(0).v, 1);
  textured.SetQuadAlpha(0.25f);
  EXPECT_EQ(textured.vertex(1).color, 0x3FFFFFFFu);
}

TEST_F(GeometryTest, SplashSquareShowsTheProgramImage) {
  ComPtr<IDirect3DSurface9> target;
  device_->MakeTarget(96, 96, D3DFMT_X8R8G8B8, &target);
  LoadingQuad splash;
  ASSERT_TRUE(splash.Load(96, 96));
  dev()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  // Point sampling keeps neighbouring colours from blending, so the probes can compare exact
  // values.
  dev()->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
  dev()->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
  dev()->BeginScene();
  splash.Draw();
  dev()->EndScene();
  const PixelImage image = device_->Read(target.Get());
  // The 64-pixel square sits at 16..80 both ways.
  EXPECT_EQ(image.Rgb(20, 20), kTopLeft);
  EXPECT_EQ(image.Rgb(76, 20), kTopRight);
  EXPECT_EQ(image.Rgb(20, 76), kBottomLeft);
  EXPECT_EQ(image.Rgb(76, 76), kBottomRight);
  // These two probes lie just left and right of the square, where the clear colour must remain.
  EXPECT_EQ(image.Rgb(10, 48), 0u);
  EXPECT_EQ(image.Rgb(85, 48), 0u);
}

TEST_F(GeometryTest, PictureQuadCopiesIntoSquare) {
  const std::vector<uint8_t> bmp = FourColourBmp(64, 32);
  ComPtr<IDirect3DTexture9> source;
  ASSERT_EQ(D3DXCreateTextureFromFileInMemory(dev(), bmp.data(), UINT(bmp.size()), &source),
            D3D_OK);
  PictureQuad quad;
  quad.SetTextureCopy(source.Get(), 1);
  ASSERT_NE(quad.texture(), nullptr);
  D3DSURFACE_DESC desc{};
  // The 64 by 32 source ends up in a 256 by 256 texture, so its proportions are not kept.
  quad.texture()->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Width, 256u);
  EXPECT_EQ(desc.Height, 256u);
  quad.SetTextureCopy(nullptr, 0);
  EXPECT_EQ(quad.texture(), nullptr);
}

}  // namespace
}  // namespace zv::test

#include "recording_effect.h"
#include "render/picture_view.h"
#include "render/buffer_quad_layers.h"
#include "render/losable.h"
#include "render/quad_parts.h"

namespace zv::test {
namespace {

class QuadPartsTest : public EngineDeviceTest {
 protected:
  // Returns vertices for the whole capacity, not only for the quads in use, because vertexCount
  // covers the full buffer. If the lock fails, the result has the same length but no data from the
  // buffer.
  std::vector<DX_V::PCT> ReadVertices(const KL_IndexedMesh<DX_V::PCT>& part) {
    std::vector<DX_V::PCT> out(part.vertexCount);
    void* data = nullptr;
    if (SUCCEEDED(part.vertexBuffer->Lock(0, 0, &data, D3DLOCK_READONLY))) {
      std::memcpy(out.data(), data, out.size() * sizeof(DX_V::PCT));
      part.vertexBuffer->Unlock();
    }
    return out;
  }
};

TEST_F(QuadPartsTest, QuadCountGrowsBuffersOnlyWhenNeeded) {
  QuadPartSet set;
  set.Resize(2);
  const QuadTexExtent frames{0.5f, 0.25f, false, false};
  EXPECT_EQ(set.SetPartQuadCount(1, 10, frames), 10u);
  IDirect3DVertexBuffer9* buffer = set.parts[1].vertexBuffer.Get();
  EXPECT_EQ(set.parts[1].quadCapacity(), 16u);
  EXPECT_EQ(set.SetPartQuadCount(1, 16, frames), 16u);
  EXPECT_EQ(set.SetPartQuadCount(1, 3, frames), 3u);
  EXPECT_EQ(set.parts[1].vertexBuffer.Get(), buffer) << "kept while the count fits";
  // Without the cap, 30000 quads would need 120000 vertices, far past what a 16-bit index can
  // reach.
  EXPECT_EQ(set.SetPartQuadCount(1, 30000, frames), kMaxQuadsPer16BitPart) << "capped, no wrap";
  EXPECT_EQ(set.quadCounts[1], kMaxQuadsPer16BitPart);
  EXPECT_EQ(set.SetPartQuadCount(7, 5, frames), 0u) << "no such part";
  EXPECT_EQ(set.quadCounts[0], 0u);
}

// A generator's particle count creeping up one by one re-creates a layer's buffers a few
// times (doubling), a falling or steady count never, and a count past the cap stays capped.
TEST_F(QuadPartsTest, GeneratorLayersGrowGeometrically) {
  BufferQuadLayers layers;
  layers.SetLayerCount(1);
  int created = 0;
  IDirect3DVertexBuffer9* last = nullptr;
  for (uint32_t n = 1; n <= 1000; ++n) {
    layers.SetQuadCount(0, n);
    ASSERT_EQ(layers.QuadCount(0), n);
    // Since last starts as null, the first buffer counts too: 16, 32, 64, 128, 256, 512 and 1024
    // make seven.
    if (layers.Mesh(0).vertexBuffer.Get() != last) ++created, last = layers.Mesh(0).vertexBuffer.Get();
  }
  EXPECT_LE(created, 7) << "16, 32, ... 1024";
  EXPECT_GE(layers.Mesh(0).quadCapacity(), 1000u);
  for (uint32_t n : {999u, 3u, 1000u}) {
    layers.SetQuadCount(0, n);
    EXPECT_EQ(layers.Mesh(0).vertexBuffer.Get(), last) << n;
    EXPECT_EQ(layers.QuadCount(0), n);
  }
  layers.SetQuadCount(0, 100000);
  EXPECT_EQ(layers.QuadCount(0), kMaxQuadsPer16BitPart);
  last = layers.Mesh(0).vertexBuffer.Get();
  // The request must be capped before it is compared with the capacity. Otherwise a count that
  // stays over the limit would look too large every time and re-create the buffers on each call.
  layers.SetQuadCount(0, 100001);
  EXPECT_EQ(layers.Mesh(0).vertexBuffer.Get(), last) << "a capped layer is not made again";
}

// A mesh without a buffer gives a zeroed description. D3DPOOL_DEFAULT is itself zero, so a pool
// check needs the usage check beside it to show that a buffer exists.
D3DVERTEXBUFFER_DESC VertexDesc(const KL_IndexedMesh<DX_V::PCT>& mesh) {
  D3DVERTEXBUFFER_DESC desc{};
  if (mesh.vertexBuffer) mesh.vertexBuffer->GetDesc(&desc);
  return desc;
}

// A document's generator layers are rewritten every frame: their vertices are dynamic, so a
// frame's lock does not wait for the frame before to be drawn. The release pass lets them go
// (the device can then be reset) and the restore pass makes them again, once.
TEST_F(QuadPartsTest, DocumentLayersTakeDynamicVerticesReleasedAroundAReset) {
  MRV_DocResManager registry;
  // The layers pick up the registry while they are constructed, so it is set just for that line.
  // Clearing it afterwards keeps later objects out and leaves no global pointer to a local.
  Engine().losableRegistry = &registry;
  BufferQuadLayers layers;
  Engine().losableRegistry = nullptr;
  layers.SetLayerCount(1);
  layers.SetQuadCount(0, 3);
  ASSERT_TRUE(layers.LockLayer(0));
  for (uint32_t i = 0; i < 3; ++i) layers.SetQuad(0, i, MakeQuad(float(i), 0, 0, 1, 1));
  layers.UnlockLayer(0);
  EXPECT_EQ(VertexDesc(layers.Mesh(0)).Pool, D3DPOOL_DEFAULT);
  EXPECT_TRUE(VertexDesc(layers.Mesh(0)).Usage & D3DUSAGE_DYNAMIC);
  const uint32_t capacity = layers.Mesh(0).quadCapacity();

  registry.ReleaseLosables();
  EXPECT_EQ(layers.Mesh(0).vertexBuffer, nullptr);
  EXPECT_EQ(device_->Reset(), D3D_OK) << "no default-pool vertices left behind";
  // There is no vertex buffer at this point, yet the lock must succeed, so callers can go on
  // writing quads between the release and the restore.
  ASSERT_TRUE(layers.LockLayer(0)) << "written while the device is lost";
  layers.SetQuad(0, 0, MakeQuad(5, 0, 0, 1, 1));
  layers.UnlockLayer(0);
  registry.RestoreLosables();
  ASSERT_NE(layers.Mesh(0).vertexBuffer, nullptr);
  // The restored buffer has room for the full earlier capacity at four vertices a quad, not just
  // for the 3 quads in use.
  EXPECT_EQ(VertexDesc(layers.Mesh(0)).Size, 4 * capacity * sizeof(DX_V::PCT));
  EXPECT_EQ(layers.Mesh(0).quadCapacity(), capacity);
  IDirect3DVertexBuffer9* made = layers.Mesh(0).vertexBuffer.Get();
  // Restoring without a release in between must leave an existing buffer alone.
  registry.RestoreLosables();  // a slide change
  EXPECT_EQ(layers.Mesh(0).vertexBuffer.Get(), made);

  BufferQuadLayers loose;  // no document's registry: nobody would release them
  loose.SetLayerCount(1);
  loose.SetQuadCount(0, 3);
  // Direct3D itself brings managed buffers back after a reset, so these layers need no release
  // pass.
  EXPECT_EQ(VertexDesc(loose.Mesh(0)).Pool, D3DPOOL_MANAGED);
}

TEST_F(QuadPartsTest, TexCoordsFollowExtentAndMirrors) {
  QuadPartSet set;
  set.Resize(1);
  set.SetPartQuadCount(0, 2, {0.5f, 0.25f, false, false});
  std::vector<DX_V::PCT> v = ReadVertices(set.parts[0]);
  ASSERT_EQ(v.size(), 64u);  // capacity of 16 quads
  EXPECT_EQ(v[0].u, 0);
  EXPECT_EQ(v[0].v, 0.25f);
  EXPECT_EQ(v[1].v, 0);
  EXPECT_EQ(v[2].u, 0.5f);
  // Vertex 63 belongs to quad 15, though only 2 quads were asked for. Texture coordinates are
  // written for the whole capacity, so the count can rise within it without another pass.
  EXPECT_EQ(v[63].u, 0.5f);
  EXPECT_EQ(v[63].v, 0);
  // Mirroring swaps the ends within the extent: u 0 becomes 0.5, not 1, and v 0.25 becomes 0.
  set.SetPartTexCoords(0, {0.5f, 0.25f, true, true});
  v = ReadVertices(set.parts[0]);
  EXPECT_EQ(v[0].u, 0.5f);
  EXPECT_EQ(v[0].v, 0);
  EXPECT_EQ(v[3].u, 0);
  EXPECT_EQ(v[3].v, 0.25f);
  set.SetPartTexCoords(3, {});  // outside the parts: nothing happens
}

TEST_F(QuadPartsTest, EffectDrawSetsMatrixAndTechniqueAndNullEffectIsSkipped) {
  ComPtr<IDirect3DSurface9> target;
  device_->MakeTarget(64, 64, D3DFMT_A8R8G8B8, &target);
  PictureView view;
  view.Setup({0, 0, 64, 64}, {0, 0, 64, 64}, kViewStretch);
  QuadPartSet set;
  set.Resize(1);
  set.SetPartQuadCount(0, 4, {});
  set.parts[0].world = Matrix::Translation(10, 0, 0);
  // Must return without touching the null pointer.
  set.RenderPartWithEffect(nullptr, "Anything", 0, view);
  RecordingEffect effect;
  set.RenderPartWithEffect(&effect, "Particles", 0, view);
  EXPECT_EQ(effect.techniques, std::vector<std::string>{"Particles"});
  ASSERT_EQ(effect.matrices.count("wvpMatrix"), 1u);
  const D3DXMATRIX& wvp = effect.matrices["wvpMatrix"];
  // x 10 lands at clip -1 + 20/64.
  EXPECT_NEAR(wvp._41, -1 + 20.0f / 64, 1e-5f);
  set.ClearParts();
  EXPECT_TRUE(set.parts.empty());
}

}  // namespace
}  // namespace zv::test
