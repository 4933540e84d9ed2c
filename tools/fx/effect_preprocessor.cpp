#include "effect_preprocessor.h"

#include <cctype>
#include <system_error>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace zv::fx {
namespace {

constexpr int kMaxIncludeDepth = 32;

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Carriage returns count as blanks, so the directives of a file with CRLF line ends parse like
// those of one with plain LF.
std::string Trim(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  const size_t last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

// The text of a directive line after the directive's word, without a trailing `//` comment.
std::string DirectiveArgument(const std::string& rest) {
  const size_t comment = rest.find("//");
  return Trim(comment == std::string::npos ? rest : rest.substr(0, comment));
}

class Preprocessor {
 public:
  Preprocessor(const std::vector<std::string>& include_dirs, const FileReader& read)
      : include_dirs_(include_dirs), read_(read) {}

  // Moves the output out at the end, so an object serves for one run only.
  PreprocessedSource Run(const std::string& text, const std::string& file) {
    out_.files.push_back(file);
    Process(text, file, 0);
    return std::move(out_);
  }

 private:
  struct Conditional {
    bool enclosing_active;  // whether the text around this block is taken
    bool taking;            // whether the current branch is taken
    // Refuses a second `#else`, which would otherwise flip `taking` back again.
    bool seen_else;
    int line;
  };

  [[noreturn]] static void Fail(const std::string& file, int line, const std::string& message) {
    throw CompileError(file, line, message);
  }

  static std::string Normal(const std::string& path) {
    return std::filesystem::path(path).lexically_normal().generic_string();
  }

  // Finds and reads an included file; returns its path.
  std::string Open(const std::string& name, const std::string& from, int line, std::string* text) {
    std::vector<std::string> candidates;
    const std::filesystem::path as_given(name);
    if (as_given.is_absolute()) {
      candidates.push_back(name);
    } else {
      // `from` is the path under which the including file was opened, so a header's own includes
      // are looked up beside that header and not beside the main file.
      candidates.push_back((std::filesystem::path(from).parent_path() / as_given).generic_string());
      for (const std::string& dir : include_dirs_) candidates.push_back((std::filesystem::path(dir) / as_given).generic_string());
    }
    for (const std::string& candidate : candidates) {
      const std::string path = Normal(candidate);
      if (read_(path, text)) return path;
    }
    Fail(from, line, "cannot open include file '" + name + "'");
  }

  // The top entry is enough, because `taking` is only ever set when the text around the block is
  // taken too.
  bool Active() const { return conditionals_.empty() || conditionals_.back().taking; }

  // Whether `line`, which starts inside a block comment when `in_comment` is set, leaves
  // one open; strings and line comments are skipped.
  static bool EndsInComment(const std::string& line, bool in_comment) {
    for (size_t i = 0; i < line.size(); ++i) {
      if (in_comment) {
        if (line.compare(i, 2, "*/") == 0) {
          in_comment = false;
          ++i;
        }
      } else if (line[i] == '"') {
        const size_t close = line.find('"', i + 1);
        if (close == std::string::npos) return false;
        i = close;
      } else if (line.compare(i, 2, "//") == 0) {
        return false;
      } else if (line.compare(i, 2, "/*") == 0) {
        in_comment = true;
        ++i;
      }
    }
    return in_comment;
  }

  // Comment state is local and starts afresh for each file, while the conditional stack carries on
  // from the including file. Its size at entry is kept so that blocks the includer still has open
  // are not reported as unclosed here.
  void Process(const std::string& text, const std::string& file, int depth) {
    const size_t conditionals_at_start = conditionals_.size();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    bool in_comment = false;
    while (std::getline(lines, line)) {
      ++number;
      const bool starts_in_comment = in_comment;
      // Runs for skipped lines and directives as well: a comment opened in a branch not taken must
      // still hide a `#endif` written inside it.
      in_comment = EndsInComment(line, in_comment);
      const size_t first = line.find_first_not_of(" \t");
      if (starts_in_comment || first == std::string::npos || line[first] != '#') {
        if (Active()) {
          // Each kept line adds exactly one newline and one origin, which keeps `origins[i]` in
          // step with line i + 1 of the text, even when the file's last line has no newline.
          out_.text += line;
          out_.text += '\n';
          out_.origins.push_back({file, number});
        }
        continue;
      }
      // Blanks between `#` and the word are allowed, as in `#  ifdef NAME`.
      size_t word_end = first + 1;
      while (word_end < line.size() && (line[word_end] == ' ' || line[word_end] == '\t')) ++word_end;
      size_t word_start = word_end;
      while (word_end < line.size() && IsNameChar(line[word_end])) ++word_end;
      const std::string word = line.substr(word_start, word_end - word_start);
      Directive(word, line.substr(word_end), file, number, depth);
    }
    if (conditionals_.size() > conditionals_at_start)
      Fail(file, conditionals_.back().line, "#ifdef or #ifndef without #endif");
  }

  std::string ExpectName(const std::string& argument, const std::string& directive, const std::string& file,
                         int line) {
    if (argument.empty() || !(std::isalpha(static_cast<unsigned char>(argument[0])) || argument[0] == '_'))
      Fail(file, line, "#" + directive + " needs a name");
    size_t end = 0;
    while (end < argument.size() && IsNameChar(argument[end])) ++end;
    // For `#define SIZE 4` the argument is `SIZE 4`; the scan stops at 4 of 6 characters, and the
    // rest is reported as a value.
    if (end != argument.size()) {
      if (directive == "define")
        Fail(file, line, "#define with a value is not supported: only names for include guards");
      Fail(file, line, "unexpected text after the name of #" + directive);
    }
    return argument;
  }

  void Directive(const std::string& word, const std::string& rest, const std::string& file, int line, int depth) {
    const std::string argument = DirectiveArgument(rest);
    if (word == "ifdef" || word == "ifndef") {
      const std::string name = ExpectName(argument, word, file, line);
      const bool defined = defines_.count(name) != 0;
      const bool active = Active();
      // Blocks inside a branch not taken are pushed too, so that their `#endif` pops the right
      // entry. With `enclosing_active` false, neither their first branch nor their `#else` is ever
      // taken.
      conditionals_.push_back({active, active && (word == "ifdef" ? defined : !defined), false, line});
      return;
    }
    if (word == "else" || word == "endif") {
      if (conditionals_.empty()) Fail(file, line, "#" + word + " without #ifdef or #ifndef");
      if (!argument.empty()) Fail(file, line, "unexpected text after #" + word);
      Conditional& c = conditionals_.back();
      if (word == "endif") {
        conditionals_.pop_back();
      } else {
        if (c.seen_else) Fail(file, line, "a second #else");
        c.seen_else = true;
        c.taking = c.enclosing_active && !c.taking;
      }
      return;
    }
    // Checked before the test for a branch not taken: a skipped `#if` would leave its `#endif` to
    // close some outer block.
    if (word == "if" || word == "elif")
      Fail(file, line, "#" + word + " is not supported: use #ifdef or #ifndef");
    if (!Active()) return;  // other directives of a branch not taken are skipped
    if (word == "define") {
      defines_.insert(ExpectName(argument, word, file, line));
    } else if (word == "undef") {
      defines_.erase(ExpectName(argument, word, file, line));
    } else if (word == "pragma") {
      if (argument != "once") Fail(file, line, "only #pragma once is supported");
      // Normalised so that the key has the same form as the path Open returns, which Include looks
      // up.
      once_.insert(Normal(file));
    } else if (word == "include") {
      Include(argument, file, line, depth);
    } else {
      Fail(file, line, "preprocessor directive '#" + word + "' is not supported");
    }
  }

  void Include(const std::string& argument, const std::string& file, int line, int depth) {
    // `close` is the delimiter that must end the argument, or 0 when it starts with neither a
    // quote nor `<`. For `"a.fxh"` the closing quote is at 6 of 7 characters, and the name is the
    // 5 between. Both forms are looked up the same way.
    const char close = argument.empty() ? 0 : argument[0] == '"' ? '"' : argument[0] == '<' ? '>' : 0;
    const size_t end = close ? argument.find(close, 1) : std::string::npos;
    if (!close || end == std::string::npos || end == 1 || end + 1 != argument.size())
      Fail(file, line, "expected #include \"file\"");
    // The main file is at depth 0, so 32 nested includes pass and the next one fails. This is what
    // ends a header that includes itself without a guard.
    if (depth + 1 > kMaxIncludeDepth)
      Fail(file, line, "includes nest more than " + std::to_string(kMaxIncludeDepth) + " deep (an include without a guard?)");
    std::string text;
    const std::string path = Open(argument.substr(1, end - 1), file, line, &text);
    // The file has to be opened before this test, since only the lookup tells which path the name
    // stands for.
    if (once_.count(path)) return;
    bool known = false;
    // A file included several times is listed once, though its text is processed again each time.
    for (const std::string& f : out_.files) known = known || f == path;
    if (!known) out_.files.push_back(path);
    Process(text, path, depth + 1);
  }

  // Both references are borrowed from the caller of Preprocess and must stay alive until Run
  // returns.
  const std::vector<std::string>& include_dirs_;
  const FileReader& read_;
  PreprocessedSource out_;
  std::vector<Conditional> conditionals_;
  std::set<std::string> defines_;
  std::set<std::string> once_;
};

}  // namespace

bool ReadWholeFile(const std::string& path, std::string* text) {
  std::error_code error;
  // The overload with an error code returns false instead of throwing, so a missing file just lets
  // the lookup try the next folder. Directories are turned down here as well.
  if (!std::filesystem::is_regular_file(path, error)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream s;
  // An empty file sets the fail bit of `s`, as nothing was inserted, but `str()` is still the
  // empty text and the read counts as a success.
  s << in.rdbuf();
  *text = s.str();
  return true;
}

PreprocessedSource Preprocess(const std::string& text, const std::string& file,
                              const std::vector<std::string>& include_dirs, const FileReader& read) {
  return Preprocessor(include_dirs, read).Run(text, file);
}

}  // namespace zv::fx
