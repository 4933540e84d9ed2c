/*
 * Hands module paths to the document's loader as UTF-16, and wraps the Win32 find, load and lock
 * steps.
 */
#include "resources/module_cache.h"

#include "document/resource_module_win.h"

namespace zv {

HMODULE LoadResourceModule(const std::wstring& path) {
  return LoadDocumentModule(std::u16string(path.begin(), path.end()), ModuleLoadKind::DataFile);
}

ResourceBytes FindModuleResource(HMODULE module, int id, const wchar_t* type) {
  // MAKEINTRESOURCEW keeps only the low 16 bits, so without this check 65537 would find resource
  // 1.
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
