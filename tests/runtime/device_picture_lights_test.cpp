// Picture lights: a slide reads its renderer's record through the lights registry (the
// portable record) and gets the renderer its record's maker makes: a light's own renderer,
// which takes over the frame from the plain one, or the plain renderer for a record
// without one.
#include <gtest/gtest.h>

#include "document/class_table.h"
#include "document/document_writer.h"
#include "document/resource_buffer.h"
#include "render/engine_context.h"
#include "render/lights/lights_runtime.h"
#include "runtime/show/document_load.h"
#include "support/picture_view_test.h"

namespace zv {
namespace {

// Records of two lights of the table (tests only: the lights themselves are not built).
class TestLightRecord final : public StoredLevel<TestLightRecord, PictureLightRecord> {
 public:
  static constexpr char16_t kTag[] = u"KL_FlameLight";
  static constexpr int32_t kVersion = 2;
  static constexpr auto StoredFields() { return Fields(Stored("tint", &TestLightRecord::tint)); }
  MediaParamT<uint32_t> tint{0};
};

class UnbuiltLightRecord final : public StoredLevel<UnbuiltLightRecord, PictureLightRecord> {
 public:
  static constexpr char16_t kTag[] = u"KL_GlassBallLight";
  static constexpr int32_t kVersion = 2;
  static constexpr auto StoredFields() { return Fields(); }
};

// A light that lays its colour over the frame after the picture and the objects.
class TestLight final : public KL_2D_Light {
 public:
  using Record = TestLightRecord;
  explicit TestLight(std::unique_ptr<Record> record) : KL_2D_Light(std::move(record)) {}
  void FinishFrame(bool keep) override {
    ClearTarget(D3DCOLOR_XRGB(0, 0, static_cast<const Record&>(record()).tint.Get() & 0xFF));
    KL_2D_Light::FinishFrame(keep);
  }
};

void RegisterTestLights(ClassRegistration& r) {
  r.Lights<TestLightRecord>();
  r.Lights<UnbuiltLightRecord>();
}

class PictureLights : public test::PictureViewTest {
 protected:
  void SetUp() override {
    PictureViewTest::SetUp();
    RegisterPlayerClasses();
    static constexpr AreaRegistrar kAreas[] = {RegisterTestLights};
    RegisterDocumentClasses(kAreas);
    InstallLight<TestLight>();
  }

  // A stored slide whose renderer is `light`, read back as the player reads it.
  static std::unique_ptr<KL_SlideContainer> Reread(std::unique_ptr<PictureLightRecord> light) {
    KL_SlideContainer written;
    written.SetRenderer(new KL_2D_Light(std::move(light)));
    DocumentWriter w;
    WriteContext ctx = w.Context();
    written.Write(ctx);
    ResourceBuffer buffer(w.Bytes().data(), w.Size());
    ResourceArchive archive(&buffer);
    ReadContext read{&archive};
    std::unique_ptr<KL_SlideContainer> slide(KL_SlideContainer::ReadTagged(read));
    EXPECT_EQ(buffer.Remaining(), 0u);
    return slide;
  }
};

TEST_F(PictureLights, ALightsRecordBecomesItsOwnRendererWhichTakesOverTheFrame) {
  auto record = std::make_unique<TestLightRecord>();
  record->tint.Assign(200);
  record->picture.Assign({u"none.png", 1});
  std::unique_ptr<KL_SlideContainer> slide = Reread(std::move(record));
  ASSERT_NE(slide, nullptr);
  auto* light = dynamic_cast<TestLight*>(slide->renderer());
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(static_cast<const TestLightRecord&>(light->record()).tint.Get(), 200u);
  EXPECT_EQ(light->record().picture.Data(), (FileLinkData{u"none.png", 1}));

  auto surface = Target(32, 16);
  slide->BuildRuntime();
  slide->SetPicturePosition(0);
  ASSERT_EQ(dev()->BeginScene(), D3D_OK);
  slide->Draw(false);
  dev()->EndScene();
  const test::PixelImage image = device_->Read(surface.Get());
  EXPECT_EQ(image.Rgb(16, 8), 200u) << "the light's own step did not run";
}

TEST_F(PictureLights, ARecordWithoutARendererOfItsOwnDrawsAsThePlainRenderer) {
  std::unique_ptr<KL_SlideContainer> unbuilt = Reread(std::make_unique<UnbuiltLightRecord>());
  ASSERT_NE(unbuilt, nullptr);
  ASSERT_NE(unbuilt->renderer(), nullptr);
  EXPECT_EQ(dynamic_cast<TestLight*>(unbuilt->renderer()), nullptr);
  EXPECT_EQ(unbuilt->renderer()->record().Tag(), u"KL_GlassBallLight");  // its record is kept whole

  std::unique_ptr<KL_SlideContainer> plain = Reread(std::make_unique<PictureLightRecord>());
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(plain->renderer(), nullptr);
  EXPECT_EQ(plain->renderer()->record().Tag(), u"KL_2D_Light");
}

}  // namespace
}  // namespace zv
