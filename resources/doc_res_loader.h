// Makes textures and meshes from embedded bytes, files on disk and module resources, and
// caches what it made. The document's resource manager owns one; the most recently made
// one is the process-wide current loader.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <utility>

#include "render/texture_set.h"
#include "resources/mesh_loader.h"

namespace zv {

// One embedded file as the loader sees it: a path, its bytes when embedded, and the
// resource number and module it can also come from. A view: the caller keeps the data
// alive for the call (the document's file records are adapted to this).
struct FileRecordRef {
  std::wstring path;
  const uint8_t* bytes = nullptr;
  size_t size = 0;
  int32_t id = 0;
  std::wstring module;

  bool hasBytes() const { return bytes != nullptr && size != 0; }
};

class DocResLoader {
 public:
  DocResLoader() = default;
  DocResLoader(const DocResLoader&) = delete;
  DocResLoader& operator=(const DocResLoader&) = delete;
  // Stops being the current loader if it was.
  ~DocResLoader();

  // Embedded bytes first, then the file, then the module's "KLR" resource. A texture that
  // could not be made is a null texture with size 0 x 0.
  TextureRecord GetTexture(const FileRecordRef& record);
  // A file on a local drive only (IsLocalFilePath); any other path gives a null texture.
  TextureRecord TextureFromFile(const std::wstring& path);
  static TextureRecord TextureFromMemory(const void* bytes, size_t size);
  static TextureRecord ModuleResourceTexture(HMODULE module, int32_t id);
  // The program's own "KLR" resource with a full mip chain; a reference for the caller.
  ComPtr<IDirect3DTexture9> GetBuiltinTexture(int32_t id);

  MeshRecord GetMesh(const FileRecordRef& record, uint32_t vertexSize);

  // (found, handle): an empty name is the program's own module (null handle, found).
  std::pair<bool, HMODULE> ModuleForName(const std::wstring& name);

 private:
  struct ModuleId {
    HMODULE module;
    int32_t id;
    bool operator<(const ModuleId& o) const {
      if (module != o.module) return std::less<HMODULE>()(module, o.module);
      return id < o.id;
    }
  };
  std::map<int32_t, ComPtr<IDirect3DTexture9>> builtinTextures_;
  std::map<std::wstring, TextureRecord> fileTextures_;
  std::map<ModuleId, TextureRecord> moduleTextures_;
  std::map<std::pair<std::wstring, int32_t>, TextureRecord> namedTextures_;
  std::map<int32_t, std::list<MeshRecord>> meshes_;
  std::map<std::wstring, HMODULE> modules_;
};

// The loader of the most recently constructed resource manager (null when none).
DocResLoader* CurrentLoader();
void SetCurrentLoader(DocResLoader* loader);

}  // namespace zv
