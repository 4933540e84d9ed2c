/*
 * Reads one rectangle from each line of text, keeping their order, and looks them up by exact
 * name.
 */
#include "tools/compose/picture_regions.h"

#include <sstream>

namespace zv {

std::vector<PictureRegion> ParseRegions(const std::string& text) {
  std::vector<PictureRegion> regions;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    PictureRegion r;
    if (fields >> r.name >> r.left >> r.top >> r.right >> r.bottom && r.right > r.left && r.bottom > r.top)
      regions.push_back(r);
  }
  return regions;
}

// Of duplicate names the first wins; the pointer aims into `regions`, so it holds only while that
// vector is unchanged.
const PictureRegion* FindRegion(const std::vector<PictureRegion>& regions, const std::string& name) {
  for (const PictureRegion& r : regions)
    if (r.name == name) return &r;
  return nullptr;
}

}  // namespace zv
