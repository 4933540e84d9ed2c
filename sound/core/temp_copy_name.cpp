#include "sound/core/temp_copy_name.h"

#include <array>

namespace zv {

namespace {

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/' || c == u':'; }

bool IsForbidden(char16_t c) {
  if (c < 0x20 || c == 0x7F) return true;
  switch (c) {
    case u'<': case u'>': case u'"': case u'|': case u'?': case u'*':
      return true;
    default:
      return false;
  }
}

char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; }

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

bool IsDeviceDigit(char16_t c) { return (c >= u'0' && c <= u'9') || c == u'\u00B9' || c == u'\u00B2' || c == u'\u00B3'; }

void TrimTrailingDotsAndSpaces(std::u16string& name) {
  while (!name.empty() && (name.back() == u'.' || name.back() == u' ')) name.pop_back();
}

// Cuts `text` to at most `length` code units without leaving half a surrogate pair.
void CutTo(std::u16string& text, size_t length) {
  if (text.size() <= length) return;
  text.resize(length);
  if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) text.pop_back();
}

constexpr size_t kMaxKeptExtension = 16;  // ".mp3" and the like; longer tails are not extensions

}  // namespace

bool IsDeviceName(std::u16string_view name) {
  std::u16string_view base = name.substr(0, name.find(u'.'));
  while (!base.empty() && base.back() == u' ') base.remove_suffix(1);
  static constexpr std::array<std::u16string_view, 7> kPlain = {u"CON", u"PRN", u"AUX", u"NUL",
                                                                 u"CONIN$", u"CONOUT$", u"CLOCK$"};
  for (std::u16string_view device : kPlain)
    if (EqualsNoCase(base, device)) return true;
  if (base.size() == 4 && IsDeviceDigit(base[3])) {
    const std::u16string_view stem = base.substr(0, 3);
    return EqualsNoCase(stem, u"COM") || EqualsNoCase(stem, u"LPT");
  }
  return false;
}

std::u16string PlainFileName(std::u16string_view storedPath) {
  size_t start = storedPath.size();
  while (start > 0 && !IsSeparator(storedPath[start - 1])) --start;
  std::u16string name;
  for (char16_t c : storedPath.substr(start))
    if (!IsForbidden(c)) name += c;
  TrimTrailingDotsAndSpaces(name);
  while (!name.empty() && name.front() == u' ') name.erase(name.begin());
  if (name.empty()) return u"track";  // also what "." and ".." become

  if (name.size() > kMaxPlainNameLength) {
    const size_t dot = name.rfind(u'.');
    std::u16string extension;
    if (dot != std::u16string::npos && dot > 0 && name.size() - dot <= kMaxKeptExtension) extension = name.substr(dot);
    std::u16string stem = name.substr(0, name.size() - extension.size());
    CutTo(stem, kMaxPlainNameLength - extension.size());
    TrimTrailingDotsAndSpaces(stem);
    name = (stem.empty() ? std::u16string(u"track") : stem) + extension;
  }
  if (IsDeviceName(name)) name.insert(name.begin(), u'_');
  return name;
}

std::u16string TempCopyName(std::u16string_view storedPath, uint32_t processId, uint32_t serial) {
  static constexpr char16_t kHex[] = u"0123456789abcdef";
  std::u16string name = u"zv";
  bool started = false;
  for (int shift = 28; shift >= 0; shift -= 4) {
    const unsigned digit = (processId >> shift) & 0xFu;
    if (digit || started || shift == 0) {
      name += kHex[digit];
      started = true;
    }
  }
  name += u'-';
  std::u16string decimal;
  do {
    decimal.insert(decimal.begin(), char16_t(u'0' + serial % 10));
    serial /= 10;
  } while (serial);
  name += decimal;
  name += u'-';
  name += PlainFileName(storedPath);
  return name;
}

bool IsLocalFilePath(std::u16string_view path) {
  // "X:\" or "X:/" and at least one character of a name after it.
  if (path.size() < 4) return false;
  const char16_t drive = Upper(path[0]);
  if (drive < u'A' || drive > u'Z' || path[1] != u':' || (path[2] != u'\\' && path[2] != u'/')) return false;
  const std::u16string_view rest = path.substr(3);
  for (char16_t c : rest)
    if (c == u':' || IsForbidden(c)) return false;
  size_t last = rest.size();
  while (last > 0 && rest[last - 1] != u'\\' && rest[last - 1] != u'/') --last;
  const std::u16string_view name = rest.substr(last);
  if (name.empty() || name == u"." || name == u"..") return false;
  return !IsDeviceName(name);
}

}  // namespace zv
