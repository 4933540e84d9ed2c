#include "sound/temp_copy.h"

#include <atomic>
#include <memory>

#include "resources/document_adapters.h"
#include "sound/core/temp_copy_name.h"

namespace zv {

namespace {

std::atomic<uint32_t> g_nextSerial{1};

struct HandleCloser {
  void operator()(HANDLE h) const {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
};
using FileHandle = std::unique_ptr<void, HandleCloser>;

bool WriteAll(HANDLE file, const uint8_t* data, size_t size) {
  while (size > 0) {
    const DWORD chunk = size > (1u << 20) ? DWORD(1u << 20) : DWORD(size);
    DWORD written = 0;
    if (!WriteFile(file, data, chunk, &written, nullptr) || written != chunk) return false;
    data += chunk;
    size -= chunk;
  }
  return true;
}

}  // namespace

std::wstring TempFolder() {
  wchar_t buffer[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
  if (length == 0 || length > MAX_PATH) return {};
  std::wstring folder(buffer, length);
  if (folder.back() != L'\\') folder += L'\\';
  return folder;
}

TempCopy& TempCopy::operator=(TempCopy&& other) noexcept {
  if (this != &other) {
    Remove();
    path_ = std::move(other.path_);
    other.path_.clear();
  }
  return *this;
}

HANDLE TempCopy::CreateNew(std::u16string_view storedPath) {
  Remove();
  const std::wstring folder = TempFolder();
  if (folder.empty()) return INVALID_HANDLE_VALUE;
  // A name can be taken only by a file left from an earlier process with the same id;
  // the next serial then gives another.
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::wstring path = folder + WideOf(TempCopyName(storedPath, GetCurrentProcessId(), g_nextSerial++));
    if (path.size() >= MAX_PATH) return INVALID_HANDLE_VALUE;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      path_ = path;
      return file;
    }
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  return INVALID_HANDLE_VALUE;
}

bool TempCopy::Write(std::u16string_view storedPath, const uint8_t* data, size_t size) {
  FileHandle file(CreateNew(storedPath));
  if (file.get() == INVALID_HANDLE_VALUE) return false;
  const bool written = WriteAll(file.get(), data, size);
  file.reset();
  if (!written) Remove();
  return written;
}

bool TempCopy::CopyFrom(std::u16string_view source) {
  Remove();
  if (!IsLocalFilePath(source)) return false;
  const std::wstring sourcePath = WideOf(source);
  FileHandle in(CreateFileW(sourcePath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  // Only an ordinary file on a disk: not a pipe, console or other device behind the name.
  if (in.get() == INVALID_HANDLE_VALUE || GetFileType(in.get()) != FILE_TYPE_DISK) return false;
  FileHandle out(CreateNew(source));
  if (out.get() == INVALID_HANDLE_VALUE) return false;
  std::unique_ptr<uint8_t[]> buffer(new uint8_t[1u << 16]);
  bool ok = true;
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(in.get(), buffer.get(), 1u << 16, &got, nullptr)) {
      ok = false;
      break;
    }
    if (got == 0) break;
    if (!WriteAll(out.get(), buffer.get(), got)) {
      ok = false;
      break;
    }
  }
  out.reset();
  if (!ok) Remove();
  return ok;
}

void TempCopy::Remove() {
  if (path_.empty()) return;
  // A released DirectShow graph can still hold the file for a moment while its reader's
  // thread winds down: give it up to a second before the copy is left behind.
  for (int attempt = 0; attempt < 20 && !DeleteFileW(path_.c_str()); ++attempt) {
    const DWORD error = GetLastError();
    if (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED) break;
    Sleep(50);
  }
  path_.clear();
}

}  // namespace zv
