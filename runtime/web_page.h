// Opens a web page in the user's default browser.
#pragma once

#include <string_view>

// Runs the browser registered for http with the URL. Nothing happens (false) when no browser
// is registered, its command is not a string or is too long, or it cannot be started.
bool OpenWebPage(std::wstring_view url);
