// zv_fxc: compiles one effect source into an fx_2_0 binary.
//   zv_fxc input.fx output.fxo
// Errors go to stderr as "file:line: error: message" and the exit code is 1; nothing is
// written then, so a build never picks up a half-made effect.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "effect_parser.h"
#include "effect_writer.h"
#include "shader_assembler.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: zv_fxc input.fx output.fxo\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << argv[1] << ": error: cannot open the file\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    zv::fx::Effect effect = zv::fx::ParseEffect(text.str(), argv[1]);
    zv::fx::AssembleShaders(effect);
    const std::vector<uint8_t> bytes = zv::fx::WriteEffect(effect);
    const std::string temp = std::string(argv[2]) + ".tmp";
    {
      std::ofstream out(temp, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      if (!out) {
        std::cerr << argv[2] << ": error: cannot write the file\n";
        return 1;
      }
    }
    if (std::rename(temp.c_str(), argv[2]) != 0) {
      std::cerr << argv[2] << ": error: cannot write the file\n";
      return 1;
    }
  } catch (const zv::fx::CompileError& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}
