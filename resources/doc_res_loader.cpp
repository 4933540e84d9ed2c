/*
 * Picks a source for each picture or mesh record and turns it into a managed Direct3D texture or a
 * mesh. GetTexture takes a record with a path from its bytes or from disk, and sends a record
 * without one through ModuleForName to a module's resource, with the embedded bytes as the
 * fallback. The texture caches count an entry as a hit only if it holds a texture, so a failed one
 * is tried again. One process-wide slot names the current loader.
 */
#include "resources/doc_res_loader.h"

#include <d3dx9.h>

#include "render/engine_context.h"
#include "resources/document_adapters.h"
#include "resources/module_cache.h"

namespace zv {

namespace {
DocResLoader*& CurrentLoaderSlot() {
  static DocResLoader* loader = nullptr;
  return loader;
}
}  // namespace

DocResLoader* CurrentLoader() { return CurrentLoaderSlot(); }
void SetCurrentLoader(DocResLoader* loader) { CurrentLoaderSlot() = loader; }

DocResLoader::~DocResLoader() {
  // The test matters when a newer loader has taken the slot: destroying the older one must not
  // clear it.
  if (CurrentLoaderSlot() == this) CurrentLoaderSlot() = nullptr;
}

TextureRecord DocResLoader::TextureFromMemory(const void* bytes, size_t size) {
  TextureRecord out;
  out.aspect = 1.0f;
  IDirect3DDevice9* device = Engine().device;
  // D3DX takes the length as a 32-bit UINT, so a larger size is refused here rather than cut short
  // by the cast below.
  if (!device || !bytes || size == 0 || size > 0xFFFFFFFFu) return out;
  D3DXIMAGE_INFO info{};
  ComPtr<IDirect3DTexture9> texture;
  // D3DX_DEFAULT rounds each side up to a power of two, while info reports the size in the file:
  // an 800 x 600 picture gives a 1024 x 1024 texture with 800 x 600 in the record. The managed
  // pool lets the texture survive a device reset.
  if (FAILED(D3DXCreateTextureFromFileInMemoryEx(
          device, bytes, UINT(size), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_UNKNOWN,
          D3DPOOL_MANAGED, D3DX_FILTER_TRIANGLE, D3DX_FILTER_NONE, 0, &info, nullptr,
          &texture)))
    return out;
  out.Assign(texture.Get(), info.Width, info.Height);
  return out;
}

TextureRecord DocResLoader::TextureFromFile(const std::wstring& path) {
  if (const auto it = fileTextures_.find(path); it != fileTextures_.end() && it->second.texture)
    return it->second;
  TextureRecord out;
  IDirect3DDevice9* device = Engine().device;
  D3DXIMAGE_INFO info{};
  ComPtr<IDirect3DTexture9> texture;
  // The path comes from the document: a share, a device or a \\?\ form is never opened.
  if (device && IsLocalFilePath(path) &&
      SUCCEEDED(D3DXCreateTextureFromFileExW(
          device, path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
          D3DX_FILTER_TRIANGLE, D3DX_FILTER_NONE, 0, &info, nullptr, &texture)))
    out.Assign(texture.Get(), info.Width, info.Height);
  // Failures are stored too, but the lookup above skips an entry without a texture, so the file is
  // opened again on the next call.
  fileTextures_[path] = out;
  return out;
}

TextureRecord DocResLoader::ModuleResourceTexture(HMODULE module, int32_t id) {
  const ResourceBytes bytes = FindModuleResource(module, id, L"KLR");
  if (!bytes) return {};
  return TextureFromMemory(bytes.data, bytes.size);
}

ComPtr<IDirect3DTexture9> DocResLoader::GetBuiltinTexture(int32_t id) {
  if (const auto it = builtinTextures_.find(id); it != builtinTextures_.end() && it->second)
    return it->second;
  ComPtr<IDirect3DTexture9> texture;
  IDirect3DDevice9* device = Engine().device;
  const ResourceBytes bytes = FindModuleResource(nullptr, id, L"KLR");
  // Unlike the other textures here, this one asks for D3DX_DEFAULT mip levels, which means a full
  // chain, and needs no image info because only the texture is returned.
  if (device && bytes &&
      FAILED(D3DXCreateTextureFromFileInMemoryEx(
          device, bytes.data, UINT(bytes.size), D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
          D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_DEFAULT, 0, nullptr, nullptr,
          &texture)))
    texture.Reset();
  builtinTextures_[id] = texture;
  return texture;
}

std::pair<bool, HMODULE> DocResLoader::ModuleForName(const std::wstring& name) {
  if (const auto it = modules_.find(name); it != modules_.end()) return {true, it->second};
  // The empty name gives a null handle that counts as found, so callers must test the bool and not
  // the handle.
  if (name.empty()) {
    modules_[name] = nullptr;
    return {true, nullptr};
  }
  HMODULE module = LoadResourceModule(name);
  // A failed load is not remembered, so a module that appears later can still be found.
  if (!module) return {false, nullptr};
  modules_[name] = module;
  return {true, module};
}

TextureRecord DocResLoader::GetTexture(const FileRecordRef& record) {
  if (!record.path.empty()) {
    if (record.hasBytes()) return TextureFromMemory(record.bytes, record.size);
    return TextureFromFile(record.path);
  }
  const auto [found, module] = ModuleForName(record.module);
  if (found) {
    // The reference points into the map, so assigning to it below fills the cache entry itself.
    TextureRecord& cached = moduleTextures_[ModuleId{module, record.id}];
    if (cached.texture) return cached;
    cached = ModuleResourceTexture(module, record.id);
    if (!cached.texture && record.hasBytes()) cached = TextureFromMemory(record.bytes, record.size);
    return cached;
  }
  // The module is not there: only the embedded bytes can give the picture. A failed
  // decode stays a null, 0 x 0 record rather than pretending to an 800 x 600 image.
  TextureRecord& cached = namedTextures_[{record.module, record.id}];
  // Without a handle, the module's name and the resource number form the key.
  if (cached.texture) return cached;
  cached = TextureFromMemory(record.bytes, record.size);
  return cached;
}

MeshRecord DocResLoader::GetMesh(const FileRecordRef& record, uint32_t vertexSize) {
  if (const auto it = meshes_.find(record.id); it != meshes_.end() && it->second.size() == 1)
    return it->second.front();
  const auto [found, module] = ModuleForName(record.module);
  if (found) {
    MeshRecord mesh = MeshFromModule(module, record.id, vertexSize);
    meshes_[record.id].push_back(mesh);
    return mesh;
  }
  // Meshes made from a file or from embedded bytes are not cached here; each call makes them anew.
  if (!record.hasBytes()) return MeshFromFile(record.path, vertexSize);
  return MeshFromMemory(record.bytes, record.size, vertexSize);
}

}  // namespace zv
