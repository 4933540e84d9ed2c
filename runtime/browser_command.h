// The command line that opens a web page with the registered browser.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The browser's open command holds the URL where its quoted placeholder "%1" stands;
// without one the URL, quoted, follows the command. The registry text is never used
// as a format: other % signs in it stay as they are. An empty command, or a URL that
// could break out of its quotes, gives nothing.
std::optional<std::wstring> BuildBrowserCommand(std::wstring_view openCommand, std::wstring_view url);
