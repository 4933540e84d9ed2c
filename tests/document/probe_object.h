// A test description that stores one of every parameter kind and primitive the document
// model offers, so that round trips, truncation sweeps and the fuzzer reach every reader.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "document/abobj_constructor.h"
#include "document/file_link.h"
#include "document/media_params.h"
#include "document/params_io.h"
#include "document/smart_path.h"

namespace zv::test {

class ProbeObject : public KL_ABObj_Constructor {
 public:
  static constexpr char16_t kTag[] = u"ZV_ProbeObject";
  static constexpr int32_t kVersion = 2;  // version 2 added the paths

  bool Read(ReadContext& ctx, int32_t version);
  void WriteLevel(WriteContext& ctx) const;
  void Write(WriteContext& ctx) const override { WriteLevel(ctx); }
  MRV_RenderObj* CreateRuntimeObject() override { return nullptr; }

  MediaQuad quad;
  MediaRectangle rect;
  SmartColorHSB hsb;
  MediaSector sector;
  ColorAlphaParam color;
  MediaParamT<mrv_string> label;
  MediaParamT<Guid> target;
  KL_ImageFileLink image;
  KL_HLSLEffectFile effect;
  ImageLinkList frames;
  IntParamList numbers;
  SmartPath<DX_SmartPnt> polyline;
  SplinePath spline;
  CameraPath camera;
  std::vector<FileData> files;
  bool enabled = false;
  float ratio = 0;
  int64_t stamp = 0;
  Pair32 size;
  int16_t small = 0;
  uint8_t byte = 0;
  uint64_t qword = 0;
};

// Registers ProbeObject in the main registry (tests only: it is no class of the table),
// and the document model's own classes.
void RegisterTestClasses();

// A document shaped like the player's: header, root level, a list of tagged scene objects
// (main registry), the playlist, then a resource-manager level with a list of full file
// records.
struct SampleDocument {
  std::u16string header;
  std::vector<std::unique_ptr<KL_IOF_Item>> objects;
  std::vector<std::unique_ptr<KL_AudioFile>> playlist;
  std::vector<FileData> files;
};

uint32_t ReadSampleDocument(const uint8_t* data, size_t size, SampleDocument* out);

// Options of a composed document.
struct SampleOptions {
  int probes = 2;          // probe objects with every field filled
  int files = 3;           // embedded file records
  size_t file_bytes = 64;  // bytes per file
};

// A realistic document made with the writer: probes with each time-line kind, audio items
// and embedded files.
std::vector<uint8_t> ComposeSampleDocument(const SampleOptions& options = {});

// Fills a probe with distinctive values (seeded).
void FillProbe(ProbeObject* probe, int seed);

}  // namespace zv::test
