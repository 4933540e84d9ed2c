// Paths that a document names (pictures, meshes, frame lists, sounds, resource modules) are
// text from the author's machine, not to be trusted. One rule says which of them the player
// may open: an absolute path on a local drive, or, for a resource module, a bare file name,
// which means the file beside the program (how documents name the program's own
// common_res.dll). Network shares (whose mere lookup contacts another machine), device
// names and the device namespaces (\\.\, \\?\, \??\), relative paths and streams are never
// opened.
#pragma once

#include <string>
#include <string_view>

namespace zv {

// True for characters that no file name holds: control characters and < > " | ? *.
bool IsForbiddenNameCharacter(char16_t c);

// True when `name` (a single component, with or without an extension) names a device
// rather than a file: CON, PRN, AUX, NUL, COM0-9, LPT0-9 (also with superscript digits),
// CONIN$, CONOUT$, CLOCK$, case-insensitively, with any extension and trailing spaces.
bool IsDeviceName(std::u16string_view name);

// True for an absolute path on a local drive ("C:\dir\file.mp3"): not relative, not a
// network share, not a device namespace, no stream colon after the drive, and a last
// component that is a file name, not a device name.
bool IsLocalFilePath(std::u16string_view path);

// The full path of the resource module that a document's module path names, or empty when
// it may not be opened: a bare file name is the file of that name in `programFolder` (the
// folder of the running program); anything else must be a local file path, which is
// returned with '/' as '\', and "." and ".." components resolved.
std::u16string ResolveModulePath(std::u16string_view stored, std::u16string_view programFolder);

// The key under which a resolved module path is cached: file names on Windows ignore case,
// so two spellings of one path share a key.
std::u16string ModulePathKey(std::u16string_view resolvedPath);

}  // namespace zv
