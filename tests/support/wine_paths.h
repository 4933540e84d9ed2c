// Build-tree files seen from a Windows test under Wine: the build passes Unix paths, which
// Wine reaches through its Z: drive.
#pragma once

#include <string>

namespace zv::test {

// "/a/b" as "Z:\a\b".
inline std::wstring WinePath(const char* unix_path) {
  std::wstring path = L"Z:";
  for (const char* p = unix_path; *p; ++p) path += *p == '/' ? L'\\' : static_cast<wchar_t>(*p);
  return path;
}

}  // namespace zv::test
