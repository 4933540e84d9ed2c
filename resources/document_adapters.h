// The document's strings and file records as the Win32 loaders take them. Stored strings
// are UTF-16, as the platform's wide strings are, so conversion is a copy of code units.
#pragma once

#include <string>
#include <string_view>

#include "document/document_path.h"
#include "document/file_data.h"
#include "resources/doc_res_loader.h"

namespace zv {

inline std::wstring WideOf(std::u16string_view s) { return std::wstring(s.begin(), s.end()); }
inline std::u16string Utf16Of(std::wstring_view s) { return std::u16string(s.begin(), s.end()); }

// The rule for every path a document names (document/document_path.h), for the loaders'
// wide paths: only a file on a local drive is opened.
inline bool IsLocalFilePath(std::wstring_view path) { return IsLocalFilePath(Utf16Of(path)); }

// A view of the record: its bytes stay owned by the record.
inline FileRecordRef RecordRefOf(const FileData& record) {
  FileRecordRef ref;
  ref.path = WideOf(record.Path());
  ref.bytes = record.Data();
  ref.size = record.Size() > 0 ? size_t(record.Size()) : 0;
  ref.id = record.ResourceId();
  ref.module = WideOf(record.Module());
  return ref;
}

}  // namespace zv
