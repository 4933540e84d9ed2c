// The picture renderer's stored record through the lights registry, whose product is this
// portable record: every stored version read, and written back as the current record.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "document/class_registry.h"
#include "document/document_writer.h"
#include "document/resource_buffer.h"
#include "render/core/picture_light_record.h"
#include "render/lights/core/lights_registration.h"

namespace zv {
namespace {

// Takes picture light records of versions 0 to 3 through the lights registry and back to bytes.
// LightRecord writes a record as a given version would have stored it, ReadLight registers the
// classes, lets the registry build the object from its tag and reports whether the bytes were used
// up without an error, and Written serialises the object. Comparing whole byte strings covers each
// stored field, including those no test names.
std::unique_ptr<PictureLightRecord> ReadLight(const std::vector<uint8_t>& bytes, bool* whole) {
  static constexpr AreaRegistrar kAreas[] = {RegisterPictureLightClasses};
  RegisterDocumentClasses(kAreas);
  ResourceBuffer buffer(bytes.data(), bytes.size());
  ResourceArchive archive(&buffer);
  ReadContext ctx{&archive};
  std::unique_ptr<PictureLightRecord> record(LightsClassRegistry().ReadTagged(ctx));
  *whole = !archive.Failed() && buffer.Remaining() == 0;
  return record;
}

std::vector<uint8_t> Written(const PictureLightRecord& record) {
  DocumentWriter w;
  WriteContext ctx = w.Context();
  record.Write(ctx);
  return w.Take();
}

// The record at `version` with the picture "lake.jpg" and a random camera of zoom 150.
std::vector<uint8_t> LightRecord(int32_t version, const KLV_Camera& camera) {
  DocumentWriter w;
  WriteContext ctx = w.Context();
  w.WriteLevel(u"KL_2D_Light", version);
  // Each version only adds to the end: 2 brings the picture, 3 the camera. Versions 0 and 1 are a
  // bare level, so the camera argument has no effect below 3.
  if (version >= 2) {
    w.WriteWString(u"lake.jpg");
    w.WriteInt64(77);
  }
  if (version >= 3) camera.Write(ctx);
  return w.Take();
}

KLV_Camera StoredCamera() {
  KLV_Camera camera;
  // Mode and zoom are set away from the defaults, so a camera that was skipped in reading cannot
  // look like one that was read.
  camera.mode.Assign(kCameraRandom);
  camera.zoom.Set(150);
  return camera;
}

TEST(PictureLightRecord, EveryVersionReadsAndIsWrittenAsTheCurrentRecord) {
  const KLV_Camera camera = StoredCamera();
  bool whole = false;
  auto current = ReadLight(LightRecord(3, camera), &whole);
  ASSERT_NE(current, nullptr);
  EXPECT_TRUE(whole);
  EXPECT_EQ(current->Tag(), u"KL_2D_Light");
  EXPECT_EQ(current->picture.Data(), (FileLinkData{u"lake.jpg", 77}));
  EXPECT_EQ(current->camera.mode.Get(), kCameraRandom);
  EXPECT_EQ(current->camera.zoom.Get(), 150u);
  EXPECT_EQ(Written(*current), LightRecord(3, camera));

  // Version 2: the picture, the default camera; versions 0 and 1: the defaults.
  auto v2 = ReadLight(LightRecord(2, camera), &whole);
  ASSERT_NE(v2, nullptr);
  EXPECT_TRUE(whole);
  // The version 2 bytes never held the camera passed in, so the record is written again with a
  // default one.
  EXPECT_EQ(Written(*v2), LightRecord(3, KLV_Camera()));
  for (int32_t version : {0, 1}) {
    auto old = ReadLight(LightRecord(version, camera), &whole);
    ASSERT_NE(old, nullptr) << version;
    EXPECT_TRUE(whole) << version;
    EXPECT_EQ(old->picture.Data(), (FileLinkData{u"common_res.dll", 5})) << version;
    EXPECT_EQ(Written(*old), Written(PictureLightRecord())) << version;
  }
}

TEST(PictureLightRecord, ACameraCutShortFailsTheRead) {
  std::vector<uint8_t> bytes = LightRecord(3, StoredCamera());
  // The camera is written last, so the three missing bytes are its own. The flag starts as true,
  // so only the read can turn it to false.
  bytes.resize(bytes.size() - 3);
  bool whole = true;
  ReadLight(bytes, &whole);
  EXPECT_FALSE(whole);
}

TEST(PictureLightRecord, ACloneIsACopyOfItsOwnClass) {
  PictureLightRecord record;
  record.picture.Assign({u"pic.png", 3});
  // Clone hands over a raw pointer that the caller owns.
  std::unique_ptr<PictureLightRecord> clone(record.Clone());
  EXPECT_EQ(Written(*clone), Written(record));
}

}  // namespace
}  // namespace zv
