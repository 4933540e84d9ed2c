// What the picture lights' records share: the module their default images and effects
// come from, and the form of a key of a texture kept under a GUID.
#pragma once

#include <string>

#include "document/guid.h"

namespace zv {

// The key of a texture the resource manager keeps under a GUID, as a record stores it.
struct StoredGuidKey {
  Guid guid;
  std::u16string name;
  bool flag = true;
  friend bool operator==(const StoredGuidKey&, const StoredGuidKey&) = default;
};

inline constexpr char16_t kLightResourceModule[] = u"common_res.dll";

}  // namespace zv
