/*
 * Splits the command at the first quoted placeholder and joins the pieces around the quoted URL; a
 * later placeholder stays as it is, and a %1 without quotes does not count as one.
 */
#include "browser_command.h"

std::optional<std::wstring> BuildBrowserCommand(std::wstring_view command, std::wstring_view url) {
  if (command.empty() || url.empty() || url.find(L'"') != std::wstring_view::npos) return std::nullopt;
  constexpr std::wstring_view kPlaceholder = L"\"%1\"";
  std::wstring line;
  const size_t at = command.find(kPlaceholder);
  if (at != std::wstring_view::npos) {
    line.append(command.substr(0, at));
    line.append(L"\"").append(url).append(L"\"");
    line.append(command.substr(at + kPlaceholder.size()));
  } else {
    line.append(command).append(L" \"").append(url).append(L"\"");
  }
  return line;
}
