// The 3D mesh objects on a device under Wine: butterflies, the clock and scattered leaves
// made by their descriptions' factories, their meshes and images taken from the built
// common_res.dll and the leaf files the build makes, drawn through the real picture
// renderer over a black picture and read back.
#include <d3dx9.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "document/crt_random.h"
#include "objects/meshes/core/butterfly.h"
#include "objects/meshes/core/clock.h"
#include "objects/meshes/core/clock_hands.h"
#include "objects/meshes/core/scattered_objects.h"
#include "objects/meshes/mesh_obj_array.h"
#include "objects/meshes/meshes_runtime.h"
#include "objects/meshes/scattered_array.h"
#include "objects/object_view_size.h"
#include "render/screen_quads.h"
#include "support/d3d_test_device.h"
#include "support/object_device_test.h"
#include "support/wine_paths.h"

namespace zv {
namespace {

using test::PixelImage;

constexpr UINT kSize = 512;

std::u16string Utf16(const std::wstring& w) { return {w.begin(), w.end()}; }

// Item `number` of the built common_res.dll, by its full path.
KL_FileLink3 Module(int32_t number) { return KL_FileLink3(number, Utf16(test::WinePath(ZV_COMMON_RES_PATH))); }

// A file the build made, as an embedded record.
FileData MadeFile(const char* name) {
  std::ifstream in(std::filesystem::path(test::WinePath((std::string(ZV_MADE_DIR) + "/" + name).c_str())),
                   std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_FALSE(bytes.empty()) << name;
  FileData record{std::u16string(name, name + std::char_traits<char>::length(name))};
  record.SetBytes(reinterpret_cast<const uint8_t*>(bytes.data()), int32_t(bytes.size()));
  return record;
}

int Brightness(uint32_t rgb) { return int((rgb >> 16) & 0xFF) + int((rgb >> 8) & 0xFF) + int(rgb & 0xFF); }

LocalClockTime g_time;
bool FixedTime(LocalClockTime* out) {
  *out = g_time;
  return true;
}

class MeshObjectsTest : public test::ObjectDeviceTest {
 protected:
  void SetUp() override {
    // No embedded resources: the meshes and images come from the module and the made files.
    SetUpScene(kSize, nullptr, 0xFF000000u);
    if (HasFatalFailure()) return;
    InstallObjectViewSize();
    ScreenViewport::Get().Publish(ScreenQuad::FullViewport(kSize, kSize), kSize, kSize, kSize, kSize);
    InstallMeshRuntime();
  }

  void TearDown() override {
    objects_.clear();
    SetLocalTimeSource(nullptr);
    ObjectDeviceTest::TearDown();
  }

  template <class Object, class Description>
  Object* Make(Description& description) {
    return MakeObject<Object>(description);
  }

  // Every frame drawn is also kept when asked (Shoot).
  PixelImage Frame(MRV_RenderObj& object, float t) {
    PixelImage image = ObjectDeviceTest::Frame(object, t);
    Shoot();
    return image;
  }

  // With ZV_MESH_SHOTS naming a folder, every frame drawn is also saved there as a PNG,
  // to be looked at.
  void Shoot() {
    const char* folder = std::getenv("ZV_MESH_SHOTS");
    if (!folder) return;
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string path = std::string(folder) + "/" + test->name() + "_" + std::to_string(shots_++) + ".png";
    D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_PNG, surface_.Get(), nullptr, nullptr);
  }
  int shots_ = 0;

  // The clock of the module's mesh and images, standing at the middle of the view.
  void DescribeClock(KL_ClockConstructor& clock) {
    clock.mesh.Assign(Module(70).Data());
    clock.texture.Assign(Module(71).Data());
    clock.hands_texture.Assign(Module(72).Data());
  }

  void DescribeButterflies(KL_ButterflyConstructor& flock, uint32_t count) {
    flock.mesh.Assign(Module(69).Data());
    flock.body_mesh.Assign(Module(68).Data());
    flock.body_texture.Assign(Module(6).Data());
    flock.size.Set(150);
    flock.count.Set(count);
  }

  void DescribeLeaves(KL_3D_in_2D_array_Constructor& leaves, uint32_t count, uint32_t size) {
    leaves.mesh_file = MadeFile("leaf.x");
    leaves.texture_file = MadeFile("leaf.png");
    leaves.count.Set(count);
    leaves.drift.size.Set(size);
    leaves.drift.SetAngle(270);
    leaves.drift.speed.Set(100);
  }

};

// Pixels at `radius` from the clock's centre towards the twelve directions of the dial:
// dark where a hand lies, the bright dial elsewhere.
TEST_F(MeshObjectsTest, TheClocksHandsShowTheLocalTimeOnItsDial) {
  struct Case {
    LocalClockTime time;
    int hour_towards, minute_towards;  // o'clock positions the hands point to
  } cases[] = {
      {{15, 0, 0}, 3, 12},
      {{9, 30, 0}, 9, 6},  // the hour hand a quarter of the way on to ten: 285 degrees
      {{18, 45, 0}, 6, 9},
  };
  SetLocalTimeSource(&FixedTime);
  for (const Case& c : cases) {
    g_time = c.time;
    KL_ClockConstructor clock;
    DescribeClock(clock);
    auto* object = Make<KL_3DObjArray>(clock);
    ASSERT_NE(object, nullptr);
    const PixelImage image = Frame(*object, 0.1f);
    const float centre = kSize / 2.0f;
    for (int hour = 1; hour <= 12; ++hour) {
      const float angle = float(hour) * 3.14159265f / 6.0f;
      // The hour hand reaches 100 pixels from the middle, the minute hand 128; the hour
      // hand's angle is nudged on by the minutes.
      const float hourAngle = (float(c.time.hours % 12) + float(c.time.minutes) / 60.0f) * 3.14159265f / 6.0f;
      const bool hourHere = std::abs(std::remainder(angle - hourAngle, 2 * 3.14159265f)) < 0.05f;
      const bool minuteHere = hour % 12 == c.minute_towards % 12;
      for (float radius : {40.0f, 70.0f}) {
        const UINT x = UINT(centre + radius * std::sin(angle) + 0.5f);
        const UINT y = UINT(centre - radius * std::cos(angle) + 0.5f);
        const int b = Brightness(image.Rgb(x, y));
        if (minuteHere || (hourHere && hour == c.hour_towards)) {
          EXPECT_LT(b, 330) << c.time.hours << ":" << c.time.minutes << " a hand towards " << hour << " at " << radius;
        } else if (!hourHere) {
          EXPECT_GT(b, 550) << c.time.hours << ":" << c.time.minutes << " the dial towards " << hour << " at " << radius;
        }
      }
    }
    // Past the bezel the plate is clear: the black picture shows.
    EXPECT_EQ(image.Rgb(UINT(centre + 185), UINT(centre)), 0u);
    EXPECT_EQ(image.Rgb(UINT(centre + 140), UINT(centre + 140)), 0u);
    EXPECT_GT(Brightness(image.Rgb(UINT(centre - 140), UINT(centre))), 100) << "the bezel";
    objects_.clear();
  }
}

TEST_F(MeshObjectsTest, TheClockDrawsAgainAfterADeviceReset) {
  SetLocalTimeSource(&FixedTime);
  g_time = {10, 10, 0};
  KL_ClockConstructor clock;
  DescribeClock(clock);
  auto* object = Make<KL_3DObjArray>(clock);
  ASSERT_NE(object, nullptr);
  const PixelImage before = Frame(*object, 0.1f);
  ASSERT_NO_FATAL_FAILURE(ResetDevice());
  const PixelImage after = Frame(*object, 0.2f);
  EXPECT_EQ(after.pixels, before.pixels);
}

// Without its module the clock has no mesh: the picture stays bare, and nothing breaks.
TEST_F(MeshObjectsTest, ObjectsWithoutTheirMeshesLeaveThePictureBare) {
  KL_ClockConstructor clock;  // common_res.dll beside the test program: there is none
  KL_ButterflyConstructor flock;
  flock.count.Set(5);
  KL_3D_in_2D_array_Constructor leaves;
  leaves.count.Set(5);
  leaves.drift.size.Set(40);
  leaves.texture_file = MadeFile("leaf.png");
  std::vector<MRV_RenderObj*> made = {Make<KL_3DObjArray>(clock), Make<KL_3DObjArray>(flock),
                                      Make<KL_3D_in_2D_array>(leaves)};
  for (MRV_RenderObj* object : made) {
    ASSERT_NE(object, nullptr);
    for (float t : {0.1f, 0.2f, 0.3f}) {
      const PixelImage image = Frame(*object, t);
      for (uint32_t p : image.pixels) ASSERT_EQ(p & 0xFFFFFFu, 0u);
    }
  }
}

// Lit pixels: the picture is black.
int Lit(const PixelImage& image) {
  int lit = 0;
  for (uint32_t p : image.pixels) lit += (p & 0xFFFFFFu) != 0;
  return lit;
}

int Changed(const PixelImage& a, const PixelImage& b) {
  int changed = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) changed += (a.pixels[i] & 0xFFFFFFu) != (b.pixels[i] & 0xFFFFFFu);
  return changed;
}

// Textured brown bodies with white wings (no wing image): both show and move.
TEST_F(MeshObjectsTest, ButterfliesFlapAndWanderWithTheirBodiesTextured) {
  CrtSrand(5);
  KL_ButterflyConstructor flock;
  DescribeButterflies(flock, 4);
  auto* object = Make<KL_3DObjArray>(flock);
  ASSERT_NE(object, nullptr);
  ASSERT_EQ(object->instances().size(), 2u);
  EXPECT_NE(object->instances()[0].texture, nullptr) << "the body's image";
  EXPECT_EQ(object->instances()[1].texture, nullptr) << "no wing image";
  int white = 0, brown = 0, moved = 0;
  PixelImage last = Frame(*object, 0.05f);
  for (int frame = 2; frame <= 40; ++frame) {
    const PixelImage image = Frame(*object, 0.05f * float(frame));
    EXPECT_GT(Lit(image), 20) << "frame " << frame;
    for (uint32_t p : image.pixels) {
      const int r = int((p >> 16) & 0xFF), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
      white += r > 240 && g > 240 && b > 240;
      brown += r > 40 && r > b + 20 && r < 200;
    }
    moved += Changed(image, last) > 0;
    last = image;
  }
  EXPECT_GT(white, 200);
  EXPECT_GT(brown, 100);
  EXPECT_GE(moved, 38);
}

TEST_F(MeshObjectsTest, NoButterfliesAtCountZeroThoughTheirMeshesAreThere) {
  KL_ButterflyConstructor flock;
  DescribeButterflies(flock, 0);
  auto* object = Make<KL_3DObjArray>(flock);
  ASSERT_NE(object, nullptr);
  EXPECT_NE(object->instances()[0].vertexBuffer, nullptr);
  EXPECT_EQ(Lit(Frame(*object, 0.1f)), 0);
}

TEST_F(MeshObjectsTest, LeavesTumbleDownThePictureInTheirColours) {
  CrtSrand(9);
  KL_3D_in_2D_array_Constructor leaves;
  DescribeLeaves(leaves, 30, 40);
  auto* object = Make<KL_3D_in_2D_array>(leaves);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->mesh().children().size(), 30u);
  PixelImage last = Frame(*object, 0.05f);
  int warm = 0, cold = 0;
  for (int frame = 2; frame <= 20; ++frame) {
    const PixelImage image = Frame(*object, 0.05f * float(frame));
    EXPECT_GT(Lit(image), 300) << "frame " << frame;
    EXPECT_GT(Changed(image, last), 100) << "frame " << frame;
    for (uint32_t p : image.pixels) {
      if ((p & 0xFFFFFFu) == 0) continue;
      const int r = int((p >> 16) & 0xFF), b = int(p & 0xFF);
      (r > b ? warm : cold) += 1;
    }
    last = image;
  }
  EXPECT_GT(warm, 50 * cold) << "the leaf's reds and golds, not white";
}

TEST_F(MeshObjectsTest, LeavesOfSizeZeroOrNoneDrawNothing) {
  for (const auto& [count, size] : {std::pair<uint32_t, uint32_t>{30, 0}, {0, 40}}) {
    KL_3D_in_2D_array_Constructor leaves;
    DescribeLeaves(leaves, count, size);
    auto* object = Make<KL_3D_in_2D_array>(leaves);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(Lit(Frame(*object, 0.1f)), 0) << count << " leaves of size " << size;
  }
}

}  // namespace
}  // namespace zv
