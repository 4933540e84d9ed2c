// The set-up shared by the tests that draw run-time objects on a device under Wine: a square
// test device made current in the engine context with a screen camera, a render target to
// read back, a resource manager (empty, or read from an embedded record as a document holds
// it), and a picture of one colour as large as the view, so that picture pixels are screen
// pixels. Objects are made by their descriptions' factories and drawn one frame at a time
// through the real picture renderer.
#pragma once

#include <d3d9.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "document/abobj_constructor.h"
#include "render/picture_view.h"
#include "render/render_obj.h"
#include "render/show/picture_renderer.h"
#include "resources/doc_res_manager.h"
#include "runtime/show_core/doc_res_record.h"
#include "support/d3d_test_device.h"

namespace zv::test {

// One stored file of a resource record.
FileData StoredFile(const char16_t* name, const std::vector<uint8_t>& bytes);

// A resource record's entry holding the given files (an image's frames, or one file).
DocResRecord::Files StoredEntry(const char16_t* name, int64_t stamp, std::vector<FileData> records);

// A resource record's entry of one file stored under its own name.
DocResRecord::Files StoredEntry(const char16_t* name, int64_t stamp, const std::vector<uint8_t>& bytes);

// An 8 x 8 24-bit BMP of one colour 0xRRGGBB: a sprite of it is a square of its quad's size.
std::vector<uint8_t> SolidBmp(uint32_t rgb);

// The bounding box {left, top, right, bottom} of the pixels with a channel at `threshold` or
// above, or all -1 when there is none.
std::vector<int> LitBox(const PixelImage& image, uint32_t threshold);

class ObjectDeviceTest : public ::testing::Test {
 protected:
  // The device of `size` pixels square and everything on it; resources read from `record`,
  // or none without one; a picture of `picture_colour` (0xAARRGGBB). Fails the test on any
  // error: callers stop on HasFatalFailure.
  void SetUpScene(UINT size, const DocResRecord* record, uint32_t picture_colour);
  void TearDown() override;

  // The run-time object a description makes, kept until the test ends; null (failing the
  // test) when it is not an Object.
  template <class Object>
  Object* MakeObject(KL_ABObj_Constructor& description) {
    MRV_RenderObj* made = description.CreateRuntimeObject();
    objects_.emplace_back(made);
    auto* object = dynamic_cast<Object*>(made);
    EXPECT_NE(object, nullptr);
    return object;
  }

  // The object moved to time `t` and drawn over the picture, read back.
  PixelImage Frame(MRV_RenderObj& object, float t);

  // A device reset as the show meets one, up to the resources' restore: every device object
  // let go, the device reset, the renderer and the render target made again. Between this
  // and RestoreResources the objects' resources are gone.
  void ResetDeviceBeforeResources();
  void RestoreResources() { manager_->RestoreDeviceObjects(); }
  void ResetDevice() {
    ResetDeviceBeforeResources();
    if (!HasFatalFailure()) RestoreResources();
  }

  std::unique_ptr<TestDevice> device_;
  ComPtr<IDirect3DTexture9> target_;
  ComPtr<IDirect3DSurface9> surface_;
  ComPtr<IDirect3DTexture9> picture_;
  PictureView view_;
  ScreenCamera camera_;
  std::unique_ptr<KL_DocResManager> manager_;
  KL_2D_Light light_;
  std::vector<std::unique_ptr<MRV_RenderObj>> objects_;
  UINT size_ = 0;
};

}  // namespace zv::test
