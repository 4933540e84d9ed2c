// The document's links and GUIDs as resource keys, and the named stamp that the particle
// generators store for their images.
#pragma once

#include <string>

#include "document/archive.h"
#include "document/file_link.h"
#include "document/guid.h"
#include "render/core/resource_keys.h"

namespace zv {

// Name = the link's path; id and extra = the low and high halves of its stamp.
inline LinkKey KeyOf(const KL_FileLink3& link) {
  return LinkKey::FromStamp(link.GetPath(), static_cast<uint64_t>(link.Stamp()));
}

inline GuidKey KeyOf(const Guid& guid, std::u16string name = {}, bool flag = false) {
  return GuidKey{guid.Bytes(), std::move(name), flag};
}

inline Guid GuidOf(const GuidBytes& bytes) {
  Guid g;
  g.data1 = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
            uint32_t(bytes[3]) << 24;
  g.data2 = uint16_t(bytes[4] | bytes[5] << 8);
  g.data3 = uint16_t(bytes[6] | bytes[7] << 8);
  for (int i = 0; i < 8; ++i) g.data4[i] = bytes[8 + i];
  return g;
}

// The stamp as stored: id in the low half, extra in the high half.
inline int64_t StampOf(const LinkKey& key) {
  return static_cast<int64_t>(uint64_t(uint32_t(key.extra)) << 32 | uint32_t(key.id));
}

// A wide-string name, then a 64-bit stamp.
inline LinkKey ReadNamedStamp(ReadContext& ctx) {
  std::u16string name = ctx.WString();
  uint64_t stamp = 0;
  ctx.archive->ReadQWord(&stamp);
  return LinkKey::FromStamp(std::move(name), stamp);
}

// From the last '.' to the end, lower case (ASCII letters only); empty without a '.'.
inline std::u16string LowerExtension(const std::u16string& path) {
  const size_t dot = path.rfind(u'.');
  if (dot == std::u16string::npos) return {};
  std::u16string ext = path.substr(dot);
  for (char16_t& c : ext)
    if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
  return ext;
}

}  // namespace zv
