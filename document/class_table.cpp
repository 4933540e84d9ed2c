#include "document/class_table.h"

#include <algorithm>
#include <vector>

#include "document/timeline.h"

namespace zv {

const ClassTableEntry* FindClassTableEntry(std::u16string_view tag, RegistryKind registry) {
  for (const ClassTableEntry& entry : kClassTable)
    if (entry.tag == tag && entry.registry == registry) return &entry;
  return nullptr;
}

void ClassRegistration::Check(std::u16string_view tag, RegistryKind registry, int32_t version) {
  const ClassTableEntry* entry = FindClassTableEntry(tag, registry);
  if (!entry) throw std::logic_error("class is not in the registration table");
  if (entry->version != version) throw std::logic_error("class writes a version other than the table's");
}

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
