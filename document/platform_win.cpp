// The Win32 side of the document model's platform services: module resources (from the
// modules of resource_module_win.h) and file modification times. Compiled only for Windows.
#include <windows.h>

#include <sys/stat.h>

#include <string>

#include "document/platform.h"
#include "document/resource_module_win.h"

namespace zv {
namespace {

std::wstring Wide(std::u16string_view s) { return std::wstring(s.begin(), s.end()); }

class Win32DocumentPlatform final : public DocumentPlatform {
 public:
  std::optional<std::span<const uint8_t>> FindModuleResource(std::u16string_view module, uint32_t id,
                                                             ModuleResourceType type,
                                                             ModuleLoadKind load) override {
    // MAKEINTRESOURCEW keeps just the low 16 bits of the id, so without this bound id 0x10001
    // would find resource 1.
    if (module.empty() || id > 0xFFFF) return std::nullopt;
    HMODULE handle = LoadDocumentModule(module, load);
    if (!handle) return std::nullopt;
    // A resource type is either a string name or a small integer cast to a pointer, so both arms
    // fit one variable.
    const wchar_t* typeName = type == ModuleResourceType::Klr ? L"KLR" : MAKEINTRESOURCEW(10);  // RT_RCDATA
    HRSRC info = FindResourceW(handle, MAKEINTRESOURCEW(id), typeName);
    if (!info) return std::nullopt;
    HGLOBAL loaded = LoadResource(handle, info);
    if (!loaded) return std::nullopt;
    const void* bytes = LockResource(loaded);
    if (!bytes) return std::nullopt;
    // The span views the module's own memory, not a copy. It stays valid because
    // LoadDocumentModule keeps its handles for the life of the process; releasing a module would
    // leave such spans dangling.
    return std::span<const uint8_t>(static_cast<const uint8_t*>(bytes), SizeofResource(handle, info));
  }

  std::optional<int64_t> FileModificationTime(std::u16string_view path) override {
    struct _stat64 status {};
    // A failed query, such as a missing file, gives nullopt rather than 0, which is itself a
    // possible time.
    if (_wstat64(Wide(path).c_str(), &status) != 0) return std::nullopt;
    return static_cast<int64_t>(status.st_mtime);
  }
};

}  // namespace

DocumentPlatform& WindowsDocumentPlatform() {
  static Win32DocumentPlatform platform;
  return platform;
}

}  // namespace zv
