/*
 * Converts stored field values to and from text. The helpers in stored_text turn one trimmed piece
 * of text into a number, string or link, and the encodings in stored_detail build on them for
 * whole records. Each encoding's Parse fills local values first and touches the member only once
 * the whole text has been accepted, so refused text leaves the member as it was. The Text
 * functions produce the separators and the field order that the matching parsers expect.
 */
#include "document/stored_fields.h"

#include <charconv>
#include <cstdio>

namespace zv {
namespace stored_text {
namespace {

std::string_view Trim(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  return t;
}

// Succeeds only if the number uses up the whole text, so "12px" fails, as do empty text and a
// value too large for T. On failure *out is left alone. std::from_chars takes no leading '+' and,
// for an unsigned T, no '-'.
template <class T>
bool WholeNumber(std::string_view t, T* out, int base) {
  const char* end = t.data() + t.size();
  T v{};
  const auto [at, error] = std::from_chars(t.data(), end, v, base);
  if (error != std::errc{} || at != end) return false;
  *out = v;
  return true;
}

// A bare "0x" is not hexadecimal here; it goes on to the decimal parse, which stops at the 'x' and
// fails. A signed form such as "-0x10" fails the same way.
bool IsHex(std::string_view t) { return t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X'); }

// The pieces between commas and spaces.
std::vector<std::string_view> Pieces(std::string_view t) {
  std::vector<std::string_view> pieces;
  size_t i = 0;
  while (i < t.size()) {
    while (i < t.size() && (t[i] == ',' || t[i] == ' ' || t[i] == '\t')) ++i;
    size_t j = i;
    while (j < t.size() && t[j] != ',' && t[j] != ' ' && t[j] != '\t') ++j;
    if (j > i) pieces.push_back(t.substr(i, j - i));
    i = j;
  }
  return pieces;
}

}  // namespace

bool ParseUInt32(std::string_view t, uint32_t* out) {
  t = Trim(t);
  if (IsHex(t)) return WholeNumber(t.substr(2), out, 16);
  return WholeNumber(t, out, 10);
}

bool ParseInt32(std::string_view t, int32_t* out) {
  t = Trim(t);
  if (IsHex(t)) {
    // Hexadecimal is read as unsigned so that all 32 bits can be given: "0xFFFFFFFF" becomes -1,
    // which a signed parse would refuse as out of range.
    uint32_t u = 0;
    if (!WholeNumber(t.substr(2), &u, 16)) return false;
    *out = static_cast<int32_t>(u);
    return true;
  }
  return WholeNumber(t, out, 10);
}

// Decimal only, unlike the 32-bit parsers.
bool ParseInt64(std::string_view t, int64_t* out) { return WholeNumber(Trim(t), out, 10); }

bool ParseFloat(std::string_view t, float* out) {
  t = Trim(t);
  if (t.empty()) return false;
  const char* end = t.data() + t.size();
  float v = 0;
  const auto [at, error] = std::from_chars(t.data(), end, v);
  if (error != std::errc{} || at != end) return false;
  *out = v;
  return true;
}

bool ParseBool(std::string_view t, bool* out) {
  t = Trim(t);
  if (t == "1" || t == "true") return *out = true, true;
  if (t == "0" || t == "false") return *out = false, true;
  return false;
}

// The count is checked before anything is written, but a bad piece later on leaves the earlier
// elements of out already set. Callers here therefore pass a local array and use it only on
// success.
bool ParseFloats(std::string_view t, float* out, size_t count) {
  const std::vector<std::string_view> pieces = Pieces(t);
  if (pieces.size() != count) return false;
  for (size_t i = 0; i < count; ++i)
    if (!ParseFloat(pieces[i], &out[i])) return false;
  return true;
}

bool ParseInts(std::string_view t, int32_t* out, size_t count) {
  const std::vector<std::string_view> pieces = Pieces(t);
  if (pieces.size() != count) return false;
  for (size_t i = 0; i < count; ++i)
    if (!ParseInt32(pieces[i], &out[i])) return false;
  return true;
}

// Gives nullopt for the whole text at the first malformed sequence, never a partial string. Empty
// text gives an empty string.
std::optional<std::u16string> FromUtf8(std::string_view t) {
  std::u16string wide;
  for (size_t i = 0; i < t.size();) {
    const auto b = static_cast<uint8_t>(t[i]);
    uint32_t code = 0;
    size_t more = 0;
    if (b < 0x80) {
      code = b;
    } else if ((b & 0xE0) == 0xC0) {
      code = b & 0x1F, more = 1;
    } else if ((b & 0xF0) == 0xE0) {
      code = b & 0x0F, more = 2;
    } else if ((b & 0xF8) == 0xF0) {
      code = b & 0x07, more = 3;
    } else {
      return std::nullopt;
    }
    // The last continuation byte sits at i + more and must lie inside the text; this keeps the
    // loop below from reading past its end.
    if (more > 0 && i + more >= t.size()) return std::nullopt;
    for (size_t k = 1; k <= more; ++k) {
      const auto c = static_cast<uint8_t>(t[i + k]);
      if ((c & 0xC0) != 0x80) return std::nullopt;
      code = (code << 6) | (c & 0x3F);
    }
    // Surrogate values are not characters in their own right in UTF-8, and UTF-16 cannot express
    // anything above 0x10FFFF.
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    if (code >= 0x10000) {
      // Splits the 20 bits left after the subtraction into a surrogate pair: 0x1F600 becomes
      // 0xF600, giving 0xD83D and then 0xDE00.
      code -= 0x10000;
      wide.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      wide.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      wide.push_back(static_cast<char16_t>(code));
    }
    i += more + 1;
  }
  return wide;
}

std::string ToUtf8(std::u16string_view t) {
  std::string out;
  for (size_t i = 0; i < t.size(); ++i) {
    uint32_t code = t[i];
    // Only a high surrogate directly followed by a low one is joined. The bounds test has to come
    // before t[i + 1] is read, as the high surrogate may be the last unit.
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < t.size() && t[i + 1] >= 0xDC00 && t[i + 1] < 0xE000) {
      code = 0x10000 + ((code - 0xD800) << 10) + (t[i + 1] - 0xDC00u);
      // The low surrogate is already part of code, so it must not be encoded again.
      ++i;
    }
    if (code < 0x80) {
      out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (code >> 6)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (code >> 12)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (code >> 18)));
      out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }
  return out;
}

bool ParseLink(std::string_view t, FileLinkData* out) {
  // The last bar is the separator, so a path may contain bars itself: "a|b|5" is path "a|b" with
  // stamp 5.
  const size_t bar = t.rfind('|');
  if (bar == std::string_view::npos) return false;
  auto path = FromUtf8(t.substr(0, bar));
  int64_t stamp = 0;
  if (!path || !ParseInt64(t.substr(bar + 1), &stamp)) return false;
  *out = {std::move(*path), stamp};
  return true;
}

std::string LinkText(const FileLinkData& link) { return ToUtf8(link.path) + "|" + std::to_string(link.stamp); }

// Without a format or precision, std::to_chars writes the shortest text that reads back as the
// same float, so 0.1f gives "0.1" and no digits are lost between FloatText and ParseFloat.
std::string FloatText(float v) {
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return error == std::errc{} ? std::string(buffer, end) : std::string("0");
}

std::string FloatsText(const float* v, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    if (i) text += ',';
    text += FloatText(v[i]);
  }
  return text;
}

}  // namespace stored_text

namespace stored_detail {

std::string ColourIo::Text(uint32_t v) {
  char buffer[16];
  // Pads to six digits, so 0xFF gives "0x0000FF"; a value with high bits set takes up to eight,
  // which still fits the buffer. The prefix makes ParseUInt32 read it back as hexadecimal.
  std::snprintf(buffer, sizeof buffer, "0x%06X", v);
  return buffer;
}

bool GuidIo::Parse(std::string_view t, Guid& v) {
  const auto wide = stored_text::FromUtf8(t);
  if (!wide) return false;
  const auto guid = ParseBracedGuid(*wide);
  if (!guid) return false;
  v = *guid;
  return true;
}

// Empty text gives an empty list and a single trailing ';' is accepted, but an empty entry between
// two semicolons has no bar and fails the whole text.
bool ImageLinksForm::Parse(std::string_view text, ImageLinkList& list) {
  ImageLinkList parsed;
  size_t i = 0;
  while (i < text.size()) {
    size_t j = text.find(';', i);
    if (j == std::string_view::npos) j = text.size();
    FileLinkData data;
    if (!stored_text::ParseLink(text.substr(i, j - i), &data)) return false;
    parsed.push_back(std::make_unique<KL_ImageFileLink>(KL_FileLink3(std::move(data))));
    i = j + 1;
  }
  // The old links are replaced only here, after every entry has parsed.
  list = std::move(parsed);
  return true;
}

std::string ImageLinksForm::Text(const ImageLinkList& list) {
  std::string text;
  for (const auto& link : list) {
    // An empty text reliably means the first entry, because each link adds at least its bar and
    // stamp.
    if (!text.empty()) text += ';';
    text += stored_text::LinkText(link->Data());
  }
  return text;
}

// For display only: IntParamsForm::Parse refuses all text, so this cannot be set back.
std::string IntParamsForm::Text(const IntParamList& list) {
  std::string text;
  for (const auto& p : list) {
    if (!text.empty()) text += ',';
    text += std::to_string(p->Get());
  }
  return text;
}

bool QuadForm::Parse(std::string_view text, MediaQuad& q) {
  float f[12];
  if (!stored_text::ParseFloats(text, f, 12)) return false;
  bool changed = false;
  for (int i = 0; i < 4; ++i) {
    const Vec3 v{f[3 * i], f[3 * i + 1], f[3 * i + 2]};
    // The comparison must precede Assign, which overwrites the old corner. Controls are then told
    // once for the whole quad, after all four corners are in place, and not at all if nothing
    // differs.
    changed |= !(q.corners[i].Get() == v);
    q.corners[i].Assign(v);
  }
  if (changed) q.NotifyControls(nullptr);
  return true;
}

std::string QuadForm::Text(const MediaQuad& q) {
  float f[12];
  for (int i = 0; i < 4; ++i) {
    const Vec3 v = q.corners[i].Get();
    f[3 * i] = v.x, f[3 * i + 1] = v.y, f[3 * i + 2] = v.z;
  }
  return stored_text::FloatsText(f, 12);
}

bool RectangleForm::Parse(std::string_view text, MediaRectangle& r) {
  int32_t v[6];
  if (!stored_text::ParseInts(text, v, 6)) return false;
  // The order is left, right, top, bottom, then the extras, and must match the array in Text, or
  // values would change places when text is read back.
  MediaParamTB<int32_t>* parts[6] = {&r.left, &r.right, &r.top, &r.bottom, &r.extra1, &r.extra2};
  for (int i = 0; i < 6; ++i) parts[i]->Set(v[i]);
  return true;
}

std::string RectangleForm::Text(const MediaRectangle& r) {
  std::string text;
  const MediaParamTB<int32_t>* parts[6] = {&r.left, &r.right, &r.top, &r.bottom, &r.extra1, &r.extra2};
  for (const MediaParamTB<int32_t>* p : parts) {
    if (!text.empty()) text += ',';
    text += std::to_string(p->Get());
  }
  return text;
}

bool ColorHsbForm::Parse(std::string_view text, SmartColorHSB& c) {
  int32_t v[3];
  // The parameters are unsigned, so a negative number would turn into a huge one in the casts
  // below. This also refuses hexadecimal from 0x80000000 up, which ParseInt32 turns negative.
  if (!stored_text::ParseInts(text, v, 3) || v[0] < 0 || v[1] < 0 || v[2] < 0) return false;
  c.SetHSB(static_cast<uint32_t>(v[0]), static_cast<uint32_t>(v[1]), static_cast<uint32_t>(v[2]));
  return true;
}

std::string ColorHsbForm::Text(const SmartColorHSB& c) {
  return std::to_string(c.hue.Get()) + "," + std::to_string(c.saturation.Get()) + "," +
         std::to_string(c.brightness.Get());
}

// Both numbers are checked before either is set, so a bad second value cannot leave the pair half
// changed.
bool ParamPairForm::Parse(std::string_view text, ParamPair& p) {
  int32_t v[2];
  if (!stored_text::ParseInts(text, v, 2) || v[0] < 0 || v[1] < 0) return false;
  p.min.Set(static_cast<uint32_t>(v[0]));
  p.max.Set(static_cast<uint32_t>(v[1]));
  return true;
}

std::string ParamPairForm::Text(const ParamPair& p) {
  return std::to_string(p.min.Get()) + "," + std::to_string(p.max.Get());
}

}  // namespace stored_detail
}  // namespace zv
