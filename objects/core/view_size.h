// The size of the view that sprite, text and 3D objects are laid out in: the current
// picture in its own pixels, as the picture renderer last published it. The drawing layer
// installs the source; until then (and in tests that set none) the view has no size.
#pragma once

namespace zv {

struct ViewSize {
  float width = 0;
  float height = 0;
};

using ViewSizeSource = ViewSize (*)();

ViewSize CurrentViewSize();
// Null puts back the source of a view without size.
void SetViewSizeSource(ViewSizeSource source);

}  // namespace zv
