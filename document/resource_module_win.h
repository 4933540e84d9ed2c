// Windows only: the resource modules that documents name, loaded for their resources alone
// (no code of them is ever mapped to run) and kept for the life of the process. Both the
// document model's embedded files and the resource loaders take their modules from here.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "document/platform.h"

namespace zv {

// The folder of the running program, without a trailing separator: where its own
// common_res.dll lives.
const std::u16string& RunningProgramFolder();

// The module a document's module path names (ResolveModulePath: a bare name is the file
// beside the program, any other path must be a local file path), loaded as a data file
// (DataFile: LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE) or as a data file mapped as an image
// (ImageResource: LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE). Cached by the
// full resolved path, so that one folder's module never stands for another's; a module that
// cannot be loaded stays cached as null and is not tried again. Null for a path that may
// not be opened.
HMODULE LoadDocumentModule(std::u16string_view path, ModuleLoadKind kind);

}  // namespace zv
