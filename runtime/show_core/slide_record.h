// The stored level of a slide (KL_SlideContainer): its timing, name, picture renderer,
// scene-object descriptions and sound descriptions, with every older version converted
// on reading. The renderer is read and written through the two hooks, since the picture
// renderer's classes live with the device code; StoredSlide is the device-free form that
// keeps a plain KL_2D_Light record (the document composer and the native tests).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/abobj_constructor.h"
#include "document/archive.h"
#include "document/io_item.h"
#include "document/media_param.h"
#include "document/values.h"
#include "render/core/picture_light_record.h"
#include "runtime/show_core/slide_show_timer.h"

namespace zv {

class SlideRecord : public KL_IOF_Item {
 public:
  static constexpr char16_t kTag[] = u"KL_SlideContainer";
  static constexpr int32_t kVersion = 6;
  // What versions 1 and 2 leave to every manual time line (hundredths of a second).
  static constexpr uint32_t kDefaultLoopLength = 1000;

  // Body at a stored version (the caller has read the tag and version). False when the
  // renderer could not be read or the archive failed.
  bool Read(ReadContext& ctx, int32_t version);
  void Write(WriteContext& ctx) const override;

  SlideTiming Timing() const { return {mode.Get(), fadeIn.Get(), showTime.Get(), fadeOut.Get()}; }

  MediaParamT<int32_t> mode{0};
  MediaParamT<float> fadeIn{1.0f};
  MediaParamT<float> fadeOut{1.0f};
  MediaParamT<float> showTime{10.0f};
  MediaParamT<int32_t> value{0};  // stored only
  MediaParamTB<mrv_string> name;
  // Descriptions as read; the slide turns them into run-time objects when it is built.
  std::vector<std::unique_ptr<KL_ABObj_Constructor>> objectDescriptions;
  std::vector<std::unique_ptr<KL_IOF_Item>> soundDescriptions;

 protected:
  // The tagged renderer (its tag, version and body).
  virtual bool ReadRenderer(ReadContext& ctx) = 0;
  virtual void WriteRenderer(WriteContext& ctx) const = 0;
};

// A slide whose renderer is kept as its stored record: the plain renderer's or a picture
// light's, as the lights registry reads it. A renderer tag the registry does not know fails
// the read (its body cannot be skipped).
class StoredSlide final : public SlideRecord {
 public:
  std::unique_ptr<PictureLightRecord> renderer = std::make_unique<PictureLightRecord>();

 protected:
  bool ReadRenderer(ReadContext& ctx) override;
  void WriteRenderer(WriteContext& ctx) const override { renderer->Write(ctx); }
};

}  // namespace zv
