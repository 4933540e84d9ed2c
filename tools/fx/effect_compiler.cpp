/*
 * Runs the compile stages in order, each feeding the next, and reports a failed stage by a thrown
 * CompileError. AssembleShaders works on the parsed Effect in place, so it must run before
 * WriteEffect.
 */
#include "effect_compiler.h"

#include "effect_parser.h"
#include "effect_reader.h"
#include "effect_writer.h"
#include "shader_assembler.h"

namespace zv::fx {

CompiledEffect CompileEffectFile(const std::string& path, const std::vector<std::string>& include_dirs,
                                 const FileReader& read) {
  std::string text;
  if (!read(path, &text)) throw CompileError(path, 0, "cannot open the file");
  PreprocessedSource source = Preprocess(text, path, include_dirs, read);
  // The origins let parse errors name the included file and its own line.
  Effect effect = ParseEffect(source.text, LineMap{path, std::move(source.origins)});
  AssembleShaders(effect);
  CompiledEffect out{WriteEffect(effect), std::move(source.files)};
  CheckReadsBack(out.bytes, path);
  return out;
}

void CheckReadsBack(const std::vector<uint8_t>& bytes, const std::string& file) {
  try {
    ReadEffect(bytes);
  } catch (const ReadError& e) {
    throw CompileError(file, 0, std::string("the compiled effect does not read back: ") + e.what());
  }
}

}  // namespace zv::fx
