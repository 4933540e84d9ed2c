/*
 * Converts GUIDs to and from their braced text and makes new ones. The text has each field's most
 * significant digit first, while Bytes gives the memory order used for sorting. NewGuid calls
 * through one process-wide function pointer, which SetGuidSource may replace.
 */
#include "document/guid.h"

#include <random>

namespace zv {

std::array<uint8_t, 16> Guid::Bytes() const {
  std::array<uint8_t, 16> b{};
  // Lowest byte first: data1 of 0x01020304 gives 04 03 02 01, on a machine of either byte order.
  for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(data1 >> (8 * i));
  for (int i = 0; i < 2; ++i) b[4 + i] = static_cast<uint8_t>(data2 >> (8 * i));
  for (int i = 0; i < 2; ++i) b[6 + i] = static_cast<uint8_t>(data3 >> (8 * i));
  for (int i = 0; i < 8; ++i) b[8 + i] = data4[i];
  return b;
}

namespace {

constexpr char16_t kHex[] = u"0123456789ABCDEF";

void AppendHex(std::u16string& out, uint64_t value, int digits) {
  // Leading zeros are kept: 0x2F with 4 digits gives "002F".
  for (int i = digits - 1; i >= 0; --i) out.push_back(kHex[(value >> (4 * i)) & 0xF]);
}

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

// Reads `digits` hex digits at text[pos]; false on any non-hex character.
bool ParseHex(std::u16string_view text, size_t pos, int digits, uint64_t& out) {
  out = 0;
  for (int i = 0; i < digits; ++i) {
    // There is no bounds check here; ParseBracedGuid has fixed the length before it calls.
    const int v = HexValue(text[pos + i]);
    if (v < 0) return false;
    out = (out << 4) | static_cast<uint64_t>(v);
  }
  return true;
}

}  // namespace

std::u16string GuidToText(const Guid& g) {
  std::u16string s;
  s.reserve(38);
  s.push_back(u'{');
  AppendHex(s, g.data1, 8);
  s.push_back(u'-');
  AppendHex(s, g.data2, 4);
  s.push_back(u'-');
  AppendHex(s, g.data3, 4);
  s.push_back(u'-');
  AppendHex(s, g.data4[0], 2);
  AppendHex(s, g.data4[1], 2);
  s.push_back(u'-');
  for (int i = 2; i < 8; ++i) AppendHex(s, g.data4[i], 2);
  s.push_back(u'}');
  return s;
}

std::optional<Guid> ParseBracedGuid(std::u16string_view t) {
  // The length is tested first, so the indexes after it stay in range. 38 is 32 digits, 4 dashes
  // and 2 braces.
  if (t.size() != 38 || t[0] != u'{' || t[37] != u'}' || t[9] != u'-' || t[14] != u'-' ||
      t[19] != u'-' || t[24] != u'-')
    return std::nullopt;
  Guid g;
  uint64_t v = 0;
  if (!ParseHex(t, 1, 8, v)) return std::nullopt;
  g.data1 = static_cast<uint32_t>(v);
  if (!ParseHex(t, 10, 4, v)) return std::nullopt;
  g.data2 = static_cast<uint16_t>(v);
  if (!ParseHex(t, 15, 4, v)) return std::nullopt;
  g.data3 = static_cast<uint16_t>(v);
  // Text offsets of the data4 bytes; the step from 22 to 25 passes the dash at 24.
  const size_t bytePos[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (int i = 0; i < 8; ++i) {
    if (!ParseHex(t, bytePos[i], 2, v)) return std::nullopt;
    g.data4[i] = static_cast<uint8_t>(v);
  }
  return g;
}

namespace {

Guid RandomGuid() {
  static std::random_device device;
  Guid g;
  g.data1 = device();
  g.data2 = static_cast<uint16_t>(device());
  // The top four bits hold the version: a random 0x0ABC becomes 0x4ABC.
  g.data3 = static_cast<uint16_t>((device() & 0x0FFFu) | 0x4000u);
  for (auto& b : g.data4) b = static_cast<uint8_t>(device());
  // The top two bits become 10, the variant mark, so 0xFF turns into 0xBF.
  g.data4[0] = static_cast<uint8_t>((g.data4[0] & 0x3Fu) | 0x80u);
  return g;
}

GuidSource g_guid_source = &RandomGuid;

}  // namespace

void SetGuidSource(GuidSource source) { g_guid_source = source ? source : &RandomGuid; }
Guid NewGuid() { return g_guid_source(); }

}  // namespace zv
