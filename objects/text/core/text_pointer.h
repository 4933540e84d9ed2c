// What the text links ask of the player when a pointer moves or clicks over them: where a
// window point lies in the view (picture pixels), and the system's hand cursor. The drawing
// layer installs both (text_runtime.cpp); without it a window point is taken as a view
// point and the cursor is left alone (the composer, the native tests).
#pragma once

#include <optional>

#include "document/values.h"

namespace zv {

struct ViewPoint {
  float x = 0, y = 0;
};

// A window point in view pixels; nothing when the view cannot map it (no picture yet).
using PointerToViewSource = std::optional<ViewPoint> (*)(float x, float y);
using HandCursorHook = void (*)();

std::optional<ViewPoint> PointerToView(float x, float y);
void ShowHandCursor();

// Null puts back the defaults.
void SetPointerToViewSource(PointerToViewSource source);
void SetHandCursorHook(HandCursorHook hook);

}  // namespace zv
