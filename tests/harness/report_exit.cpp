// Runs one program and writes its exit code to a file before ending with the same code.
// Under a heavy load a program that had ended with its own code was seen killed (SIGKILL)
// while its Unix side wound down: Wine's server kills a process whose Unix side has not
// exited about half a second after its last thread ended. The shell then saw "killed";
// the harness reads the code from the file instead.
// Usage: report_exit <code file> <program> [arguments...] (Windows paths).
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// The command line after its first `count` arguments, as written (quotes kept).
const wchar_t* SkipArguments(const wchar_t* line, int count) {
  for (int i = 0; i < count; ++i) {
    while (*line == L' ' || *line == L'\t') ++line;
    bool quoted = false;
    while (*line && (quoted || (*line != L' ' && *line != L'\t'))) {
      if (*line == L'"') quoted = !quoted;
      ++line;
    }
  }
  while (*line == L' ' || *line == L'\t') ++line;
  return line;
}

bool WriteCode(const wchar_t* path, DWORD code) {
  HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  char text[16];
  const int length = std::snprintf(text, sizeof text, "%lu\n", static_cast<unsigned long>(code));
  DWORD written = 0;
  const bool ok = WriteFile(file, text, DWORD(length), &written, nullptr) && written == DWORD(length) &&
                  FlushFileBuffers(file);
  CloseHandle(file);
  return ok;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fwprintf(stderr, L"usage: report_exit <code file> <program> [arguments...]\n");
    return 2;
  }
  std::wstring command = SkipArguments(GetCommandLineW(), 2);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
    std::fwprintf(stderr, L"report_exit: %ls did not start (error %lu)\n", argv[2], GetLastError());
    return 2;
  }
  CloseHandle(process.hThread);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  if (!WriteCode(argv[1], code)) std::fwprintf(stderr, L"report_exit: could not write %ls\n", argv[1]);
  return int(code);
}
