#!/usr/bin/env bash
# Fails when a Windows binary imports a DLL that is neither a Windows system DLL nor a
# DirectX one: the screensaver must run on a bare Windows without MinGW's runtime DLLs.
set -u
allowed='^(kernel32|user32|gdi32|advapi32|shell32|shlwapi|ole32|oleaut32|comctl32|comdlg32|winmm|version|msvcrt|gdiplus|d3d9|d3dx9_43|dsound|quartz|mpr|uuid|imm32|api-ms-win-.*)\.dll$'
status=0
for binary in "$@"; do
  imports=$(x86_64-w64-mingw32-objdump -p "$binary" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z')
  echo "$(basename "$binary") imports: $(echo $imports)"
  for dll in $imports; do
    if ! [[ $dll =~ $allowed ]]; then
      echo "  not allowed: $dll"
      status=1
    fi
  done
done
exit $status
