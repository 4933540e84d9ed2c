// Writes the fuzzer's seed corpus: documents made by the writer, from the smallest to one
// with every field, plus forms the player's documents never hold (long string forms, odd
// markers).
#include <cstdio>
#include <string>
#include <vector>

#include "document/document_writer.h"
#include "probe_object.h"

namespace {

bool Save(const std::string& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s corpus-dir\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  bool ok = true;
  ok &= Save(dir, "empty-objects", zv::test::ComposeSampleDocument({.probes = 0, .files = 0, .file_bytes = 0}));
  ok &= Save(dir, "one-probe", zv::test::ComposeSampleDocument({.probes = 1, .files = 1, .file_bytes = 8}));
  ok &= Save(dir, "four-probes", zv::test::ComposeSampleDocument({.probes = 4, .files = 2, .file_bytes = 16}));

  zv::DocumentWriter w;
  w.WriteWStringAs(u"VXT v 4.0.0", {zv::LengthForm::DWord, {0, 0, 0}});
  w.WriteWStringAs(u"KL_SlideShow_Light", {zv::LengthForm::Word});
  w.WriteInt(1);
  w.WriteInt(0);  // no objects
  w.WriteInt(1);
  w.WriteWString(u"KL_AudioFile");
  w.WriteInt(1);
  w.WriteWStringAs(std::u16string(u"na\0me", 5), {});
  const uint8_t wav[] = {'R', 'I', 'F', 'F'};
  w.WriteShortFileRecord(wav, std::u16string(300, u'p'));
  w.WriteLevel(u"KL_DocResManager", 4);
  w.WriteInt(0);
  ok &= Save(dir, "string-forms", w.Take());
  return ok ? 0 : 1;
}
