// zv_fxc: compiles one effect source into an fx_2_0 binary.
//   zv_fxc [-I dir]... [--depfile file.d] input.fx output.fxo
// `#include "x.fxh"` is looked up beside the including file, then in each -I folder.
// The depfile (Makefile syntax) names every source read, for the build's dependencies.
// Errors go to stderr as "file:line: error: message" and the exit code is 1; nothing is
// written then, so a build never picks up a half-made effect.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "effect_compiler.h"

namespace {

// A path as Makefile syntax needs it: spaces, '#' and '$' escaped.
std::string DepPath(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == ' ' || c == '#') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

// Writes `bytes` to `path` through a temporary file, so a failed write leaves nothing.
bool WriteAtomically(const std::string& path, const void* bytes, size_t size) {
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    if (!out) return false;
  }
  return std::rename(temp.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> include_dirs, files;
  std::string depfile;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-I" && i + 1 < argc) {
      include_dirs.push_back(argv[++i]);
    } else if (arg.rfind("-I", 0) == 0 && arg.size() > 2) {
      include_dirs.push_back(arg.substr(2));
    } else if (arg == "--depfile" && i + 1 < argc) {
      depfile = argv[++i];
    } else {
      files.push_back(arg);
    }
  }
  if (files.size() != 2) {
    std::cerr << "usage: zv_fxc [-I dir]... [--depfile file.d] input.fx output.fxo\n";
    return 2;
  }
  const std::string& input = files[0];
  const std::string& output = files[1];
  try {
    const zv::fx::CompiledEffect compiled = zv::fx::CompileEffectFile(input, include_dirs);
    if (!WriteAtomically(output, compiled.bytes.data(), compiled.bytes.size())) {
      std::cerr << output << ": error: cannot write the file\n";
      return 1;
    }
    if (!depfile.empty()) {
      std::string rule = DepPath(output) + ":";
      for (const std::string& f : compiled.files) rule += " " + DepPath(f);
      rule += "\n";
      if (!WriteAtomically(depfile, rule.data(), rule.size())) {
        std::cerr << depfile << ": error: cannot write the file\n";
        return 1;
      }
    }
  } catch (const zv::fx::CompileError& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}
