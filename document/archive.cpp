/*
 * Checks stored counts against the bytes left and frames each level with a tag and version.
 */
#include "document/archive.h"

namespace zv {

bool KL_IOF_Virtual::AcceptCount(int32_t count, size_t minBytesEach) {
  if (Failed()) return false;
  // Negatives are rejected before the unsigned cast; 3 elements of 8 bytes need 24 left.
  if (count < 0 || static_cast<uint64_t>(count) * minBytesEach > Remaining()) {
    Fail();
    return false;
  }
  return true;
}

int32_t ReadLevelVersion(ReadContext& ctx) {
  std::u16string tag;
  ctx.archive->ReadWString(&tag);
  return ctx.Int();
}

void WriteLevelHeader(WriteContext& ctx, std::u16string_view tag, int32_t version) {
  ctx.archive->WriteWString(tag);
  ctx.archive->WriteInt(version);
}

}  // namespace zv
