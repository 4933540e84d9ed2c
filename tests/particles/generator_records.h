// Hand-written generator records at any stored version, for the older-version tests.
#pragma once

#include <vector>

#include "support/record_io.h"

namespace zv::test {

// Builds twinkling-star records field by field at a chosen stored version, so that a test can feed
// a reader layouts older than the one written now. Each function writes a level's header and own
// fields and then calls the next one, from the stars through the air brush, the textured level and
// the generator to the scene, which is the order the levels are stored in. Version arguments
// decide which fields are present and are not checked here.
struct StoredPoint {
  float x, y, z;
  std::vector<float> values;  // as stored after the channel count (pairs at version 3)
  // Written as given, never computed from values, so the two must be set to agree: 5 for ten
  // values in pairs, 6 for six single ones. Version 1 stores neither.
  uint32_t channel_count;
};

inline void WriteGeneratorLevel(DocumentWriter& w, int32_t version) {
  w.WriteLevel(u"KL_ParticleGenerator", version);
  if (version >= 2) {
    w.WriteInt(1);
    w.WriteFloat(30);
    w.WriteFloat(40);
    w.WriteFloat(0);
  }
  if (version >= 3) {
    w.WriteUInt(5);   // lifetime
    w.WriteUInt(12);  // rate
    w.WriteUInt(3);   // spread
    w.WriteUInt(9);   // speed
    w.WriteParamValue(1);
  }
  WriteSceneLevel(w);
}

inline void WriteTexLevel(DocumentWriter& w, int32_t version, int32_t generatorVersion = 3) {
  w.WriteLevel(u"KL_TexParticleGenerator", version);
  w.WriteInt(2);
  w.WriteWString(u"star.png");
  w.WriteInt64(3);
  w.WriteWString(u"glow.png");
  w.WriteInt64(4);
  w.WriteWString(u"common_res.dll");
  w.WriteInt64(116);
  w.WriteInt(0x00C08040);
  w.WriteUInt(50);
  w.WriteInt(0x00FFFFFF);
  w.WriteUInt(0);
  w.WriteParamValue(2);
  if (version >= 2) {
    w.WriteParamValue(6);
    w.WriteParamValue(8);
  }
  if (version >= 3) w.WriteInt(1);
  WriteGeneratorLevel(w, generatorVersion);
}

inline void WriteAirBrushLevel(DocumentWriter& w, int32_t version, const std::vector<StoredPoint>& points,
                               int32_t texVersion = 3) {
  w.WriteLevel(u"KL_AirBrush", version);
  w.WriteUInt(16);
  if (version == 1)
    w.WriteInt(static_cast<int32_t>(points.size()));
  else
    w.WriteUInt(static_cast<uint32_t>(points.size()));
  for (const auto& p : points) {
    w.WriteFloat(p.x);
    w.WriteFloat(p.y);
    w.WriteFloat(p.z);
    if (version >= 2) {
      w.WriteUInt(p.channel_count);
      for (float v : p.values) w.WriteFloat(v);
    }
  }
  WriteTexLevel(w, texVersion);
}

inline std::vector<uint8_t> TwinklingRecord(int32_t airBrushVersion, const std::vector<StoredPoint>& points,
                                            int32_t texVersion = 3) {
  DocumentWriter w;
  w.WriteLevel(u"KL_TwinklingStars", 1);
  w.WriteUInt(40);
  WriteAirBrushLevel(w, airBrushVersion, points, texVersion);
  return w.Take();
}

}  // namespace zv::test
