#include "tools/compose/demo_stars.h"

#include <cmath>

#include "document/crt_random.h"
#include "particles/core/air_brush.h"

namespace zv::compose {
namespace {

constexpr char16_t kEffectName[] = u"generator.fxo";
constexpr char16_t kSpriteName[] = u"star_sprite.png";

// How one field looks. Sizes are the quad's side in picture pixels; the sprite's bright
// core is about a sixth of it, the halo and rays fill the rest.
struct FieldLook {
  int points;
  uint32_t brushSize;
  float minSize, maxSize;        // size channel range (the twinkle flashes up to 1.5 x)
  float minOpacity, maxOpacity;  // opacity channel range
  uint32_t colour;               // COLORREF (red in the low byte); never pure white, which
                                 // the show keeps for its error box
  uint32_t twinkleSpeed;         // 1 + value / 100 times real time
  float horizonFade;             // > 1 thins the field towards the horizon
};

// Fine dust of faint stars, a middle layer, and a few bright ones that flash.
constexpr FieldLook kFields[] = {
    {600, 14, 0.55f, 1.0f, 0.55f, 0.95f, 0x00FAF0EA, 60, 1.6f},
    {140, 22, 0.6f, 1.05f, 0.65f, 1.0f, 0x00F6F6F6, 20, 2.0f},
    {26, 40, 0.75f, 1.15f, 0.85f, 1.0f, 0x00E4EEFA, 0, 2.6f},
};

float Uniform(CrtRandom& random) { return static_cast<float>(random.Next()) / kCrtRandMax; }

void Embed(DocResRecord::Files entry, std::vector<DocResRecord::Files>* list) { list->push_back(std::move(entry)); }

DocResRecord::Files FileEntry(const char16_t* name, int64_t stamp, const std::vector<uint8_t>& bytes) {
  FileData record{std::u16string(name)};
  record.SetBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
  DocResRecord::Files entry{name, stamp, {}};
  entry.records.push_back(std::move(record));
  return entry;
}

std::unique_ptr<KL_TwinklingStars> MakeField(const FieldLook& look, const Region& sky, uint32_t index,
                                             const FileLinkData& effect, const FileLinkData& sprite) {
  auto field = std::make_unique<KL_TwinklingStars>();
  field->name = u"Twinkling stars";
  // Fixed GUIDs keep the document reproducible.
  field->guid.data1 = 0x57A2F1E0u + index;
  field->guid.data2 = 0x5D11;
  field->guid.data3 = 0x4C7A;
  field->images.push_back(std::make_unique<KL_ImageFileLink>(KL_FileLink3(sprite)));
  field->effect_file.Assign(effect);
  field->colour1.color.Assign(look.colour);
  // Laid over the sky: a star is never brighter than its colour, whatever lies behind.
  field->blend_mode.Set(0);
  field->brush_size.Set(look.brushSize);
  field->twinkle_speed.Value() = look.twinkleSpeed;
  field->twinkle_speed.Recompute();

  CrtRandom random(1234u + 77u * index);
  const float width = sky.right - sky.left, height = sky.bottom - sky.top;
  for (int i = 0; i < look.points; ++i) {
    const float x = sky.left + Uniform(random) * width;
    // Denser near the top of the sky, thinning towards the horizon.
    const float y = sky.top + std::pow(Uniform(random), look.horizonFade) * height;
    field->AddPoint({x, y, 0});
    GeneratorParticle& p = field->points.back();
    p.channels[kChSize] = look.minSize + Uniform(random) * (look.maxSize - look.minSize);
    p.channels[kChOpacity] = look.minOpacity + Uniform(random) * (look.maxOpacity - look.minOpacity);
    // A slight turn so the rays do not all line up.
    p.channels[kChAngle] = (Uniform(random) - 0.5f) * 0.5f;
  }
  return field;
}

}  // namespace

std::vector<std::unique_ptr<KL_ABObj_Constructor>> MakeStarFields(const Region& sky, const StarContent& content,
                                                                  DocResRecord* resources) {
  const FileLinkData effect{kEffectName, content.firstStamp};
  const FileLinkData sprite{kSpriteName, content.firstStamp + 1};
  Embed(FileEntry(kEffectName, effect.stamp, content.effect), &resources->storedFiles);
  Embed(FileEntry(kSpriteName, sprite.stamp, content.sprite), &resources->images);
  std::vector<std::unique_ptr<KL_ABObj_Constructor>> fields;
  for (uint32_t i = 0; i < std::size(kFields); ++i) fields.push_back(MakeField(kFields[i], sky, i, effect, sprite));
  return fields;
}

}  // namespace zv::compose
