// The demo's night sky: three twinkling-star fields over the picture's sky, drawn with
// the generator effect and the star sprite, both embedded in the document.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/abobj_constructor.h"
#include "runtime/show_core/doc_res_record.h"
#include "tools/compose/picture_regions.h"

namespace zv::compose {

using Region = PictureRegion;
inline std::vector<Region> ReadRegions(const std::string& path) { return ReadRegionsFile(path); }
using zv::FindRegion;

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
