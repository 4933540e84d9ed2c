// A level a light's record keeps nested in its own (an effect the light owns): its tag (not
// compared), its version and its levels, read into a fresh object whose stored values then
// replace the member's. The effect classes cannot be assigned, so the values go over as
// the fresh object's own record read into the member; a nested record that cannot be read
// whole leaves the member as it was.
#pragma once

#include <cstdint>
#include <vector>

#include "document/archive.h"
#include "document/document_writer.h"
#include "document/resource_buffer.h"

namespace zv {

// Every stored value of `from` into `to`, through `from`'s record.
template <class Level>
void CopyStoredValues(const Level& from, Level& to) {
  DocumentWriter writer;
  WriteContext out = writer.Context();
  from.WriteLevel(out);
  const std::vector<uint8_t> bytes = writer.Take();
  ResourceBuffer buffer(bytes.data(), bytes.size());
  KL_IOF_R<ResourceBuffer> archive(&buffer);
  ReadContext in{&archive};
  to.Read(in, ReadLevelVersion(in));
}

template <class Level>
void ReadNestedLevel(ReadContext& ctx, Level& member) {
  const int32_t version = ReadLevelVersion(ctx);
  Level stored;
  if (stored.Read(ctx, version) && !ctx.Failed()) CopyStoredValues(stored, member);
}

}  // namespace zv
