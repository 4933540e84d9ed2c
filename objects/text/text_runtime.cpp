#include "objects/text/text_runtime.h"

#include <windows.h>

#include "objects/text/core/text_pointer.h"
#include "render/engine_context.h"
#include "render/picture_view.h"

namespace zv {
namespace {

// A window point through the render target's scale, the inverse of the picture view's
// view (screen rectangle to the picture window) and, while the camera moves, of its pan
// and zoom: the picture pixel under the pointer.
std::optional<ViewPoint> WindowToPicture(float x, float y) {
  const PictureView* view = Engine().pictureView;
  if (!view) return std::nullopt;
  const PictureViewMath& math = view->math();
  const ScreenViewport& viewport = ScreenViewport::Get();
  if (viewport.scaleX() <= 0 || viewport.scaleY() <= 0) return std::nullopt;  // no picture yet
  Vec3 p = TransformCoord({x * viewport.scaleX(), y * viewport.scaleY(), 0}, math.inverseView);
  if (math.cameraActive) p = TransformCoord(p, Inverse(math.panZoom));
  return ViewPoint{p.x, p.y};
}

void SystemHandCursor() { SetCursor(LoadCursorW(nullptr, IDC_HAND)); }

}  // namespace

void InstallTextRuntime() {
  // The descriptions' run-time objects come from the families they are built on: the
  // effect-drawn sprites (the newer texts) and the particle systems (the older ones).
  SetPointerToViewSource(&WindowToPicture);
  SetHandCursorHook(&SystemHandCursor);
}

}  // namespace zv
