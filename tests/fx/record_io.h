// Writing a description with the document writer and reading it back through the main
// class registry, as the slide reads its objects.
#pragma once

#include <memory>
#include <vector>

#include "document/abobj_constructor.h"
#include "document/class_table.h"
#include "document/document_writer.h"
#include "document/resource_buffer.h"
#include "effects/core/fx_registration.h"
#include "particles/core/particles_registration.h"

namespace zv::test {

inline void RegisterFxClasses() {
  static constexpr AreaRegistrar kAreas[] = {RegisterEffectClasses, RegisterParticleClasses};
  RegisterDocumentClasses(kAreas);
}

// Reads one tagged object from `bytes`; `consumed_all` tells whether the record was read to
// its end without failing.
template <class T>
std::unique_ptr<T> ReadTaggedAs(const std::vector<uint8_t>& bytes, bool* consumed_all = nullptr) {
  RegisterFxClasses();
  ResourceBuffer buffer(bytes.data(), bytes.size());
  KL_IOF_R<ResourceBuffer> archive(&buffer);
  ReadContext ctx{&archive};
  std::unique_ptr<KL_IOF_Item> item(MainClassRegistry().ReadTagged(ctx));
  if (consumed_all) *consumed_all = !buffer.Failed() && buffer.Remaining() == 0;
  auto* typed = dynamic_cast<T*>(item.get());
  if (typed) item.release();
  return std::unique_ptr<T>(typed);
}

template <class T>
std::unique_ptr<T> RoundTrip(const T& object, bool* consumed_all = nullptr) {
  DocumentWriter w;
  WriteContext ctx = w.Context();
  object.Write(ctx);
  return ReadTaggedAs<T>(w.Bytes(), consumed_all);
}

// The scene-object level as the current writer stores it (name, depth, timing).
inline void WriteSceneLevel(DocumentWriter& w) {
  struct Plain : KL_ABObj_Constructor {
    MRV_RenderObj* CreateRuntimeObject() override { return nullptr; }
    void Write(WriteContext&) const override {}
  } plain;
  WriteContext ctx = w.Context();
  plain.KL_ABObj_Constructor::WriteLevel(ctx);
}

}  // namespace zv::test
