// KL_ABObj_Constructor: base of every scene-object description, the persistent half of a
// scene object. The slide reads descriptions from the document, creates each one's
// run-time object (which owns a clone), then deletes what it read.
//
// A family derives from it through StoredLevel (stored_level.h), which reads and writes the
// family's level from its `kTag`, `kVersion` and `StoredFields()` and chains to this level;
// it adds CreateRuntimeObject and a clone, and registers itself through its area's
// registration function (class_table.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/covered_rect.h"
#include "document/media_param.h"
#include "document/smart_timing.h"
#include "document/stored_level.h"

namespace zv {

class KL_ImageFileLink;

// What an editor would show for a description.
struct PreviewInfo {
  const void* images = nullptr;
  void* texture = nullptr;
  bool flag = false;
  float scale = 1.0f;
};

class KL_ABObj_Constructor : public StoredLevel<KL_ABObj_Constructor, MRV_RenderObjData> {
 public:
  static constexpr char16_t kTag[] = u"KL_ABObj_Constructor";
  static constexpr int32_t kVersion = 4;
  // Versions 2 and 3 held the legacy timing record in place of the render-object level.
  static constexpr auto StoredFields() {
    return Fields(Stored("name", &KL_ABObj_Constructor::name),
                  Stored("depth", &KL_ABObj_Constructor::depth).Since(3),
                  CustomRead("legacy_timing", &KL_ABObj_Constructor::ReadLegacyTiming).Only(2, 3))
        .BaseLevelSince(4)
        .ThenConvert(&KL_ABObj_Constructor::ConvertOlder);
  }

  KL_ABObj_Constructor();
  KL_ABObj_Constructor(const KL_ABObj_Constructor& other);

  virtual int OnMouseMove(int x, int y) { return 0; }
  virtual void OnClick(int x, int y) {}
  virtual int GetKind() const { return 3; }
  virtual void GetPreview(PreviewInfo* out, int reserved) const { *out = PreviewInfo{}; }
  // The rectangle {0, 0, width, height} of the current picture view.
  virtual void AddCoveredRect(std::vector<CoveredRect>* list) const;
  virtual void CollectImages(std::vector<const KL_ImageFileLink*>* list) const {}
  virtual MRV_RenderObj* CreateRuntimeObject() = 0;
  virtual void NewMaskKey() {}
  virtual bool YesNoQuery() const { return true; }
  virtual int OnRuntimeNotify(MRV_RenderObj* object) { return 0; }

  MediaParamT<uint32_t> depth{100};  // percent; 100 is the picture plane
  int32_t placed = 1;                // not stored
  std::u16string name;
  int32_t class_marker = 0;          // not stored

 private:
  void ReadLegacyTiming(ReadContext& ctx, int32_t version);
  void InstallLegacyTiming(const KL_TimeLineControl& legacy);
  // Version 1 had no timing: the object runs continuously.
  void ConvertOlder(ReadContext& ctx, int32_t version);
};

}  // namespace zv
