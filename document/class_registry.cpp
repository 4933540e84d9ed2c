/*
 * Holds each registry as a function-local static, so registration from another file's static
 * initialiser still finds it constructed.
 */
#include "document/class_registry.h"

namespace zv {

MainRegistry& MainClassRegistry() {
  static MainRegistry registry;
  return registry;
}
LightsRegistry& LightsClassRegistry() {
  static LightsRegistry registry;
  return registry;
}
SlidesRegistry& SlidesClassRegistry() {
  static SlidesRegistry registry;
  return registry;
}
TimingsRegistry& TimingsClassRegistry() {
  static TimingsRegistry registry;
  return registry;
}

MainRegistry& IOF_Virtual_Reader::Registry() { return MainClassRegistry(); }

// The caller owns the new object and must handle null for unregistered names.
MRV_Timing* CreateTimingByName(std::u16string_view name) { return TimingsClassRegistry().CreateDefault(name); }

}  // namespace zv
