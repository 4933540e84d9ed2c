// A module with code: its entry point marks the process when the module is loaded to run,
// so a test sees whether a load ran any code of it.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) SetEnvironmentVariableW(L"ZV_TEST_MODULE_CODE_RAN", L"1");
  return TRUE;
}
