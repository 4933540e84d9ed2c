// Points the view objects' layout at the picture the picture renderer last fitted: the
// view is the picture in its own pixels (ScreenViewport), whatever the camera shows of it.
#pragma once

namespace zv {

void InstallObjectViewSize();

}  // namespace zv
