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

// A path's points replaced by those the text lists, each added as the path's own AddPoint
// adds it; false, and the path as it was, when the text is no point list.
template <class Path>
bool SetPathPoints(Path& path, std::string_view text) {
  std::vector<Vec3> points;
  if (!ParsePointList(text, &points)) return false;
  while (path.GetCount() > 0) path.RemovePoint(path.GetCount() - 1);
  for (const Vec3& p : points) path.AddPoint(p, nullptr);
  return true;
}

template <class Path>
std::string PathPointsText(const Path& path) {
  std::vector<Vec3> points;
  for (const auto& p : path.Points()) points.push_back(p->position.Get());
  return PointListText(points);
}

}  // namespace zv
