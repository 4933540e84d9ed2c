// GUIDs as the document stores them: the 38-character braced registry text
// ({XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}) in a wide string.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zv {

// Same field layout as the platform's GUID, so the 16 bytes compare the same way.
struct Guid {
  uint32_t data1 = 0;
  uint16_t data2 = 0;
  uint16_t data3 = 0;
  std::array<uint8_t, 8> data4{};

  bool IsNull() const { return *this == Guid{}; }
  friend bool operator==(const Guid&, const Guid&) = default;
  // The 16 bytes in memory order (little-endian fields), as the platform lays them out.
  std::array<uint8_t, 16> Bytes() const;
};

// Ordering of GUID keys: the 16 bytes compared as unsigned bytes in memory order.
struct GuidByteOrder {
  bool operator()(const Guid& a, const Guid& b) const { return a.Bytes() < b.Bytes(); }
};

// Upper-case braced text, 38 characters.
std::u16string GuidToText(const Guid& guid);

// Strict parse of the braced text (either case of hex digits); nothing else is accepted
// (no names, no unbraced form, no trailing characters).
std::optional<Guid> ParseBracedGuid(std::u16string_view text);

// Fresh GUIDs for new objects, masks and targets. The default is a random GUID of version 4
// (portable, for native builds); the Windows program installs the system's generator.
using GuidSource = Guid (*)();
void SetGuidSource(GuidSource source);  // null restores the default
Guid NewGuid();

}  // namespace zv
