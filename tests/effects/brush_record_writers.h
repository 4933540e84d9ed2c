// Hand-written levels of the shader brushes' records, as older and current documents store
// them, for the record tests.
#pragma once

#include <cstdint>
#include <vector>

#include "support/record_io.h"

namespace zv::test {

inline const Guid kBrushMaskGuid{0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};

// The covered area's twelve floats, counting up from `first` (0: all zero).
inline void WriteQuad(DocumentWriter& w, float first) {
  for (int i = 0; i < 12; ++i) w.WriteFloat(first == 0 ? 0.0f : first + static_cast<float>(i));
}

// What the effect level holds beyond the fields every version has.
struct FxLevelValues {
  uint32_t scale = 60;
  float covered = 1;    // first of the covered area's floats (0: all zero)
  int32_t reserved = -4;
  std::u16string effect = u"doc.fx";
  int64_t effect_stamp = 42;
};

// The scene-object level as the current writer stores it, its timing block with the given
// time mode and flags 0x21.
inline void WriteBrushSceneLevel(DocumentWriter& w, int32_t timeMode = 2) {
  MRV_SmartTiming timing;
  timing.time_mode.Assign(timeMode);
  timing.flags = 0x21;
  SceneLevel(w, timing);
}

inline void WriteBrushFxLevel(DocumentWriter& w, int32_t version, const FxLevelValues& v = {}, int32_t timeMode = 2) {
  w.WriteLevel(u"KL_FX_Constructor", version);
  w.WriteUInt(30);       // speed
  w.WriteParamValue(1);  // background mode
  w.WriteGuid(kBrushMaskGuid);
  w.WriteWString(u"mask");
  w.WriteBool(false);
  w.WriteWString(v.effect);
  w.WriteInt64(v.effect_stamp);
  if (version >= 2) w.WriteUInt(v.scale);
  if (version >= 3) {
    WriteQuad(w, v.covered);
    w.WriteParamValue(v.reserved);
  }
  WriteBrushSceneLevel(w, timeMode);
}


}  // namespace zv::test
