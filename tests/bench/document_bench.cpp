// The read path of the document: a 16 MB document of embedded files and a document of
// 100 000 small parameter records, each beside a memcpy of the same bytes in the same run.
// Run through scripts/bench.sh (a tree without sanitizers).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "document/document_memory.h"
#include "document/document_writer.h"
#include "document/io_item.h"
#include "document/params_io.h"

namespace {

constexpr int kFiles = 64;
constexpr size_t kFileBytes = 256 * 1024;  // 64 × 256 KB = 16 MB of file bytes
constexpr int kParams = 100000;

const std::vector<uint8_t>& FilesDocument() {
  static const std::vector<uint8_t> bytes = [] {
    zv::DocumentWriter w;
    w.Reserve(kFiles * (kFileBytes + 64) + 64);
    w.WriteWString(u"VXT v 4.0.0");
    w.WriteInt(kFiles);
    std::vector<uint8_t> file(kFileBytes);
    for (int i = 0; i < kFiles; ++i) {
      for (size_t b = 0; b < file.size(); ++b) file[b] = static_cast<uint8_t>(b * 31 + static_cast<size_t>(i));
      w.WriteFileRecord(i, u"common_res.dll", file, u"C:\\images\\picture.jpg");
    }
    return w.Take();
  }();
  return bytes;
}

const std::vector<uint8_t>& ParamsDocument() {
  static const std::vector<uint8_t> bytes = [] {
    zv::DocumentWriter w;
    w.WriteWString(u"VXT v 4.0.0");
    w.WriteInt(kParams);
    for (int i = 0; i < kParams; ++i) w.WriteParamValue(i * 7 - 5000);
    return w.Take();
  }();
  return bytes;
}

void ReadFiles(benchmark::State& state) {
  const auto& doc = FilesDocument();
  for (auto _ : state) {
    std::u16string header;
    std::vector<zv::FileData> files;
    files.reserve(kFiles);
    const uint32_t status = zv::ReadDocumentFromMemory(doc.data(), doc.size(), &header,
                                                       [&](zv::ReadContext& ctx) { zv::ReadFileDataList(ctx, &files); });
    if (status != 0 || files.size() != kFiles) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(files.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}

void ReadParams(benchmark::State& state) {
  const auto& doc = ParamsDocument();
  for (auto _ : state) {
    std::u16string header;
    zv::IntParamList params;
    params.reserve(kParams);
    const uint32_t status = zv::ReadDocumentFromMemory(doc.data(), doc.size(), &header,
                                                       [&](zv::ReadContext& ctx) { zv::ReadIntParams(ctx, &params); });
    if (status != 0 || params.size() != kParams) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(params.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kParams));
}

// The same bytes copied once into a buffer allocated each time, like the records' buffers.
void Memcpy(benchmark::State& state, const std::vector<uint8_t>& doc) {
  for (auto _ : state) {
    std::vector<uint8_t> copy;
    copy.resize(doc.size());  // includes zero-filling, as a fresh allocation touches its pages
    std::memcpy(copy.data(), doc.data(), doc.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}

// A copy into memory that is already mapped and warm: the machine's plain copy bandwidth.
void MemcpyWarm(benchmark::State& state, const std::vector<uint8_t>& doc) {
  std::vector<uint8_t> copy(doc.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), doc.data(), doc.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}

BENCHMARK(ReadFiles)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Memcpy, files_document, FilesDocument())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MemcpyWarm, files_document, FilesDocument())->Unit(benchmark::kMillisecond);
BENCHMARK(ReadParams)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Memcpy, params_document, ParamsDocument())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MemcpyWarm, params_document, ParamsDocument())->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
