/*
 * Chooses the platform at each call: the installed one if there is one, otherwise the Win32
 * default or, on other systems, an object that answers every query with nothing.
 */
#include "document/platform.h"

namespace zv {

#ifdef _WIN32
DocumentPlatform& WindowsDocumentPlatform();  // platform_win.cpp
#endif

namespace {

// Native builds: no modules and no file stamps.
class NoPlatform final : public DocumentPlatform {
 public:
  std::optional<std::span<const uint8_t>> FindModuleResource(std::u16string_view, uint32_t,
                                                             ModuleResourceType, ModuleLoadKind) override {
    return std::nullopt;
  }
  std::optional<int64_t> FileModificationTime(std::u16string_view) override { return std::nullopt; }
};

DocumentPlatform& DefaultPlatform() {
#ifdef _WIN32
  return WindowsDocumentPlatform();
#else
  static NoPlatform none;
  return none;
#endif
}

// Not owned: the installer must keep the object alive until another, or null, takes its place.
DocumentPlatform* g_installed = nullptr;

}  // namespace

DocumentPlatform& CurrentDocumentPlatform() { return g_installed ? *g_installed : DefaultPlatform(); }

void InstallDocumentPlatform(DocumentPlatform* platform) { g_installed = platform; }

}  // namespace zv
