// Writing a description with the document writer and reading it back through the main
// class registry, as the slide reads its objects.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "document/abobj_constructor.h"
#include "document/class_table.h"
#include "document/document_writer.h"
#include "document/smart_timing.h"
#include "document/resource_buffer.h"
#include "effects/core/fx_registration.h"
#include "particles/core/particles_registration.h"
#include "support/tagged_record_io.h"

namespace zv::test {

inline void RegisterFxClasses() {
  static constexpr AreaRegistrar kAreas[] = {RegisterEffectClasses, RegisterParticleClasses};
  RegisterDocumentClasses(kAreas);
}

// One tagged object read from `bytes` with the effect and generator classes registered.
template <class T>
std::unique_ptr<T> ReadTaggedAs(const std::vector<uint8_t>& bytes, bool* consumed_all = nullptr) {
  return ReadTaggedThrough<T>(RegisterFxClasses, bytes, consumed_all);
}

template <class T>
std::unique_ptr<T> RoundTrip(const T& object, bool* consumed_all = nullptr) {
  return ReadTaggedAs<T>(Written(object), consumed_all);
}

// ---- exact bytes: an object's record as its Write stores it, and a record read and written
// again; the scene-object level of such records (a GUID, a timing block with time mode 2
// and flags 0x21) as hand-written levels of their own.

inline const Guid kObjectGuid{0x0A0B0C0D, 0x1111, 0x2222, {9, 8, 7, 6, 5, 4, 3, 2}};

// Reads the tagged record and writes the object read: its bytes as the writer stores them.
template <class T>
std::vector<uint8_t> Rewritten(const std::vector<uint8_t>& record) {
  bool whole = false;
  auto object = ReadTaggedAs<T>(record, &whole);
  EXPECT_TRUE(object);
  EXPECT_TRUE(whole);
  return object ? Written(*object) : std::vector<uint8_t>{};
}

// The scene-object level as the current writer stores it: name, depth, then the render-object
// data with its GUID and the given timing block (hand-written levels of their own).
inline void SceneLevel(DocumentWriter& w, const MRV_SmartTiming& timing, const Guid& guid = kObjectGuid,
                       uint32_t depth = 80) {
  w.WriteLevel(u"KL_ABObj_Constructor", 4);
  w.WriteWString(u"Scene");
  w.WriteUInt(depth);
  w.WriteLevel(u"MRV_RenderObjData", 1);
  w.WriteGuid(guid);
  WriteContext ctx = w.Context();
  timing.WriteLevel(ctx);
}

inline void SceneLevel(DocumentWriter& w) {
  MRV_SmartTiming timing;
  timing.time_mode.Assign(2);
  timing.flags = 0x21;
  SceneLevel(w, timing);
}

}  // namespace zv::test
