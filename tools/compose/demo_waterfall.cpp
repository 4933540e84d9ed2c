#include "tools/compose/demo_waterfall.h"

namespace zv {
namespace {

DocResRecord::Files EmbeddedFile(const std::u16string& name, int64_t stamp, const std::vector<uint8_t>& bytes) {
  FileData record(name);
  record.SetBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
  DocResRecord::Files entry{name, stamp, {}};
  entry.records.push_back(std::move(record));
  return entry;
}

// The look of the stream, tuned on the demo picture (1920 x 1080, a fall about 70 pixels
// wide and 260 high). Angle 270 points down the picture.
constexpr uint32_t kDownwards = 270;
constexpr uint32_t kSpeedValue = 50;         // x 0.02: one layer cycle per second
// x 0.004: a layer slides 0.024 of the height (26 pixels) per cycle, less than the mask
// keeps clear below the rim (content/images/stream_mask.py), so no layer carries sky.
constexpr uint32_t kTravelValue = 6;
constexpr uint32_t kLayers = 3;
constexpr uint32_t kOpacityValue = 45;       // 1 - x 0.01: a layer peaks at 0.55
constexpr uint32_t kNoiseValue = 140;        // x 0.0001: ripples bend the water by up to 13 pixels
constexpr uint32_t kThresholdValue = 300;    // 1 - x 0.001: layers lean 30 % toward the foam colour
constexpr uint32_t kPatternScaleValue = 2;   // x 0.02: the noise map repeats 25 times down the picture
constexpr uint32_t kFoamColour = 0x00FFF0E6;  // COLORREF: R 230, G 240, B 255

}  // namespace

std::unique_ptr<KL_WaterfallFX> MakeStreamBrush(const PictureRegion& area, const StreamFiles& files,
                                                DocResRecord* resources) {
  const std::u16string effectName = u"stream.fxo";
  const std::u16string noiseName = u"stream_noise.png";
  if (resources) {
    resources->storedFiles.push_back(EmbeddedFile(effectName, files.effectStamp, files.effect));
    resources->images.push_back(EmbeddedFile(noiseName, files.noiseStamp, files.noiseMap));
    DocResRecord::GuidFile maskFile{files.maskGuid, u"", true, FileBytes(u"stream_mask.png")};
    maskFile.file.SetBytes(files.mask.data(), static_cast<int32_t>(files.mask.size()));
    resources->guidFiles.push_back(std::move(maskFile));
  }

  auto brush = std::make_unique<KL_WaterfallFX>();
  brush->mask_key = MaskKey{files.maskGuid, u"", true};
  brush->name = u"Stream brush";
  brush->effect_link = KL_HLSLEffectFile(FileLinkData{effectName, files.effectStamp});
  brush->noise_image.Assign(FileLinkData{noiseName, files.noiseStamp});
  brush->angle.Assign(kDownwards);
  brush->UpdateDirection();
  brush->speed.Assign(kSpeedValue);
  brush->speed.Recompute();
  brush->amount.Assign(kTravelValue);
  brush->amount.Recompute();
  brush->layer_count.Assign(kLayers);
  brush->opacity.Assign(kOpacityValue);
  brush->opacity.Recompute();
  brush->noise_amplitude.Assign(kNoiseValue);
  brush->noise_amplitude.Recompute();
  brush->threshold.Assign(kThresholdValue);
  brush->threshold.Recompute();
  brush->scale.Assign(kPatternScaleValue);
  brush->scale.Recompute();
  brush->base_color.Assign(kFoamColour);
  // Corners: left-top, left-bottom, right-top, right-bottom.
  brush->covered.corners[0].Assign({area.left, area.top, 0});
  brush->covered.corners[1].Assign({area.left, area.bottom, 0});
  brush->covered.corners[2].Assign({area.right, area.top, 0});
  brush->covered.corners[3].Assign({area.right, area.bottom, 0});
  return brush;
}

}  // namespace zv
