/*
 * Keeps one replaceable source function, initially NoView, so the size can be asked for at any
 * time.
 */
#include "objects/core/view_size.h"

namespace zv {
namespace {

ViewSize NoView() { return {}; }

ViewSizeSource& Source() {
  static ViewSizeSource source = &NoView;
  return source;
}

}  // namespace

ViewSize CurrentViewSize() { return Source()(); }

void SetViewSizeSource(ViewSizeSource source) { Source() = source ? source : &NoView; }

}  // namespace zv
