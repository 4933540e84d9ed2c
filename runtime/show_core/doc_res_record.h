// The stored form of the document resource manager's record (tag "KL_DocResManager",
// version 4) as the composer writes it and the player reads it: five maps, each entry keyed by a link's name and
// 64-bit stamp (or a GUID), every count an int32.
//   1 image records: name, stamp, count, full file records
//   2 frame delays:  name, stamp, count, 4-byte floats (seconds)
//   3 stored files:  as 1 (effects, meshes, sounds)
//   4 GUID files:    braced GUID text, name, one flag byte, short file record
//   5 engine frames: name, stamp, count, then per frame int32 1, int32 size, bytes, float delay
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/archive.h"
#include "document/file_data.h"
#include "document/guid.h"

namespace zv {

struct DocResRecord {
  static constexpr int32_t kVersion = 4;

  struct Files {
    std::u16string name;
    int64_t stamp = 0;
    std::vector<FileData> records;
  };
  struct Delays {
    std::u16string name;
    int64_t stamp = 0;
    std::vector<float> seconds;
  };
  struct GuidFile {
    Guid guid;
    std::u16string name;
    bool flag = true;
    FileBytes file;
  };
  struct EngineFrame {
    std::vector<uint8_t> bytes;
    float delay = 0;
  };
  struct EngineFrames {
    std::u16string name;
    int64_t stamp = 0;
    std::vector<EngineFrame> frames;
  };

  std::vector<Files> images;
  std::vector<Delays> delays;
  std::vector<Files> storedFiles;
  std::vector<GuidFile> guidFiles;
  std::vector<EngineFrames> engineFrames;

  // The body at a stored version (the caller has read the tag and version): version 1
  // holds maps 1 and 2, each later version one map more. Entries are kept in stored order
  // (a key stored twice is there twice). False when the archive failed: a count larger
  // than what is left, or bytes past the end.
  bool ReadBody(ReadContext& ctx, int32_t version);
  // The whole level: tag, version 4, the five maps.
  void Write(WriteContext& ctx) const;
};

}  // namespace zv
