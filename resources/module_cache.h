// Resource modules loaded as data files for the life of the process, and their resources.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace zv {

// The module that a document's module path names, loaded with
// LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE: its code is never mapped or run. A bare file name is
// the module beside the program (its own common_res.dll); any other path must be a local
// file path, and other forms (network shares, device names, \\?\ paths, relative paths)
// give null without being looked up. Cached by the full resolved path
// (document/resource_module_win.h), so a full path and the bare name of the module beside
// the program share one handle while a module of the same name elsewhere is another one;
// a module that fails to load stays cached as null and is never retried. Modules are never
// freed.
HMODULE LoadResourceModule(const std::wstring& path);

struct ResourceBytes {
  const uint8_t* data = nullptr;
  size_t size = 0;
  explicit operator bool() const { return data != nullptr && size != 0; }
};

// The bytes of resource `id` of `type` in `module` (null: the program's own module);
// empty when missing. The bytes live as long as the module.
ResourceBytes FindModuleResource(HMODULE module, int id, const wchar_t* type);

}  // namespace zv
