#include "sound/wave_memory.h"

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <climits>

namespace zv {

namespace {
// The largest "fmt " chunk worth reading: the record with the most extra bytes it can
// announce.
constexpr size_t kMaxFormatBytes = kWaveFormatExBytes + 0xFFFF;

class MemoryFile {
 public:
  MemoryFile(const uint8_t* data, size_t size) {
    MMIOINFO info{};
    info.fccIOProc = FOURCC_MEM;
    // Opened for reading only: mmio never writes through this pointer.
    info.pchBuffer = reinterpret_cast<HPSTR>(const_cast<uint8_t*>(data));
    info.cchBuffer = static_cast<LONG>(size);
    handle_ = mmioOpenW(nullptr, &info, MMIO_READ);
  }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  ~MemoryFile() {
    if (handle_) mmioClose(handle_, 0);
  }
  HMMIO get() const { return handle_; }

  // Descends from the start of the file into the RIFF "WAVE" form, then into its chunk `id`.
  bool FindChunk(FOURCC id, MMCKINFO* chunk) const {
    if (mmioSeek(handle_, 0, SEEK_SET) != 0) return false;
    MMCKINFO riff{};
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    if (mmioDescend(handle_, &riff, nullptr, MMIO_FINDRIFF) != MMSYSERR_NOERROR) return false;
    *chunk = MMCKINFO{};
    chunk->ckid = id;
    return mmioDescend(handle_, chunk, &riff, MMIO_FINDCHUNK) == MMSYSERR_NOERROR;
  }

  // Exactly `count` bytes from the current position, or false.
  bool Read(uint8_t* to, size_t count) const {
    return count <= LONG_MAX && mmioRead(handle_, reinterpret_cast<HPSTR>(to), static_cast<LONG>(count)) ==
                                    static_cast<LONG>(count);
  }

 private:
  HMMIO handle_ = nullptr;
};
}  // namespace

bool ReadWaveFromMemory(const uint8_t* data, size_t size, WaveSound* out) {
  if (!data || size == 0 || size > LONG_MAX) return false;
  MemoryFile file(data, size);
  if (!file.get()) return false;

  WaveSound sound;
  MMCKINFO chunk{};
  if (!file.FindChunk(mmioFOURCC('f', 'm', 't', ' '), &chunk)) return false;
  // A chunk that claims more bytes than the file holds is damaged.
  if (chunk.dwDataOffset > size || chunk.cksize > size - chunk.dwDataOffset) return false;
  std::vector<uint8_t> formatBytes(std::min(size_t{chunk.cksize}, kMaxFormatBytes));
  if (!file.Read(formatBytes.data(), formatBytes.size())) return false;
  if (!ParseWaveFormat(formatBytes.data(), formatBytes.size(), &sound.format)) return false;

  if (!file.FindChunk(mmioFOURCC('d', 'a', 't', 'a'), &chunk)) return false;
  if (chunk.dwDataOffset > size) return false;
  const uint32_t usable = UsableDataBytes(chunk.cksize, size - chunk.dwDataOffset, sound.format.blockAlign);
  if (usable == 0) return false;
  sound.samples.resize(usable);
  if (!file.Read(sound.samples.data(), usable)) return false;
  *out = std::move(sound);
  return true;
}

}  // namespace zv
