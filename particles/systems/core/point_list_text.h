// The text form of a path's points, for setting them by name (the composer, tests):
// "x,y,z;x,y,z;..." (each point three numbers separated by commas or spaces).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "document/values.h"

namespace zv {

// False (and nothing parsed) when a point has other than three numbers, or there is none.
bool ParsePointList(std::string_view text, std::vector<Vec3>* points);
std::string PointListText(const std::vector<Vec3>& points);

}  // namespace zv
