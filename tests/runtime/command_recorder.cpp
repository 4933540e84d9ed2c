// Stands in for a browser: writes its own command line (UTF-16) to the file named by the
// environment variable ZV_RECORD_FILE, so a test sees what was started and how.
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain() {
  wchar_t path[MAX_PATH] = {};
  const DWORD n = GetEnvironmentVariableW(L"ZV_RECORD_FILE", path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return 2;
  const wchar_t* line = GetCommandLineW();
  FILE* f = _wfopen(path, L"wb");
  if (!f) return 1;
  fwrite(line, sizeof(wchar_t), wcslen(line), f);
  return fclose(f) == 0 ? 0 : 1;
}
