/*
 * Converts a path's points to and from text, splitting at semicolons and leaving each triple to
 * the shared float routines.
 */
#include "particles/systems/core/point_list_text.h"

#include "document/stored_fields.h"

namespace zv {

bool ParsePointList(std::string_view text, std::vector<Vec3>* points) {
  std::vector<Vec3> parsed;
  size_t i = 0;
  // The bound is inclusive, so the empty piece after a trailing semicolon is parsed as well and
  // makes the text fail.
  while (i <= text.size()) {
    size_t j = text.find(';', i);
    if (j == std::string_view::npos) j = text.size();
    float f[3];
    if (!stored_text::ParseFloats(text.substr(i, j - i), f, 3)) return false;
    parsed.push_back({f[0], f[1], f[2]});
    i = j + 1;
  }
  if (parsed.empty()) return false;
  *points = std::move(parsed);
  return true;
}

std::string PointListText(const std::vector<Vec3>& points) {
  std::string text;
  for (const Vec3& p : points) {
    if (!text.empty()) text += ';';
    const float f[3] = {p.x, p.y, p.z};
    text += stored_text::FloatsText(f, 3);
  }
  return text;
}

}  // namespace zv
