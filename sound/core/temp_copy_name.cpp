/*
 * Builds the file name of a temporary copy from a stored path that may hold anything. TempCopyName
 * joins a prefix, the process id and the serial to what PlainFileName leaves of the path. That is
 * its last component, filtered, trimmed, shortened if need be and kept off device names, in that
 * order.
 */
#include "sound/core/temp_copy_name.h"

namespace zv {

namespace {

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/' || c == u':'; }

void TrimTrailingDotsAndSpaces(std::u16string& name) {
  while (!name.empty() && (name.back() == u'.' || name.back() == u' ')) name.pop_back();
}

// Cuts `text` to at most `length` code units without leaving half a surrogate pair.
void CutTo(std::u16string& text, size_t length) {
  if (text.size() <= length) return;
  text.resize(length);
  // A high surrogate left at the end has lost its partner, so the result can be one unit shorter
  // than asked.
  if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) text.pop_back();
}

constexpr size_t kMaxKeptExtension = 16;  // ".mp3" and the like; longer tails are not extensions

}  // namespace

std::u16string PlainFileName(std::u16string_view storedPath) {
  size_t start = storedPath.size();
  while (start > 0 && !IsSeparator(storedPath[start - 1])) --start;
  std::u16string name;
  for (char16_t c : storedPath.substr(start))
    if (!IsForbiddenNameCharacter(c)) name += c;
  // Trimming follows the filter because dropping a forbidden character can expose a dot or space
  // before it.
  TrimTrailingDotsAndSpaces(name);
  while (!name.empty() && name.front() == u' ') name.erase(name.begin());
  if (name.empty()) return u"track";  // also what "." and ".." become

  if (name.size() > kMaxPlainNameLength) {
    const size_t dot = name.rfind(u'.');
    std::u16string extension;
    // The tail is measured with its dot, and a dot at index 0 starts no extension. With ".mp3"
    // kept, the stem is cut to 96 - 4 = 92 units.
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
    // Leading zeros are skipped but the last digit is written regardless, so 0x1A4 gives "1a4" and
    // 0 gives "0".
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

}  // namespace zv
