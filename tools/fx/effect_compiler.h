// The whole compile of one effect source, as zv_fxc runs it: preprocess, parse, assemble
// the shaders, write the fx_2_0 binary and read it back with the bounded reader the player
// uses, so that no file leaves the compiler that the player would refuse.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compile_error.h"
#include "effect_preprocessor.h"

namespace zv::fx {

struct CompiledEffect {
  std::vector<uint8_t> bytes;      // the fx_2_0 binary
  std::vector<std::string> files;  // every source file read, the main one first
};

// Throws CompileError naming the file (and line) of the first fault.
CompiledEffect CompileEffectFile(const std::string& path, const std::vector<std::string>& include_dirs,
                                 const FileReader& read = ReadWholeFile);

// Throws CompileError naming `file` when `bytes` do not read back as an effect.
void CheckReadsBack(const std::vector<uint8_t>& bytes, const std::string& file);

}  // namespace zv::fx
