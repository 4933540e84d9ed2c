// What one start of the program does, chosen by its command-line switch.
#pragma once

#include <cstdint>
#include <string_view>

enum class SaverMode : int32_t {
  Configure = 0,       // settings dialog (no switch, /c)
  Preview = 1,         // child of the display settings' preview window (/p)
  FullScreen = 2,      // the real run (/s and any other letter)
  TestWindow = 3,      // framed window of 600 by 400 (/t)
  ChangePassword = 4,  // Windows 9x password change (/a)
  Inert = 5,           // does nothing and ends (/r)
};

struct CommandLineChoice {
  SaverMode mode = SaverMode::Configure;
  uintptr_t parentWindow = 0;  // the window handle given with /a, /c or /p, else 0
};

// Reads the mode and parent window from the full command line, program name included.
// Never reads past the end of the text, whatever it holds.
CommandLineChoice ParseCommandLine(std::wstring_view commandLine);
