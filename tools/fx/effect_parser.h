// Reads an effect source (the D3DX effect-file subset this project writes) into an
// `Effect`. Shaders stay as assembly text; `AssembleShaders` turns them into bytecode.
#pragma once

#include <string>

#include "compile_error.h"
#include "effect_model.h"

namespace zv::fx {

// Throws CompileError with the file and line of the first fault.
Effect ParseEffect(const std::string& source, const std::string& file);

// The same for a preprocessed text, whose lines come from the files `lines` names.
Effect ParseEffect(const std::string& source, const LineMap& lines);

}  // namespace zv::fx
