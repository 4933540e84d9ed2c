// The few platform services the document model needs, behind one small interface so the
// model itself stays standard C++: resources of modules (embedded files that name a
// resource library) and the modification time of a file on disk (file-link stamps).
// The Windows build installs the Win32 implementation by default; native builds have none
// (nothing is found) unless a test installs its own.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace zv {

enum class ModuleResourceType { Klr, RcData };     // "KLR", RT_RCDATA
// How a module is loaded: as a data file, or as a data file mapped as an image (which finds
// resources as a normal load does). Neither runs any code of it.
enum class ModuleLoadKind { DataFile, ImageResource };

class DocumentPlatform {
 public:
  virtual ~DocumentPlatform() = default;
  // The bytes of resource `id` of the given type in `module`, or nothing. The span stays
  // valid while the module stays loaded (modules are kept for the run).
  virtual std::optional<std::span<const uint8_t>> FindModuleResource(
      std::u16string_view module, uint32_t id, ModuleResourceType type, ModuleLoadKind load) = 0;
  // The file's modification time in seconds (the C runtime's 64-bit file status), or nothing.
  virtual std::optional<int64_t> FileModificationTime(std::u16string_view path) = 0;
};

// The current platform (never null). `Install(nullptr)` restores the default.
DocumentPlatform& CurrentDocumentPlatform();
void InstallDocumentPlatform(DocumentPlatform* platform);

}  // namespace zv
