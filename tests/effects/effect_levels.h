// The effect levels of stored records written by hand, field by field, for the record tests
// of every effect class: the effect base and the direction, central and line levels that
// stand between a class's own level and it.
#pragma once

#include "support/record_io.h"

namespace zv::test {

inline const Guid kMaskGuid{0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};

struct FxValues {
  uint32_t scale = 60;
  bool covered = true;  // the covered area's twelve floats count up from 1; else all 0
  int32_t reserved = -4;
};

// Speed 30, background mode 1, the mask key, the link "doc.fx" stamped 42, then what the
// version holds, then the scene-object level.
inline void FxLevel(DocumentWriter& w, int32_t version, const FxValues& v = {}) {
  w.WriteLevel(u"KL_FX_Constructor", version);
  w.WriteUInt(30);
  w.WriteParamValue(1);
  w.WriteGuid(kMaskGuid);
  w.WriteWString(u"mask");
  w.WriteBool(false);
  w.WriteWString(u"doc.fx");
  w.WriteInt64(42);
  if (version >= 2) w.WriteUInt(v.scale);
  if (version >= 3) {
    for (int i = 0; i < 12; ++i) w.WriteFloat(v.covered ? 1.0f + static_cast<float>(i) : 0.0f);
    w.WriteParamValue(v.reserved);
  }
  SceneLevel(w);
}

// Amount and angle 135, then the effect level.
inline void DirectionLevel(DocumentWriter& w, int32_t fxVersion = 3, const FxValues& fx = {}, uint32_t amount = 70) {
  w.WriteLevel(u"KL_DirectionBased", 1);
  w.WriteUInt(amount);
  w.WriteUInt(135);
  FxLevel(w, fxVersion, fx);
}

inline constexpr Vec3 kStoredCentre{120, 80, 0};

inline void CentralLevel(DocumentWriter& w, int32_t fxVersion = 3, const FxValues& fx = {}) {
  w.WriteLevel(u"KL_CentralBased", 1);
  for (float f : {kStoredCentre.x, kStoredCentre.y, kStoredCentre.z}) w.WriteFloat(f);
  FxLevel(w, fxVersion, fx);
}

// The line angle 30 and the centre; the effect level follows directly.
inline void LineLevel(DocumentWriter& w, int32_t fxVersion = 3, const FxValues& fx = {}) {
  w.WriteLevel(u"KL_LineBased", 1);
  w.WriteUInt(30);
  for (float f : {kStoredCentre.x, kStoredCentre.y, kStoredCentre.z}) w.WriteFloat(f);
  FxLevel(w, fxVersion, fx);
}

}  // namespace zv::test
