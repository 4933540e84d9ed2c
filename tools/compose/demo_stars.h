// The demo's night sky: three twinkling-star fields over the picture's sky, drawn with
// the generator effect and the star sprite, both embedded in the document.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/abobj_constructor.h"
#include "runtime/show_core/doc_res_record.h"

namespace zv::compose {

// A named rectangle of the picture, in picture pixels.
struct Region {
  std::string name;
  float left = 0, top = 0, right = 0, bottom = 0;
};

// "name left top right bottom" lines; unreadable lines are skipped.
std::vector<Region> ReadRegions(const std::string& path);
const Region* FindRegion(const std::vector<Region>& regions, const std::string& name);

struct StarContent {
  std::vector<uint8_t> effect;  // the compiled generator effect
  std::vector<uint8_t> sprite;  // the star image (PNG)
  int64_t firstStamp = 0;       // stamps of the two embedded files: firstStamp, firstStamp + 1
};

// Embeds the effect and the sprite in `resources` and returns the three fields, each with a
// continuous time line, spread over `sky`. The same inputs give the same fields.
std::vector<std::unique_ptr<KL_ABObj_Constructor>> MakeStarFields(const Region& sky, const StarContent& content,
                                                                  DocResRecord* resources);

}  // namespace zv::compose
