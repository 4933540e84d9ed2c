#include "saver_mode.h"

#include <limits>

namespace {

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// The position just after the program name: past its closing quote, or past the blank
// that ends it. A name that runs to the end of the text (quoted or not) leaves nothing.
size_t SkipProgramName(std::wstring_view text) {
  if (text.empty()) return 0;
  size_t end;
  if (text[0] == L'"') {
    end = text.find(L'"', 1);
  } else {
    end = text.find(L' ');
  }
  return end == std::wstring_view::npos ? text.size() : end + 1;
}

uintptr_t ReadHandle(std::wstring_view text, size_t pos) {
  while (pos < text.size() && !IsDigit(text[pos])) ++pos;
  uintptr_t value = 0;
  constexpr uintptr_t kMax = std::numeric_limits<uintptr_t>::max();
  for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
    const uintptr_t digit = uintptr_t(text[pos] - L'0');
    // An absurd number is no window of anyone's; saturate rather than wrap to a real one.
    value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
  }
  return value;
}

}  // namespace

CommandLineChoice ParseCommandLine(std::wstring_view commandLine) {
  CommandLineChoice choice;
  size_t pos = SkipProgramName(commandLine);
  while (pos < commandLine.size() && commandLine[pos] != L'/' && commandLine[pos] != L'-') ++pos;
  if (pos + 1 >= commandLine.size()) return choice;  // no switch, or nothing after it
  wchar_t letter = commandLine[pos + 1];
  if (letter >= L'A' && letter <= L'Z') letter = wchar_t(letter - L'A' + L'a');
  switch (letter) {
    case L'a': choice.mode = SaverMode::ChangePassword; break;
    case L'c': choice.mode = SaverMode::Configure; break;
    case L'p': choice.mode = SaverMode::Preview; break;
    case L'r': choice.mode = SaverMode::Inert; return choice;
    case L't': choice.mode = SaverMode::TestWindow; return choice;
    default: choice.mode = SaverMode::FullScreen; return choice;
  }
  choice.parentWindow = ReadHandle(commandLine, pos + 2);
  return choice;
}
