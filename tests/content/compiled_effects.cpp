/*
 * Reads an effect's compiled bytes by source name or table entry, the name being resolved to its
 * entry first; a failed lookup, load or open gives an empty vector, not an error.
 */
#include "compiled_effects.h"

#include <windows.h>

#include <fstream>
#include <iterator>

#include "support/wine_paths.h"

namespace zv::test {

std::vector<uint8_t> ModuleEffectBytes(uint32_t number) {
  HMODULE module = LoadLibraryExW(WinePath(ZV_COMMON_RES_PATH).c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  std::vector<uint8_t> bytes;
  if (!module) return bytes;
  if (HRSRC info = FindResourceW(module, MAKEINTRESOURCEW(number), MAKEINTRESOURCEW(10) /* RT_RCDATA */)) {
    const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(module, info)));
    // The locked pointer lies inside the mapped module, so the bytes are copied out before
    // FreeLibrary unmaps it.
    if (data) bytes.assign(data, data + SizeofResource(module, info));
  }
  FreeLibrary(module);
  return bytes;
}

std::vector<uint8_t> BuiltEffectBytes(const std::string& source) {
  const std::string path = std::string(ZV_EFFECTS_DIR) + "/" + source + ".fxo";
  std::ifstream in(WinePath(path.c_str()).c_str(), std::ios::binary);
  // A stream that failed to open yields the end iterator at once, hence no bytes.
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

std::vector<uint8_t> CompiledEffectBytes(const EffectContract& contract) {
  // Number 0 marks an effect that is not a module resource.
  return contract.number ? ModuleEffectBytes(contract.number) : BuiltEffectBytes(contract.source);
}

std::vector<uint8_t> CompiledEffectBytes(const std::string& source) {
  const EffectContract* contract = FindContract(source);
  // A name outside the table gives nothing, even if its .fxo exists.
  return contract ? CompiledEffectBytes(*contract) : std::vector<uint8_t>{};
}

}  // namespace zv::test
