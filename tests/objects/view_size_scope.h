// A view of a given size for the length of a test (the objects read the view size from a
// process-wide source).
#pragma once

#include "objects/core/view_size.h"

namespace zv::test {

class ScopedViewSize {
 public:
  ScopedViewSize(float width, float height) {
    Size() = {width, height};
    SetViewSizeSource([] { return Size(); });
  }
  ~ScopedViewSize() { SetViewSizeSource(nullptr); }
  ScopedViewSize(const ScopedViewSize&) = delete;
  ScopedViewSize& operator=(const ScopedViewSize&) = delete;

  // Another size from now on (a change of resolution).
  void Resize(float width, float height) { Size() = {width, height}; }

 private:
  static ViewSize& Size() {
    static ViewSize size;
    return size;
  }
};

}  // namespace zv::test
