// Hand-written records of the generator leaves at any stored version, and the reading and
// writing helpers of their tests.
#pragma once

#include <memory>
#include <vector>

#include "particles/generator_records.h"
#include "particles/core/particles_registration.h"

namespace zv::test {

inline void RegisterLeafClasses() { RegisterFxClasses(); }

template <class T>
std::unique_ptr<T> ReadLeaf(const std::vector<uint8_t>& bytes, bool* whole = nullptr) {
  RegisterLeafClasses();
  return ReadTaggedAs<T>(bytes, whole);
}

// The record read (with the leaves registered) and written back.
template <class T>
std::vector<uint8_t> Rewrite(const std::vector<uint8_t>& record) {
  RegisterLeafClasses();
  return Rewritten<T>(record);
}

inline void WriteVec(DocumentWriter& w, Vec3 v) {
  w.WriteFloat(v.x);
  w.WriteFloat(v.y);
  w.WriteFloat(v.z);
}

inline void WriteQuad(DocumentWriter& w, Vec3 first, Vec3 last) {
  WriteVec(w, first);
  WriteVec(w, {first.x, last.y, 0});
  WriteVec(w, {last.x, first.y, 0});
  WriteVec(w, last);
}

inline void WriteStaticLevel(DocumentWriter& w, Vec3 at = {100, 200, 0}) {
  w.WriteLevel(u"KL_StaticGenerator", 1);
  WriteVec(w, at);
  WriteTexLevel(w, 3);
}

inline void WriteOriginLevel(DocumentWriter& w, int32_t version, uint32_t opening = 20) {
  w.WriteLevel(u"KL_ParticleOriginGenerator", version);
  w.WriteUInt(50);   // element life: 2 s
  w.WriteUInt(10);   // element rate
  w.WriteUInt(64);   // element size
  w.WriteUInt(270);  // sector direction
  if (version >= 2) w.WriteUInt(opening);  // sector opening
  w.WriteUInt(50);   // origin speed: 1.0
  WriteStaticLevel(w);
}

inline void WriteSingleRectLevel(DocumentWriter& w, int32_t version) {
  w.WriteLevel(u"KL_SingleRectGN", version);
  WriteQuad(w, {10, 20, 0}, {110, 220, 0});
  if (version == 1) {
    w.WriteFloat(7);
    w.WriteFloat(8);
  }
  WriteStaticLevel(w);
}

}  // namespace zv::test
