/*
 * Finds the program's own folder and loads the resource modules that documents name.
 * LoadDocumentModule resolves a path against RunningProgramFolder, turns the result into a cache
 * key and asks the system just for keys it has not met. The folder and the two caches are function
 * statics, built on first use and kept until the process ends.
 */
#include "document/resource_module_win.h"

#include <map>

#include "document/document_path.h"

namespace zv {

namespace {
std::wstring Wide(std::u16string_view s) { return std::wstring(s.begin(), s.end()); }
}  // namespace

const std::u16string& RunningProgramFolder() {
  static const std::u16string folder = [] {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
      const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
      if (n == 0) return std::u16string();
      // A result that fills the buffer means a cut path, so the buffer doubles from 260 up to
      // 33280 before giving up.
      if (n < path.size()) {
        path.resize(n);
        break;
      }
      if (path.size() >= 32768) return std::u16string();
      path.resize(path.size() * 2);
    }
    const size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return std::u16string();
    return std::u16string(path.begin(), path.begin() + std::ptrdiff_t(slash));
  }();
  return folder;
}

HMODULE LoadDocumentModule(std::u16string_view path, ModuleLoadKind kind) {
  static std::map<std::u16string, HMODULE> dataFiles, imageResources;
  const std::u16string resolved = ResolveModulePath(path, RunningProgramFolder());
  if (resolved.empty()) return nullptr;
  // The two kinds load the same file differently, so a handle cached for one must not answer for
  // the other.
  auto& cache = kind == ModuleLoadKind::DataFile ? dataFiles : imageResources;
  std::u16string key = ModulePathKey(resolved);
  if (const auto it = cache.find(key); it != cache.end()) return it->second;
  const DWORD flags = kind == ModuleLoadKind::DataFile ? LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE
                                                       : LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE;
  HMODULE module = LoadLibraryExW(Wide(resolved).c_str(), nullptr, flags);
  cache.emplace(std::move(key), module);
  return module;
}

}  // namespace zv
