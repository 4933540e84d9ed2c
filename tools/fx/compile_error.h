// The one error type of the effect compiler: a message tied to a source file and line (0 for
// the file as a whole), and the map from the lines of a preprocessed text back to the files
// they came from.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace zv::fx {

class CompileError : public std::runtime_error {
 public:
  CompileError(const std::string& file, int line, const std::string& message)
      : std::runtime_error(file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": error: " + message),
        file_(file), line_(line), message_(message) {}
  const std::string& file() const { return file_; }
  int line() const { return line_; }
  const std::string& message() const { return message_; }

 private:
  std::string file_;
  int line_;
  std::string message_;
};

struct SourceLine {
  std::string file;
  int line = 0;
};

// Where each line of a text came from: origins[i] for line i + 1, or, without origins,
// line n of `file` itself.
struct LineMap {
  std::string file;
  std::vector<SourceLine> origins;

  SourceLine At(int line) const {
    if (origins.empty() || line < 1) return {file, line};
    if (static_cast<size_t>(line) > origins.size()) return origins.back();
    return origins[static_cast<size_t>(line) - 1];
  }
  [[noreturn]] void Fail(int line, const std::string& message) const {
    const SourceLine at = At(line);
    throw CompileError(at.file, at.line, message);
  }
};

}  // namespace zv::fx
