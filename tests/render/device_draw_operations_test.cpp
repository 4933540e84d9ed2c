// The drawing operations of the picture renderer for meshes, frame trees, sprite arrays,
// self-preparing parts and quad ranges: what each draws, which faces it shows, how it
// blends, and the render states it leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "render/engine_context.h"
#include "render/mesh_instance.h"
#include "render/picture_view.h"
#include "render/show/picture_render_states.h"
#include "render/show/picture_renderer.h"
#include "render/show/textured_mesh_part.h"
#include "render/sprite_array.h"
#include "support/d3d_test_device.h"
#include "support/picture_view_test.h"

namespace zv {
namespace {

using test::PixelImage;

constexpr UINT kSize = 64;
constexpr D3DCOLOR kBackground = D3DCOLOR_XRGB(0x40, 0x40, 0x40);

// Fills a part's buffers with the given vertices and 16-bit indices.
template <class V>
void FillPart(KL_IndexedMesh<V>& part, std::span<const V> vertices, std::span<const uint16_t> indices) {
  ASSERT_TRUE(part.CreateVertexBuffer(uint32_t(vertices.size())));
  void* data = nullptr;
  ASSERT_EQ(part.vertexBuffer->Lock(0, 0, &data, 0), D3D_OK);
  std::memcpy(data, vertices.data(), vertices.size_bytes());
  part.vertexBuffer->Unlock();
  IDirect3DDevice9* device = Engine().device;
  ASSERT_EQ(device->CreateIndexBuffer(UINT(indices.size_bytes()), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                      D3DPOOL_MANAGED, &part.indexBuffer, nullptr),
            D3D_OK);
  ASSERT_EQ(part.indexBuffer->Lock(0, 0, &data, 0), D3D_OK);
  std::memcpy(data, indices.data(), indices.size_bytes());
  part.indexBuffer->Unlock();
  part.indexedPrimitiveCount = uint32_t(indices.size() / 3);
}

int Channel(uint32_t argb, int shift) { return int((argb >> shift) & 0xFF); }

// Each colour channel within 2 of the expected one (blending rounds either way).
void ExpectNear(uint32_t got, uint32_t want, const std::string& where) {
  for (int shift : {16, 8, 0})
    EXPECT_LE(std::abs(Channel(got, shift) - Channel(want, shift)), 2)
        << where << ": got " << std::hex << got << " want " << want;
}

// A triangle in picture pixels through the middle of the view, in either winding.
enum class Winding { kFirst, kSecond };

class DrawOperationsTest : public test::PictureViewTest {
 protected:
  void SetUp() override {
    PictureViewTest::SetUp();
    if (HasFatalFailure()) return;
    target_ = Target(kSize, kSize);
    ASSERT_NE(target_, nullptr);
    // Stretch a picture of the view's size: one picture pixel per target pixel.
    picture_ = Texture(1, 1, {0xFF000000u});
    light_.RestoreDeviceObjects();
    light_.SetPicture(picture_.Get(), kSize, kSize);
    light_.FitPicture(ScreenQuad::FullViewport(kSize, kSize));
    light_.SetViewMode(0);
    ApplyPictureRenderStates(dev());
  }

  // A texture of `width` x `height` A8R8G8B8 texels given row by row.
  ComPtr<IDirect3DTexture9> Texture(UINT width, UINT height, const std::vector<uint32_t>& texels) {
    auto texture = device_->MakeTexture(width, height, D3DFMT_A8R8G8B8, texels);
    EXPECT_NE(texture, nullptr);
    return texture;
  }

  void FillTriangle(MeshInstance& mesh, Winding winding) {
    const DX_V::PNT v[3] = {{8, 8, 0, 0, 0, -1, 0, 0}, {56, 8, 0, 0, 0, -1, 1, 0}, {32, 56, 0, 0, 0, -1, 0, 1}};
    const uint16_t first[3] = {0, 1, 2}, second[3] = {0, 2, 1};
    FillPart<DX_V::PNT>(mesh, v, winding == Winding::kFirst ? first : second);
  }

  // Clears the target to the background, draws, and reads the pixels back.
  PixelImage Draw(const std::function<void()>& draw) {
    EXPECT_EQ(dev()->BeginScene(), D3D_OK);
    dev()->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
    draw();
    dev()->EndScene();
    return device_->Read(target_.Get());
  }

  ComPtr<IDirect3DSurface9> target_;
  ComPtr<IDirect3DTexture9> picture_;
  KL_2D_Light light_;
};

constexpr uint32_t kGreen = 0x00FF00, kHalfGreen = 0x20A020, kGray = 0x404040;

TEST_F(DrawOperationsTest, MeshInstancesShowTheFacesTheirNodesCullFlagsLeave) {
  struct Case {
    const char* name;
    int32_t flag;
    Winding winding;
    bool transparent;
    bool withNode;
    uint32_t expected;
  } cases[] = {
      {"cull flag set, first winding", 1, Winding::kFirst, false, true, kGreen},
      {"cull flag set, second winding", 1, Winding::kSecond, false, true, kGray},
      {"cull flag clear, first winding", 0, Winding::kFirst, false, true, kGray},
      {"cull flag clear, second winding", 0, Winding::kSecond, false, true, kGreen},
      // Half-transparent green over gray, blended exactly once whichever side faces us.
      {"transparent, first winding", 1, Winding::kFirst, true, true, kHalfGreen},
      {"transparent, second winding", 1, Winding::kSecond, true, true, kHalfGreen},
      {"transparent, turned node", 0, Winding::kSecond, true, true, kHalfGreen},
      {"empty draw list", 1, Winding::kFirst, false, false, kGray},
  };
  for (const Case& c : cases) {
    MeshInstance mesh;
    FillTriangle(mesh, c.winding);
    mesh.texture = Texture(1, 1, {c.transparent ? 0x8000FF00u : 0xFF00FF00u});
    mesh.transparent = c.transparent;
    KL_Frame node;
    node.flag = c.flag;
    if (c.withNode) mesh.drawList.push_back(&node);
    const PixelImage image = Draw([&] { light_.DrawMeshInstances(mesh); });
    ExpectNear(image.Rgb(32, 32), c.expected, c.name);
    ExpectNear(image.Rgb(2, 2), kGray, std::string(c.name) + ", outside");
  }
}

TEST_F(DrawOperationsTest, MeshInstancesDrawAtEveryNodeOfTheDrawList) {
  MeshInstance mesh;
  const DX_V::PNT v[3] = {{0, 0, 0, 0, 0, -1, 0, 0}, {16, 0, 0, 0, 0, -1, 1, 0}, {0, 16, 0, 0, 0, -1, 0, 1}};
  const uint16_t both[6] = {0, 1, 2, 0, 2, 1};  // one of the two faces passes either cull
  FillPart<DX_V::PNT>(mesh, v, both);
  mesh.texture = Texture(1, 1, {0xFF00FF00u});
  KL_Frame left, right;
  left.world = Matrix::Translation(4, 4, 0);
  right.world = Matrix::Translation(40, 4, 0);
  mesh.drawList = {&left, &right};
  const PixelImage image = Draw([&] { light_.DrawMeshInstances(mesh); });
  const bool flipped = image.Rgb(8, 8) != kGreen;  // the view may put picture y upwards
  const UINT y = flipped ? kSize - 8 : 8;
  EXPECT_EQ(image.Rgb(8, y), kGreen);
  EXPECT_EQ(image.Rgb(44, y), kGreen);
  EXPECT_EQ(image.Rgb(28, y), kGray);
}

TEST_F(DrawOperationsTest, FrameTreesDrawBothFacesAtEveryChild) {
  struct Case {
    const char* name;
    Winding winding;
    int children;
    uint32_t expected;
  } cases[] = {
      // Half-transparent green blended once: each face passes exactly one of the two culls.
      {"first winding", Winding::kFirst, 1, kHalfGreen},
      {"second winding", Winding::kSecond, 1, kHalfGreen},
      {"no children", Winding::kFirst, 0, kGray},
  };
  for (const Case& c : cases) {
    MeshInstance mesh;
    FillTriangle(mesh, c.winding);
    mesh.texture = Texture(1, 1, {0x8000FF00u});
    KL_Frame child;
    if (c.children) mesh.AddChild(&child);
    const PixelImage image = Draw([&] { light_.DrawFrameTree(mesh); });
    ExpectNear(image.Rgb(32, 32), c.expected, c.name);
  }
}

// Two quads side by side, the left half and the right half of the view.
class TestSprites : public SpriteArraySource {
 public:
  const ParticleGeomArray& Geometry() const override { return geometry; }
  IDirect3DTexture9* CurrentTexture() const override { return texture.Get(); }
  IDirect3DTexture9* GetSecondTexture() const override { return second.Get(); }
  int BlendMode() const override { return blendMode; }

  ParticleGeomArray geometry;
  ComPtr<IDirect3DTexture9> texture, second;
  int blendMode = 0;
};

// `quads` white full-height quads side by side, quad q over x (q .. q + 1) x `width`.
void FillColumns(KL_IndexedMesh<DX_V::PCT>& part, uint32_t quads, float width) {
  ASSERT_EQ(part.CreateQuadBuffers(quads), quads);
  DX_V::PCT* v = nullptr;
  ASSERT_EQ(part.vertexBuffer->Lock(0, 0, reinterpret_cast<void**>(&v), 0), D3D_OK);
  for (uint32_t q = 0; q < quads; ++q) {
    const float l = width * float(q), r = l + width;
    v[4 * q + 0] = {l, 64, 0, 0xFFFFFFFF, 0, 1};
    v[4 * q + 1] = {l, 0, 0, 0xFFFFFFFF, 0, 0};
    v[4 * q + 2] = {r, 64, 0, 0xFFFFFFFF, 1, 1};
    v[4 * q + 3] = {r, 0, 0, 0xFFFFFFFF, 1, 0};
  }
  part.vertexBuffer->Unlock();
}

// Two sprites, the left and the right half of the view.
void FillHalves(ParticleGeomArray& geometry) { FillColumns(geometry, 2, 32); }

TEST_F(DrawOperationsTest, SpriteArraysBlendOrAddAsTheirBlendModeSays) {
  // Half-transparent dark red sprites over gray; the second texture is half-transparent
  // dark green drawn over the same quads.
  struct Case {
    const char* name;
    int blendMode;
    bool second;
    uint32_t expected;
  } cases[] = {
      {"mode 0 blends", 0, false, 0x602020},
      {"mode 1 adds", 1, false, 0x804040},
      {"mode 0 with a second texture blends both", 0, true, 0x305010},
      {"mode 1 blends, then adds the second texture", 1, true, 0x606020},
  };
  for (const Case& c : cases) {
    TestSprites sprites;
    FillHalves(sprites.geometry);
    sprites.geometry.drawCount = 1;  // only the first sprite, the left half
    sprites.texture = Texture(1, 1, {0x80800000u});
    if (c.second) sprites.second = Texture(1, 1, {0x80008000u});
    sprites.blendMode = c.blendMode;
    const PixelImage image = Draw([&] { light_.DrawSpriteArray(sprites); });
    ExpectNear(image.Rgb(16, 32), c.expected, c.name);
    ExpectNear(image.Rgb(48, 32), kGray, std::string(c.name) + ", sprite beyond the draw count");
  }
}

// Quads of a picture-vertex part whose texture coordinates run from 0 to 2 across the view.
class TestMeshPart : public TexturedMeshPart {
 public:
  void Prepare(float value) override {
    preparedWith = value;
    IDirect3DDevice9* device = Engine().device;
    const D3DMATRIX identity = ToD3D(Matrix());
    device->SetTransform(D3DTS_TEXTURE0, &identity);
    device->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
  }
  float preparedWith = -1;
};

void FillMirroredSpan(TestMeshPart& part) {
  const PictureVertex v[4] = {{0, 64, 0, 0, 1}, {0, 0, 0, 0, 0}, {64, 64, 0, 2, 1}, {64, 0, 0, 2, 0}};
  const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
  FillPart<PictureVertex>(part, v, indices);
}

TEST_F(DrawOperationsTest, MeshPartsPrepareThemselvesAndMirrorTheTexture) {
  TestMeshPart part;
  FillMirroredSpan(part);
  // Red in the left half of the texture, blue in the right.
  part.texture = Texture(8, 1, {0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u, 0xFF0000FFu, 0xFF0000FFu,
                                0xFF0000FFu, 0xFF0000FFu});
  dev()->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
  const PixelImage image = Draw([&] { light_.DrawMeshPart(part, 0.5f); });
  EXPECT_FLOAT_EQ(part.preparedWith, 0.5f);
  EXPECT_EQ(image.Rgb(8, 32), 0xFF0000u);   // u 0.25
  EXPECT_EQ(image.Rgb(24, 32), 0x0000FFu);  // u 0.75
  // Mirrored beyond 1: u 1.25 reads 0.75 and u 1.75 reads 0.25 (wrapping would swap them,
  // clamping would give blue at both).
  EXPECT_EQ(image.Rgb(40, 32), 0x0000FFu);
  EXPECT_EQ(image.Rgb(56, 32), 0xFF0000u);
}

TEST_F(DrawOperationsTest, QuadRangesDrawTheirQuadsOnlyAndStayInsideThePart) {
  struct Case {
    uint32_t first, count;
    std::vector<int> drawn;
  } cases[] = {
      {3, 2, {3, 4}},     // 4 triangles from index 18
      {6, 5, {6, 7}},     // cut at the end of the part
      {9, 1, {}},         // past the end: nothing
      {0, 0, {}},
  };
  auto white = Texture(1, 1, {0xFFFFFFFFu});
  for (const Case& c : cases) {
    KL_IndexedMesh<DX_V::PCT> part;
    FillColumns(part, 8, 8);  // quad j over x 8j .. 8j + 8
    const PixelImage image = Draw([&] {
      dev()->SetTexture(0, white.Get());
      light_.DrawQuadRange(part, nullptr, c.first, c.count);
    });
    for (int q = 0; q < 8; ++q) {
      const bool drawn = std::find(c.drawn.begin(), c.drawn.end(), q) != c.drawn.end();
      EXPECT_EQ(image.Rgb(UINT(8 * q + 4), 32), drawn ? 0xFFFFFFu : kGray)
          << "first " << c.first << " count " << c.count << " quad " << q;
    }
  }
}

// The states each operation leaves for the draws after it. -1: left as it was.
TEST_F(DrawOperationsTest, OperationsLeaveTheirStatesBehind) {
  MeshInstance listed, tree;
  FillTriangle(listed, Winding::kFirst);
  FillTriangle(tree, Winding::kFirst);
  KL_Frame node;
  listed.drawList.push_back(&node);
  listed.transparent = true;
  tree.AddChild(&node);
  TestSprites sprites;
  FillHalves(sprites.geometry);
  sprites.geometry.drawCount = 2;
  sprites.blendMode = 1;
  sprites.second = Texture(1, 1, {0xFFFFFFFFu});
  TestMeshPart part;
  FillMirroredSpan(part);

  struct Case {
    const char* name;
    std::function<void()> draw;
    int alphaBlend, cull, destBlend, zEnable, addressU, textureTransform;
  } cases[] = {
      {"mesh instances", [&] { light_.DrawMeshInstances(listed); }, FALSE, D3DCULL_NONE, -1, -1, -1, -1},
      {"sprite array", [&] { light_.DrawSpriteArray(sprites); }, FALSE, D3DCULL_NONE, D3DBLEND_INVSRCALPHA, -1,
       -1, -1},
      {"frame tree", [&] { light_.DrawFrameTree(tree); }, FALSE, D3DCULL_NONE, -1, -1, -1, -1},
      {"mesh part", [&] { light_.DrawMeshPart(part, 0); }, FALSE, D3DCULL_NONE, -1, D3DZB_FALSE,
       D3DTADDRESS_MIRROR, D3DTTFF_DISABLE},
  };
  // Values none of the operations leaves, so that every change shows.
  const int before[6] = {TRUE, D3DCULL_CW, D3DBLEND_ZERO, D3DZB_TRUE, D3DTADDRESS_WRAP, D3DTTFF_COUNT3};
  for (const Case& c : cases) {
    dev()->SetRenderState(D3DRS_ALPHABLENDENABLE, DWORD(before[0]));
    dev()->SetRenderState(D3DRS_CULLMODE, DWORD(before[1]));
    dev()->SetRenderState(D3DRS_DESTBLEND, DWORD(before[2]));
    dev()->SetRenderState(D3DRS_ZENABLE, DWORD(before[3]));
    dev()->SetSamplerState(0, D3DSAMP_ADDRESSU, DWORD(before[4]));
    dev()->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, DWORD(before[5]));
    Draw(c.draw);
    DWORD got[6] = {};
    dev()->GetRenderState(D3DRS_ALPHABLENDENABLE, &got[0]);
    dev()->GetRenderState(D3DRS_CULLMODE, &got[1]);
    dev()->GetRenderState(D3DRS_DESTBLEND, &got[2]);
    dev()->GetRenderState(D3DRS_ZENABLE, &got[3]);
    dev()->GetSamplerState(0, D3DSAMP_ADDRESSU, &got[4]);
    dev()->GetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, &got[5]);
    const int want[6] = {c.alphaBlend, c.cull, c.destBlend, c.zEnable, c.addressU, c.textureTransform};
    const char* names[6] = {"alpha blending", "cull mode", "destination blend", "Z test", "address U",
                            "texture transform"};
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(got[i], DWORD(want[i] < 0 ? before[i] : want[i])) << c.name << ": " << names[i];
  }
}

}  // namespace
}  // namespace zv
