#include "document/class_table.h"

#include <algorithm>
#include <vector>

#include "document/timeline.h"

namespace zv {

void RegisterDocumentModelClasses(ClassRegistration& r) {
  r.Timings<MRV_ContinuesTimeLine>();
  r.Timings<MRV_RandomTimeLine>();
  r.Timings<MRV_ManualTimeLine>();
  r.Timings<MRV_DependedTimeLine>();
}

void RegisterDocumentClasses(std::span<const AreaRegistrar> areas) {
  // Each area registers once, whoever calls first and with whichever list: a tool or test
  // that registers the document model alone does not keep the program's areas out later.
  static bool model_done = false;
  static std::vector<AreaRegistrar> areas_done;
  ClassRegistration registration;
  if (!model_done) {
    model_done = true;
    RegisterDocumentModelClasses(registration);
  }
  for (AreaRegistrar area : areas) {
    if (std::find(areas_done.begin(), areas_done.end(), area) != areas_done.end()) continue;
    areas_done.push_back(area);
    area(registration);
  }
}

}  // namespace zv
