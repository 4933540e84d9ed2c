#include "web_page.h"

#include <windows.h>

#include <vector>

#include "browser_command.h"

bool OpenWebPage(std::wstring_view url) {
  HKEY key;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, L"http\\shell\\open\\command", 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  // At most 260 bytes (130 characters with the terminator), plus room to terminate a
  // value stored without one.
  wchar_t command[131] = {};
  DWORD size = 130 * sizeof(wchar_t), type = 0;
  const LONG rc = RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(command), &size);
  RegCloseKey(key);
  // A value that does not fit is not cut short into some other command.
  if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
  command[size / sizeof(wchar_t)] = L'\0';
  const auto line = BuildBrowserCommand(command, url);
  if (!line) return false;
  std::vector<wchar_t> writable(line->begin(), line->end());
  writable.push_back(L'\0');
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, writable.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}
