/*
 * Keeps two replaceable function pointers behind accessors, so each call goes to whichever
 * function was installed last. Because null is swapped for a default, neither pointer is ever
 * empty and the calls need no check.
 */
#include "objects/text/core/text_pointer.h"

namespace zv {
namespace {

std::optional<ViewPoint> SamePoint(float x, float y) { return ViewPoint{x, y}; }
void NoCursor() {}

PointerToViewSource& Source() {
  static PointerToViewSource source = &SamePoint;
  return source;
}

HandCursorHook& Hook() {
  static HandCursorHook hook = &NoCursor;
  return hook;
}

}  // namespace

std::optional<ViewPoint> PointerToView(float x, float y) { return Source()(x, y); }
void ShowHandCursor() { Hook()(); }

void SetPointerToViewSource(PointerToViewSource source) { Source() = source ? source : &SamePoint; }
void SetHandCursorHook(HandCursorHook hook) { Hook() = hook ? hook : &NoCursor; }

}  // namespace zv
