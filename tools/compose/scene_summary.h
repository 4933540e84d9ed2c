// The composed slides as JSON, for the end-to-end tests that play them: per slide its
// name, picture (link name, file, size), timing, camera, and each scene object's class
// tag and the rectangles (picture pixels) where it may change the picture.
#pragma once

#include <string>
#include <vector>

#include "tools/compose/scene_composer.h"

namespace zv::compose {

std::string SummaryJson(const std::vector<SlideSummary>& slides);

}  // namespace zv::compose
