// Compiled (not run) by the registration_check_* tests: a registration of a class whose tag
// or version differs from kClassTable must not compile. ZV_CASE 0 is the matching class,
// which must compile, so that a failure of the other cases is the check's and not the set-up's.
#include "document/class_table.h"
#include "document/timeline.h"

namespace {

struct Line : zv::MRV_ContinuesTimeLine {
#if ZV_CASE == 1
  static constexpr char16_t kTag[] = u"MRV_NoSuchTimeLine";
#elif ZV_CASE == 2
  static constexpr int32_t kVersion = 9;
#endif
};

}  // namespace

void RegisterCheckedLine(zv::ClassRegistration& r) { r.Timings<Line>(); }
