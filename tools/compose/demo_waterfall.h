// The demo's living water: one waterfall effect over the waterfall of the demo picture,
// its compiled effect and its noise map carried in the document's resource record.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "effects/core/move_waterfall.h"
#include "runtime/show_core/doc_res_record.h"
#include "tools/compose/picture_regions.h"

namespace zv {


// What the stream's effect needs from the document: its compiled effect, the noise map it
// scrolls and the mask it shows through, with the links' stamps and the mask's key.
struct StreamFiles {
  std::vector<uint8_t> effect, noiseMap, mask;
  int64_t effectStamp = 0, noiseStamp = 0;
  Guid maskGuid;
};

// The stream over `area`: water falling down the picture, slid and rippled where the mask
// lets it. With `resources`, the files are entered there (once per document is enough:
// every stream links to the same names and stamps).
std::unique_ptr<KL_WaterfallFX> MakeStreamBrush(const PictureRegion& area, const StreamFiles& files,
                                                DocResRecord* resources);

}  // namespace zv
