// Hand-written records of the engine-family levels at any stored version, for the record
// tests: the control level with its property block, and the family's own levels.
#pragma once

#include <vector>

#include "engine_test_support.h"

namespace zv::test {

// The property block's fields up to `version`, with the values the tests look for.
inline void WriteBlockFields(DocumentWriter& w, int32_t version) {
  w.WriteInt(1);
  w.WriteWString(u"drop.png");
  w.WriteInt64(7);
  w.WriteWString(u"particles.fxo");
  w.WriteInt64(9);
  w.WriteUInt(30);        // frame speed
  w.WriteInt(1);          // frame direction
  w.WriteInt(1);          // vertical flip
  w.WriteInt(0);          // horizontal flip
  w.WriteUInt(24);        // size
  w.WriteInt(0x102030);   // colour
  w.WriteUInt(40);        // transparency
  if (version >= 2) {
    for (uint32_t v : {5u, 70u, 15u, 80u}) w.WriteUInt(v);  // grow, shrink, fade in, fade out
    w.WriteUInt(10);  // size jitter
    w.WriteUInt(20);  // alpha jitter
    w.WriteInt(2);    // spin direction
    w.WriteUInt(7);   // spin speed
    w.WriteUInt(30);  // spin jitter
    w.WriteInt(1);    // blend mode
  }
  if (version >= 3)
    for (uint32_t v : {40u, 60u, 50u, 30u}) w.WriteUInt(v);  // size and alpha start and end
  if (version >= 4) {
    w.WriteInt(1);    // orientation
    w.WriteUInt(15);  // start angle
    w.WriteUInt(5);   // angle spread
  }
  if (version >= 5) {
    w.WriteInt(1);          // glow mode
    w.WriteUInt(60);        // blur quality
    w.WriteInt(0x00FF00);   // glow colour
    w.WriteUInt(75);        // glow brightness
    w.WriteInt(3);          // glow passes
  }
  if (version >= 6) {
    w.WriteWString(u"common_res.dll");
    w.WriteInt64(202);
  }
}

// The control level: version 5 with a property block of `blockVersion`, or one of the
// older forms that stored the look's fields directly.
inline void WriteControlLevel(DocumentWriter& w, int32_t version = 5, int32_t blockVersion = 6,
                              int32_t shape = 3) {
  w.WriteLevel(u"MRV_ParticleSystemCtrl", version);
  if (version >= 5) {
    w.WriteParamValue(blockVersion);
    w.WriteWString(u"Sparkle");
    WriteBlockFields(w, blockVersion);
    w.WriteUInt(150);  // speed
  } else {
    w.WriteInt(1);
    w.WriteWString(u"drop.png");
    w.WriteInt64(7);
    if (version <= 2) {
      w.WriteInt(shape);
    } else {
      w.WriteInt(2);  // a count of shape values; the first is the shape
      w.WriteInt(shape);
      w.WriteInt(9);
    }
    w.WriteWString(u"particles.fxo");
    w.WriteInt64(9);
    w.WriteUInt(30);
    w.WriteUInt(24);
    w.WriteInt(0x102030);
    w.WriteUInt(40);
    if (version >= 2) {
      w.WriteInt(1);
      w.WriteInt(1);
      w.WriteInt(0);
    }
    if (version >= 4) w.WriteUInt(150);
  }
  WriteSceneLevel(w);
}

}  // namespace zv::test
