// Resource modules loaded as data files, cached by file name for the life of the process.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace zv {

// The module named by `path`, loaded with LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE: its code is
// never mapped or run. Cached by the text after the last path separator, so a full path
// and the bare name share one handle; a module that fails to load stays cached as null
// and is never retried. Modules are never freed.
HMODULE LoadResourceModule(const std::wstring& path);

// The file-name part that keys the cache.
std::wstring ModuleCacheName(const std::wstring& path);

struct ResourceBytes {
  const uint8_t* data = nullptr;
  size_t size = 0;
  explicit operator bool() const { return data != nullptr && size != 0; }
};

// The bytes of resource `id` of `type` in `module` (null: the program's own module);
// empty when missing. The bytes live as long as the module.
ResourceBytes FindModuleResource(HMODULE module, int id, const wchar_t* type);

}  // namespace zv
