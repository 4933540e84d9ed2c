#include "resources/module_cache.h"

#include <map>

namespace zv {

std::wstring ModuleCacheName(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

HMODULE LoadResourceModule(const std::wstring& path) {
  static std::map<std::wstring, HMODULE> modules;  // thread-safe creation on first use
  const std::wstring name = ModuleCacheName(path);
  const auto it = modules.find(name);
  if (it != modules.end()) return it->second;
  HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE);
  modules.emplace(name, module);
  return module;
}

ResourceBytes FindModuleResource(HMODULE module, int id, const wchar_t* type) {
  if (id < 0 || id > 0xFFFF) return {};
  HRSRC info = FindResourceW(module, MAKEINTRESOURCEW(id), type);
  if (!info) return {};
  const DWORD size = SizeofResource(module, info);
  HGLOBAL loaded = LoadResource(module, info);
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data || size == 0) return {};
  return {static_cast<const uint8_t*>(data), size};
}

}  // namespace zv
