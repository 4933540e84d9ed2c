// The named rectangles of a picture ("name left top right bottom" lines, in picture pixels,
// written by the picture's generator): where scene descriptions place their objects.
#pragma once

#include <string>
#include <vector>

namespace zv {

struct PictureRegion {
  std::string name;
  float left = 0, top = 0, right = 0, bottom = 0;
};

// Lines that do not parse, or whose rectangle is empty, are skipped.
std::vector<PictureRegion> ParseRegions(const std::string& text);
const PictureRegion* FindRegion(const std::vector<PictureRegion>& regions, const std::string& name);

}  // namespace zv
