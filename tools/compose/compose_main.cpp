// zv_compose: writes a show document from scene descriptions (scene_composer.h gives the
// format), for embedding as "KLR"/107.
//
//   zv_compose OUT DESCRIPTION [DESCRIPTION ...] [-D NAME=VALUE ...] [--depfile FILE]
//              [--summary FILE]
//
// The descriptions are read in order, as if one followed the other. -D gives ${NAME} its
// value. --depfile writes the files read, as a make rule for OUT (build dependencies);
// --summary writes the slides and their objects' areas as JSON (scene_summary.h).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tools/compose/scene_composer.h"
#include "tools/compose/scene_summary.h"

namespace {

[[noreturn]] void Usage(const std::string& problem) {
  std::fprintf(stderr, "zv_compose: %s\n", problem.c_str());
  std::fprintf(stderr,
               "usage: zv_compose OUT DESCRIPTION [DESCRIPTION ...] [-D NAME=VALUE ...] [--depfile FILE] "
               "[--summary FILE]\n");
  std::exit(2);
}

std::string Absolute(const std::string& path) { return std::filesystem::absolute(path).lexically_normal().string(); }

// A make rule's path: spaces and '#' escaped.
std::string MakePath(const std::string& path) {
  std::string out;
  for (const char c : path) {
    if (c == ' ' || c == '#') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, depfile, summary;
  std::vector<std::string> descriptions;
  std::map<std::string, std::string> variables;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage("missing value after " + arg);
      return argv[++i];
    };
    if (arg == "-D") {
      const std::string definition = value();
      const size_t eq = definition.find('=');
      if (eq == std::string::npos || eq == 0) Usage("-D takes NAME=VALUE, not " + definition);
      variables[definition.substr(0, eq)] = definition.substr(eq + 1);
    } else if (arg == "--depfile") {
      depfile = value();
    } else if (arg == "--summary") {
      summary = value();
    } else if (!arg.empty() && arg[0] == '-') {
      Usage("unknown option " + arg);
    } else if (out.empty()) {
      out = arg;
    } else {
      descriptions.push_back(Absolute(arg));
    }
  }
  if (out.empty()) Usage("no output");
  if (descriptions.empty()) Usage("no description");

  zv::compose::SceneComposer composer(variables);
  for (const std::string& d : descriptions) composer.Add(d);
  if (!composer.Finish()) {
    std::fprintf(stderr, "%s\n", composer.Error().c_str());
    return 1;
  }
  const std::vector<uint8_t> bytes = composer.DocumentBytes();
  std::ofstream file(out, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!file) Usage("cannot write " + out);
  if (!summary.empty() && !WriteText(summary, zv::compose::SummaryJson(composer.Summaries())))
    Usage("cannot write " + summary);
  if (!depfile.empty()) {
    std::string rule = MakePath(Absolute(out)) + ":";
    for (const std::string& read : composer.FilesRead()) rule += " \\\n  " + MakePath(Absolute(read));
    if (!WriteText(depfile, rule + "\n")) Usage("cannot write " + depfile);
  }
  return 0;
}
