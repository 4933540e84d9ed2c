// Opens a web page in the user's default browser.
#pragma once

#include <string_view>

// Runs the browser registered for http with the URL; nothing happens when no browser is
// registered, its command is too long, or it cannot be started.
void OpenWebPage(std::wstring_view url);
