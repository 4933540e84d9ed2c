/*
 * Stores the document's resource tables as a row of counted lists, most of them keyed by a name
 * and a 64-bit stamp. Reading and writing must keep the same field order, since nothing in the
 * data marks where a field begins. The version decides how many lists are read, while writing
 * always puts out all five. An entry joins its table only if the context has not failed by its
 * end, so a damaged record may leave earlier entries behind and the reader's false result must be
 * respected.
 */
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

// Smallest stored sizes, checked against what is left before anything is allocated.
constexpr size_t kMinKeyBytes = kMinWStringBytes + 8;
// The added 4 is the count of the list that follows the key; that list may be empty.
constexpr size_t kMinKeyedListBytes = kMinKeyBytes + 4;
// Two strings, the flag byte and a short file record, in the order the reader takes them.
constexpr size_t kMinGuidFileBytes = 2 * kMinWStringBytes + 1 + kMinShortFileRecordBytes;
// The leading number, the byte count and the delay make 12 bytes for a frame with no data.
constexpr size_t kMinFrameBytes = 4 + 4 + 4;

void ReadKey(ReadContext& ctx, std::u16string* name, int64_t* stamp) {
  *name = ctx.WString();
  *stamp = ctx.Int64();
}

void ReadFiles(ReadContext& ctx, std::vector<DocResRecord::Files>* map) {
  ReadList(ctx, kMinKeyedListBytes, [&] {
    DocResRecord::Files entry;
    ReadKey(ctx, &entry.name, &entry.stamp);
    ReadFileDataList(ctx, &entry.records);
    // After a failed read the entry may be half filled, so it is dropped instead of stored.
    if (!ctx.Failed()) map->push_back(std::move(entry));
  });
}
}  // namespace

bool DocResRecord::ReadBody(ReadContext& ctx, int32_t version) {
  ReadFiles(ctx, &images);
  ReadList(ctx, kMinKeyedListBytes, [&] {
    Delays entry;
    ReadKey(ctx, &entry.name, &entry.stamp);
    ReadList(ctx, 4, [&] { entry.seconds.push_back(ctx.Float()); });
    if (!ctx.Failed()) delays.push_back(std::move(entry));
  });
  // Lists were appended as the version rose, so an older record simply ends sooner. Version 2
  // reads images, delays and stored files, and leaves the other two tables as they were.
  if (version >= 2) ReadFiles(ctx, &storedFiles);
  if (version >= 3) {
    ReadList(ctx, kMinGuidFileBytes, [&] {
      GuidFile entry;
      ReadGuid(ctx, &entry.guid);
      entry.name = ctx.WString();
      uint8_t flag = 0;
      ctx.archive->ReadByte(&flag);
      entry.flag = flag != 0;
      ctx.archive->ReadFileDataShort(&entry.file);
      if (!ctx.Failed()) guidFiles.push_back(std::move(entry));
    });
  }
  if (version >= 4) {
    ReadList(ctx, kMinKeyedListBytes, [&] {
      EngineFrames entry;
      ReadKey(ctx, &entry.name, &entry.stamp);
      ReadList(ctx, kMinFrameBytes, [&] {
        ctx.Int();  // always 1
        const int32_t size = ctx.Int();
        if (ctx.Failed()) return;
        // Checked before the resize, so that a damaged size cannot cause a huge allocation. With
        // 100 bytes left, -1 and 101 fail here. A size of 100 passes but leaves nothing for the
        // delay, and the failed context then drops the whole entry.
        if (size < 0 || static_cast<size_t>(size) > ctx.archive->Remaining()) {
          ctx.archive->Fail();
          // Leaves only this frame's callback; the failure set above is what keeps the entry out
          // and makes the function return false.
          return;
        }
        EngineFrame frame;
        frame.bytes.resize(static_cast<size_t>(size));
        ctx.archive->ReadRaw(frame.bytes.size(), frame.bytes.data());
        frame.delay = ctx.Float();
        entry.frames.push_back(std::move(frame));
      });
      if (!ctx.Failed()) engineFrames.push_back(std::move(entry));
    });
  }
  return !ctx.Failed();
}

void DocResRecord::Write(WriteContext& ctx) const {
  // The header carries the newest version, which is why all the lists below are written even when
  // empty. ReadBody starts after this header and receives the version as an argument.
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
      // The reader consumes this number without using it, but it must be present or each later
      // field would shift by four bytes.
      ctx.archive->WriteInt(1);
      ctx.archive->WriteInt(static_cast<int32_t>(frame.bytes.size()));
      ctx.archive->WriteRaw(frame.bytes.size(), frame.bytes.data());
      ctx.archive->WriteFloat(frame.delay);
    }
  });
}

}  // namespace zv
