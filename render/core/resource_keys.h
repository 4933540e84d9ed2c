// Keys of the resource maps: a named link (name, id, extra) and a GUID key.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

namespace zv {

struct LinkKey {
  std::u16string name;
  int32_t id = 0;
  int32_t extra = 0;

  // From a link's path and 64-bit stamp: id is the low half, extra the high half.
  static LinkKey FromStamp(std::u16string path, uint64_t stamp) {
    return {std::move(path), int32_t(uint32_t(stamp)), int32_t(uint32_t(stamp >> 32))};
  }
};

// By name (code units, a proper prefix first), then extra (signed), then id (unsigned).
inline bool operator<(const LinkKey& a, const LinkKey& b) {
  if (const int c = a.name.compare(b.name); c != 0) return c < 0;
  if (a.extra != b.extra) return a.extra < b.extra;
  return uint32_t(a.id) < uint32_t(b.id);
}

using GuidBytes = std::array<uint8_t, 16>;

// Ordered by the GUID's 16 bytes as unsigned bytes in memory order only.
struct GuidKey {
  GuidBytes guid{};
  std::u16string name;
  bool flag = false;
};

inline bool operator<(const GuidKey& a, const GuidKey& b) {
  return std::memcmp(a.guid.data(), b.guid.data(), 16) < 0;
}

struct GuidBytesLess {
  bool operator()(const GuidBytes& a, const GuidBytes& b) const {
    return std::memcmp(a.data(), b.data(), 16) < 0;
  }
};

}  // namespace zv
