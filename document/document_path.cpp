/*
 * Decides which path texts from a document may be opened and turns an accepted module path into
 * one full path. ResolveModulePath first tries the text as a bare file name, joined to the
 * program's folder, and otherwise demands a drive path, which it checks, normalizes and checks
 * again; an empty result means refusal. The checks look at the text alone and do not touch the
 * disk. ModulePathKey then folds a resolved path into a cache key.
 */
#include "document/document_path.h"

#include <array>
#include <vector>

namespace zv {

namespace {

char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; }

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

bool IsDeviceDigit(char16_t c) { return (c >= u'0' && c <= u'9') || c == u'\u00B9' || c == u'\u00B2' || c == u'\u00B3'; }

bool IsPathSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

bool IsAllDots(std::u16string_view name) { return name.find_first_not_of(u'.') == std::u16string_view::npos; }

// A single component that names a file of one folder: "common_res.dll".
bool IsBareFileName(std::u16string_view name) {
  if (name.empty() || IsAllDots(name)) return false;
  for (char16_t c : name)
    if (IsPathSeparator(c) || c == u':' || IsForbiddenNameCharacter(c)) return false;
  return !IsDeviceName(name);
}

// "X:\a\.\b\..\c" as "X:\a\c"; a ".." at the root stays at the root.
std::u16string NormalizeLocalPath(std::u16string_view path) {
  std::vector<std::u16string_view> parts;
  // Skips the drive letter, colon and separator, which the caller has proved with IsLocalFilePath.
  size_t start = 3;
  while (start <= path.size()) {
    size_t end = start;
    while (end < path.size() && !IsPathSeparator(path[end])) ++end;
    const std::u16string_view part = path.substr(start, end - start);
    if (part == u"..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != u".") {
      parts.push_back(part);
    }
    // Steps over the separator; at the end of the text this passes size() and ends the loop.
    start = end + 1;
  }
  std::u16string out{path[0], u':'};
  for (std::u16string_view part : parts) {
    out += u'\\';
    out += part;
  }
  return out;
}

}  // namespace

bool IsForbiddenNameCharacter(char16_t c) {
  if (c < 0x20 || c == 0x7F) return true;
  switch (c) {
    case u'<': case u'>': case u'"': case u'|': case u'?': case u'*':
      return true;
    default:
      return false;
  }
}

bool IsDeviceName(std::u16string_view name) {
  // Only the text before the first dot counts, so "nul.tar.gz" gives "nul"; without a dot the
  // whole name is taken. Trailing spaces go next, so "con .txt" also matches CON.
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

bool IsLocalFilePath(std::u16string_view path) {
  // "X:\" or "X:/" and at least one character of a name after it.
  if (path.size() < 4) return false;
  const char16_t drive = Upper(path[0]);
  if (drive < u'A' || drive > u'Z' || path[1] != u':' || !IsPathSeparator(path[2])) return false;
  const std::u16string_view rest = path.substr(3);
  for (char16_t c : rest)
    if (c == u':' || IsForbiddenNameCharacter(c)) return false;
  // Walks back to the last separator; a path that ends in one leaves an empty name and is refused.
  size_t last = rest.size();
  while (last > 0 && !IsPathSeparator(rest[last - 1])) --last;
  const std::u16string_view name = rest.substr(last);
  if (name.empty() || name == u"." || name == u"..") return false;
  return !IsDeviceName(name);
}

std::u16string ResolveModulePath(std::u16string_view stored, std::u16string_view programFolder) {
  if (IsBareFileName(stored)) {
    if (programFolder.empty()) return {};
    std::u16string path(programFolder);
    // back() needs the non-empty folder ensured above. "C:\app" and "C:\app\" both give
    // "C:\app\x.dll".
    if (!IsPathSeparator(path.back())) path += u'\\';
    path += stored;
    return path;
  }
  if (!IsLocalFilePath(stored)) return {};
  // Turns "C:/a/./b/../c.dll" into "C:\a\c.dll". The last component survives, because the check
  // before has refused an ending of "." or "..".
  std::u16string path = NormalizeLocalPath(stored);
  return IsLocalFilePath(path) ? path : std::u16string();
}

std::u16string ModulePathKey(std::u16string_view resolvedPath) {
  std::u16string key(resolvedPath);
  // "c:/App/x.dll" and "C:\app\X.DLL" both give "C:\APP\X.DLL".
  for (char16_t& c : key) c = c == u'/' ? u'\\' : Upper(c);
  return key;
}

}  // namespace zv
