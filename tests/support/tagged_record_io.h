// Reading one tagged record back through the main class registry and writing an object's
// record, whichever classes a test registers first: the shared steps of the record helpers.
#pragma once

#include <memory>
#include <vector>

#include "document/abobj_constructor.h"
#include "document/class_table.h"
#include "document/document_writer.h"
#include "document/resource_buffer.h"

namespace zv::test {

// One tagged object read from `bytes` after `register_classes` has run; `consumed_all` tells
// whether the record was read to its end without failing.
template <class T>
std::unique_ptr<T> ReadTaggedThrough(void (*register_classes)(), const std::vector<uint8_t>& bytes,
                                     bool* consumed_all) {
  register_classes();
  ResourceBuffer buffer(bytes.data(), bytes.size());
  KL_IOF_R<ResourceBuffer> archive(&buffer);
  ReadContext ctx{&archive};
  std::unique_ptr<KL_IOF_Item> item(MainClassRegistry().ReadTagged(ctx));
  if (consumed_all) *consumed_all = !buffer.Failed() && buffer.Remaining() == 0;
  auto* typed = dynamic_cast<T*>(item.get());
  if (typed) item.release();
  return std::unique_ptr<T>(typed);
}

inline std::vector<uint8_t> Written(const KL_IOF_Item& item) {
  DocumentWriter w;
  WriteContext ctx = w.Context();
  item.Write(ctx);
  return w.Take();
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
