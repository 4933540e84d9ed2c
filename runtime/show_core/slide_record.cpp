/*
 * Reads a slide's body at its stored version and writes it back in the version 6 layout. Fields
 * carry no names, so the order of the reads is the format and has to match Write. ReadRenderer
 * runs between the plain fields and the two lists and must take exactly the renderer's bytes, or
 * the lists start at the wrong place.
 */
#include "runtime/show_core/slide_record.h"

#include <string>

#include "document/class_registry.h"
#include "document/timeline.h"

namespace zv {

bool SlideRecord::Read(ReadContext& ctx, int32_t version) {
  // Before version 5 no mode is stored: it stays 0 in a new record, so the slide does not hold.
  if (version >= 5) {
    mode.Assign(ctx.ParamValue());
    fadeIn.Assign(ctx.Float());
    fadeOut.Assign(ctx.Float());
    showTime.Assign(ctx.Float());
  } else {
    // Whole seconds in the older forms.
    fadeIn.Assign(static_cast<float>(ctx.UInt()));
    fadeOut.Assign(static_cast<float>(ctx.UInt()));
    showTime.Assign(static_cast<float>(ctx.UInt()));
  }
  value.Assign(ctx.ParamValue());
  ctx.archive->ReadWString(&name.Value());
  // A version 3 value of 12 becomes 1200, while versions 4 and 5 are taken as stored. Versions 1
  // and 2 keep the default.
  uint32_t loopLength = kDefaultLoopLength;
  if (version >= 3 && version <= 5) {
    loopLength = ctx.UInt();
    if (version == 3) loopLength *= 100;  // version 3 stored seconds
  }
  if (ctx.Failed() || !ReadRenderer(ctx)) return false;

  ReadList(ctx, kMinLevelBytes, [&] {
    std::unique_ptr<KL_IOF_Item> item(MainClassRegistry().ReadTagged(ctx));
    // An unregistered tag gives no object; an item that is no scene object has no place here.
    if (auto* description = dynamic_cast<KL_ABObj_Constructor*>(item.get())) {
      // Both pointers name one object, so the first owner lets go before the list takes it;
      // otherwise it would be deleted twice.
      item.release();
      objectDescriptions.emplace_back(description);
    }
  });
  // Version 1 has no sound list, and reading a count there would eat into what follows the slide.
  if (version >= 2) {
    ReadList(ctx, kMinLevelBytes, [&] {
      std::unique_ptr<KL_IOF_Item> item(MainClassRegistry().ReadTagged(ctx));
      if (item) soundDescriptions.push_back(std::move(item));
    });
  }
  // The loop length comes before the objects in the stream, so it can be applied only now.
  if (version <= 5) {
    for (const auto& description : objectDescriptions)
      if (MRV_Timing* line = description->timing.TimeLine()) line->SetLoopLength(loopLength);
  }
  return !ctx.Failed();
}

void SlideRecord::Write(WriteContext& ctx) const {
  WriteLevelHeader(ctx, kTag, kVersion);
  ctx.archive->WriteParamValue(mode.Get());
  ctx.archive->WriteFloat(fadeIn.Get());
  ctx.archive->WriteFloat(fadeOut.Get());
  ctx.archive->WriteFloat(showTime.Get());
  ctx.archive->WriteParamValue(value.Get());
  ctx.archive->WriteWString(name.Get());
  WriteRenderer(ctx);
  ctx.archive->WriteInt(static_cast<int32_t>(objectDescriptions.size()));
  for (const auto& description : objectDescriptions) description->Write(ctx);
  ctx.archive->WriteInt(static_cast<int32_t>(soundDescriptions.size()));
  for (const auto& sound : soundDescriptions) sound->Write(ctx);
}

bool StoredSlide::ReadRenderer(ReadContext& ctx) {
  std::u16string tag;
  ctx.archive->ReadWString(&tag);
  const int32_t version = ctx.Int();
  if (ctx.Failed()) return false;
  // The plain renderer reads without the lights' registrations; a light through them
  // (its reader reads the light's own level chain).
  std::unique_ptr<PictureLightRecord> record;
  if (tag == PictureLightRecord::kTag) {
    record = std::make_unique<PictureLightRecord>();
    if (!record->Read(ctx, version)) return false;
  } else if (const auto* reader = LightsClassRegistry().Find(tag)) {
    record.reset(reader->Create(ctx, version));
  }
  if (!record) {
    ctx.archive->Fail();
    return false;
  }
  if (ctx.Failed()) return false;
  // Replaced only after a complete read; a failed one leaves the earlier renderer in place.
  renderer = std::move(record);
  return true;
}

}  // namespace zv
