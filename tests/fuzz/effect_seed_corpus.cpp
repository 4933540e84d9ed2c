// Writes the effect fuzzer's seed corpus: every effect source of the repository compiled as
// the build compiles it, the hand-made effect with every construct of the format, and the
// shader and expression streams found inside them.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "effect_compiler.h"
#include "fx_file_builder.h"
#include "resources/core/effect_file.h"

namespace {

bool Save(const std::string& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// The effect, then each object and resource it holds as streams of their own.
bool SaveWithStreams(const std::string& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
  bool ok = Save(dir, name, bytes);
  const zv::fxfile::EffectFile file = zv::fxfile::ReadEffectFile(bytes.data(), bytes.size());
  int n = 0;
  for (const zv::fxfile::ObjectData& o : file.objects) ok &= Save(dir, name + ".object" + std::to_string(n++), o.bytes);
  for (const zv::fxfile::Resource& r : file.resources)
    ok &= Save(dir, name + ".resource" + std::to_string(n++), r.bytes);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s source-dir corpus-dir\n", argv[0]);
    return 2;
  }
  const std::string source = argv[1], dir = argv[2];
  bool ok = true;
  try {
    for (const char* folder : {"/content/effects", "/tests/tools", "/tests/resources", "/tests/support"}) {
      for (const auto& entry : std::filesystem::directory_iterator(source + folder)) {
        if (entry.path().extension() != ".fx") continue;
        const auto compiled = zv::fx::CompileEffectFile(entry.path().string(), {source + "/content/effects"});
        ok &= SaveWithStreams(dir, entry.path().stem().string(), compiled.bytes);
      }
    }
    ok &= SaveWithStreams(dir, "every_format_construct", zv::test::fxraw::Write(zv::test::fxraw::EveryFormatConstruct()));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return ok ? 0 : 1;
}
