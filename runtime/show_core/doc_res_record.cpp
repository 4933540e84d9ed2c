#include "runtime/show_core/doc_res_record.h"

#include "document/io_item.h"
#include "runtime/show_core/document_layout.h"

namespace zv {

namespace {
template <class Entry, class WriteBody>
void WriteMap(WriteContext& ctx, const std::vector<Entry>& entries, WriteBody&& body) {
  ctx.archive->WriteInt(static_cast<int32_t>(entries.size()));
  for (const Entry& entry : entries) body(entry);
}

void WriteKey(WriteContext& ctx, const std::u16string& name, int64_t stamp) {
  ctx.archive->WriteWString(name);
  ctx.archive->WriteInt64(stamp);
}

void WriteFiles(WriteContext& ctx, const std::vector<DocResRecord::Files>& map) {
  WriteMap(ctx, map, [&](const DocResRecord::Files& entry) {
    WriteKey(ctx, entry.name, entry.stamp);
    WriteFileDataList(ctx, entry.records);
  });
}
}  // namespace

void DocResRecord::Write(WriteContext& ctx) const {
  WriteLevelHeader(ctx, kDocResManagerTag, kVersion);
  WriteFiles(ctx, images);
  WriteMap(ctx, delays, [&](const Delays& entry) {
    WriteKey(ctx, entry.name, entry.stamp);
    ctx.archive->WriteInt(static_cast<int32_t>(entry.seconds.size()));
    for (float s : entry.seconds) ctx.archive->WriteFloat(s);
  });
  WriteFiles(ctx, storedFiles);
  WriteMap(ctx, guidFiles, [&](const GuidFile& entry) {
    WriteGuid(ctx, entry.guid);
    ctx.archive->WriteWString(entry.name);
    ctx.archive->WriteByte(entry.flag ? 1 : 0);
    ctx.archive->WriteFileDataShort(entry.file);
  });
  WriteMap(ctx, engineFrames, [&](const EngineFrames& entry) {
    WriteKey(ctx, entry.name, entry.stamp);
    ctx.archive->WriteInt(static_cast<int32_t>(entry.frames.size()));
    for (const EngineFrame& frame : entry.frames) {
      ctx.archive->WriteInt(1);
      ctx.archive->WriteInt(static_cast<int32_t>(frame.bytes.size()));
      ctx.archive->WriteRaw(frame.bytes.size(), frame.bytes.data());
      ctx.archive->WriteFloat(frame.delay);
    }
  });
}

}  // namespace zv
