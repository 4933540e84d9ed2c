// What the picture lights' records share: the module their default images and effects
// come from.
#pragma once

namespace zv {

inline constexpr char16_t kLightResourceModule[] = u"common_res.dll";

}  // namespace zv
