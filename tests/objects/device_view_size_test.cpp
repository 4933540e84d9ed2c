// The view objects are laid out in the picture the renderer last fitted, in its pixels.
#include <gtest/gtest.h>

#include "objects/core/view_obj_ctrl.h"
#include "objects/core/view_size.h"
#include "objects/object_view_size.h"
#include "render/engine_context.h"

namespace zv::test {
namespace {

struct ViewProbe : KL_ViewObjCtrl {
  MRV_RenderObj* CreateRuntimeObject() override { return nullptr; }
};

TEST(ObjectViewSize, ViewIsThePublishedPicture) {
  InstallObjectViewSize();
  ScreenViewport::Get().Publish(ScreenQuad::FromRect(0, 0, 1280, 720), 1280, 720, 640, 480);
  ViewProbe probe;
  EXPECT_EQ(probe.pixel_rect.right.Get(), 640);
  EXPECT_EQ(probe.pixel_rect.bottom.Get(), 480);
  ScreenViewport::Get().Publish(ScreenQuad::FromRect(0, 0, 1280, 720), 1280, 720, 1024, 768);
  EXPECT_FLOAT_EQ(probe.GetRightPixels(), 1024.0f);
  EXPECT_FLOAT_EQ(probe.GetBottomPixels(), 768.0f);
  SetViewSizeSource(nullptr);
}

}  // namespace
}  // namespace zv::test
