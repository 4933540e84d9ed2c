#include "document/class_table.h"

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
  static bool done = false;
  if (done) return;
  done = true;
  ClassRegistration registration;
  RegisterDocumentModelClasses(registration);
  for (AreaRegistrar area : areas) area(registration);
}

}  // namespace zv
