// The effect compiler's preprocessor: `#include` of shared declarations, include guards
// (`#ifndef`/`#ifdef`/`#else`/`#endif` with `#define NAME` and `#undef NAME`) and
// `#pragma once`. Macros with a value are not offered: nothing is expanded, so every
// line of the output is a line of some source file, and each keeps its origin for the
// compiler's messages.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "compile_error.h"

namespace zv::fx {

struct PreprocessedSource {
  std::string text;                  // the included text, directives removed
  std::vector<SourceLine> origins;   // origins[i]: where line i + 1 of `text` came from
  std::vector<std::string> files;    // every file read, the main one first (for depfiles)
};

// Reads a whole file; false when it cannot be opened.
using FileReader = std::function<bool(const std::string& path, std::string* text)>;
bool ReadWholeFile(const std::string& path, std::string* text);

// Preprocesses `text`, the contents of `file`. An `#include "name"` is looked up in the
// including file's folder first, then in each of `include_dirs` in turn. Throws
// CompileError with the file and line of the first fault.
PreprocessedSource Preprocess(const std::string& text, const std::string& file,
                              const std::vector<std::string>& include_dirs,
                              const FileReader& read = ReadWholeFile);

}  // namespace zv::fx
