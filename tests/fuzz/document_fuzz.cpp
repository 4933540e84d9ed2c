// libFuzzer target: the whole document read (header, root, tagged scene objects with every
// parameter kind and time line, playlist, embedded files), then what the player does next
// with a tree that read: write it again and run its time lines and path walkers.
#include <cstddef>
#include <cstdint>

#include "document/document_writer.h"
#include "document/smart_timing.h"
#include "probe_object.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zv::test::RegisterTestClasses();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv::test::SampleDocument doc;
  if (zv::test::ReadSampleDocument(data, size, &doc) != 0) return 0;
  zv::DocumentWriter writer;
  zv::WriteContext ctx = writer.Context();
  for (const auto& object : doc.objects) {
    object->Write(ctx);
    auto* probe = dynamic_cast<zv::test::ProbeObject*>(object.get());
    if (!probe) continue;
    zv::PolylineWalker walker;
    for (int frame = 1; frame <= 20; ++frame) {
      probe->timing.AdvanceClock(static_cast<float>(frame) * 0.05f);
      probe->timing.TimeLine()->GetValue();
      walker.remaining += probe->ratio;
      walker.NextPosition(probe->polyline.Samples());
    }
    auto tracker = probe->spline.NewTracker();
    zv::Vec3 position, direction;
    for (int step = 0; step < 50 && tracker->Advance(probe->ratio, 1.0f, &position, &direction); ++step) {
    }
    probe->sector.RandomVector();
    probe->spline.GetCount();
  }
  return 0;
}
