/*
 * Sets up a scene on a test device, draws single frames of an object over a picture and measures
 * what is lit. SetUpScene comes first: it points the engine context at the device and makes the
 * resource manager current before the renderer restores its device objects. Frame then draws into
 * the target and reads it back. After ResetDeviceBeforeResources the scene is complete again only
 * once the manager's resources are restored.
 */
#include "support/object_device_test.h"

#include <algorithm>
#include <string>
#include <utility>

#include "document/document_writer.h"
#include "document/resource_buffer.h"
#include "render/engine_context.h"
#include "render/screen_quads.h"
#include "render/show/picture_render_states.h"
#include "support/test_images.h"

namespace zv::test {

FileData StoredFile(const char16_t* name, const std::vector<uint8_t>& bytes) {
  FileData record{std::u16string(name)};
  record.SetBytes(bytes.data(), int32_t(bytes.size()));
  return record;
}

DocResRecord::Files StoredEntry(const char16_t* name, int64_t stamp, std::vector<FileData> records) {
  DocResRecord::Files entry{name, stamp, {}};
  entry.records = std::move(records);
  return entry;
}

DocResRecord::Files StoredEntry(const char16_t* name, int64_t stamp, const std::vector<uint8_t>& bytes) {
  std::vector<FileData> records;
  records.push_back(StoredFile(name, bytes));
  return StoredEntry(name, stamp, std::move(records));
}

std::vector<uint8_t> SolidBmp(uint32_t rgb) { return MakeBmp(8, 8, [=](int, int) { return rgb; }); }

std::vector<int> LitBox(const PixelImage& image, uint32_t threshold) {
  std::vector<int> box{-1, -1, -1, -1};
  for (UINT y = 0; y < image.height; ++y)
    for (UINT x = 0; x < image.width; ++x) {
      const uint32_t p = image.Rgb(x, y);
      // A pixel is skipped only when all three channels are below the threshold, so one bright
      // channel is enough.
      if (((p >> 16) & 0xFF) < threshold && ((p >> 8) & 0xFF) < threshold && (p & 0xFF) < threshold) continue;
      // The first lit pixel seeds the box, since a minimum taken against -1 would stay at -1. The
      // edges are inclusive: a single pixel at (3, 5) gives {3, 5, 3, 5}.
      if (box[0] < 0) box = {int(x), int(y), int(x), int(y)};
      box[0] = std::min(box[0], int(x));
      box[1] = std::min(box[1], int(y));
      box[2] = std::max(box[2], int(x));
      box[3] = std::max(box[3], int(y));
    }
  return box;
}

void ObjectDeviceTest::SetUpScene(UINT size, const DocResRecord* record, uint32_t picture_colour) {
  size_ = size;
  std::string error;
  device_ = TestDevice::Create(size, size, &error);
  ASSERT_NE(device_, nullptr) << error;
  view_.SetScreenCamera(&camera_);
  target_ = device_->MakeTarget(size, size, D3DFMT_X8R8G8B8, &surface_);
  SetEngineContext({&view_, nullptr, nullptr}, device_->device());

  if (record) {
    // Written and read back as the document stores it.
    DocumentWriter writer;
    WriteContext out = writer.Context();
    record->Write(out);
    ResourceBuffer buffer(writer.Bytes().data(), writer.Size());
    KL_IOF_R<ResourceBuffer> archive(&buffer);
    ReadContext in{&archive};
    manager_ = KL_DocResManager::ReadTagged(in);
  } else {
    manager_ = std::make_unique<KL_DocResManager>();
  }
  ASSERT_NE(manager_, nullptr);
  manager_->MakeCurrent();

  picture_ = device_->MakeTexture(size, size, D3DFMT_X8R8G8B8, std::vector<uint32_t>(size_t(size) * size, picture_colour));
  ASSERT_NE(picture_, nullptr);
  light_.RestoreDeviceObjects();
  light_.SetPicture(picture_.Get(), size, size);
  light_.FitPicture(ScreenQuad::FullViewport(size, size));
  light_.SetViewMode(0);
}

void ObjectDeviceTest::TearDown() {
  // Objects go first, while the manager and the engine context still exist. The device is the
  // fixture's first member and so is destroyed last, after the renderer and the surfaces.
  objects_.clear();
  manager_.reset();
  SetEngineContext({}, nullptr);
}

PixelImage ObjectDeviceTest::Frame(MRV_RenderObj& object, float t) {
  IDirect3DDevice9* dev = device_->device();
  object.FrameMove(t);
  ApplyPictureRenderStates(dev);
  // EXPECT is used because gtest's ASSERT macros need a function that returns void.
  EXPECT_EQ(dev->BeginScene(), D3D_OK);
  light_.RenderPicture(false);
  object.Render(light_);
  light_.FinishFrame(false);
  dev->EndScene();
  return device_->Read(surface_.Get());
}

void ObjectDeviceTest::ResetDeviceBeforeResources() {
  manager_->InvalidateDeviceObjects();
  light_.InvalidateDeviceObjects();
  // Direct3D 9 refuses a reset while default-pool resources are held, so both the surface and its
  // texture are released first.
  surface_.Reset();
  target_.Reset();
  ASSERT_EQ(device_->Reset(), D3D_OK);
  light_.RestoreDeviceObjects();
  target_ = device_->MakeTarget(size_, size_, D3DFMT_X8R8G8B8, &surface_);
  // The picture is a managed texture and survives the reset, so the same one is handed over again.
  light_.SetPicture(picture_.Get(), size_, size_);
}

}  // namespace zv::test
