// libFuzzer target: the bounded reader that checks a document's compiled effects before
// D3DXCreateEffect (resources/core/effect_file.h), over whole effects, and its checks of
// the shader and expression streams inside them over the same bytes taken as one stream.
// Whatever the bytes, nothing is read outside them and no count runs away.
#include <cstddef>
#include <cstdint>
#include <string>

#include "resources/core/effect_file.h"
#include "resources/core/shader_bytecode_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string reason;
  zv::fxfile::CheckEffectFile(data, size, &reason);
  zv::fxfile::CheckShaderBytecode(data, size, zv::fxfile::ShaderKind::Pixel, &reason);
  zv::fxfile::CheckShaderBytecode(data, size, zv::fxfile::ShaderKind::Vertex, &reason);
  zv::fxfile::CheckExpressionBytecode(data, size, &reason);
  return 0;
}
