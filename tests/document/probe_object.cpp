/*
 * Stores a test object field by field, loads it again, fills it with values derived from a seed,
 * and builds and reads whole documents around it. ComposeSampleDocument fills probes through
 * FillProbe and writes them between a header and a list of files; ReadSampleDocument walks the
 * same sequence back. The stored values carry no names, so the order of the calls is the format,
 * and each reading sequence has to match its writing one. RegisterTestClasses has to run before a
 * document is read, because the probes are found through the main registry by their tag.
 */
#include "probe_object.h"

#include "document/class_registry.h"
#include "document/class_table.h"
#include "document/document_memory.h"
#include "document/document_writer.h"
#include "document/io_item.h"
#include "document/smart_timing.h"

namespace zv::test {

// The caller has already consumed this level's tag and version and passes the version in. A field
// added here needs its counterpart at the same place in WriteLevel, or the values after it are
// read from the wrong bytes.
bool ProbeObject::Read(ReadContext& ctx, int32_t version) {
  ReadStored(ctx, quad);
  ReadStored(ctx, rect);
  ReadStored(ctx, hsb);
  ReadStored(ctx, sector);
  ReadStored(ctx, sector.spread);
  ReadStored(ctx, color.color);
  ReadStored(ctx, color.transparency);
  // Runs after both parts of the colour are read, so a control called from here finds the new
  // colour along with the new transparency.
  color.transparency.NotifyControls(nullptr);
  ReadStored(ctx, label);
  ReadStored(ctx, target);
  ReadFileLink(ctx, &image);
  ReadFileLink(ctx, &effect);
  ReadImageLinks(ctx, &frames);
  ReadIntParams(ctx, &numbers);
  // A version 1 record goes straight from the numbers to the file list. The smooth value belongs
  // to the paths and is guarded with them.
  if (version >= 2) {
    ReadStored(ctx, polyline.smooth);
    ReadSmartPnts(ctx, &polyline);
    ReadBSplinePnts(ctx, &spline);
    ReadCamPathPnts(ctx, &camera);
    // Rebuilding waits until the smooth value and the points are in place, the same order as in
    // FillProbe.
    polyline.Rebuild();
    spline.Rebuild();
  }
  ReadFileDataList(ctx, &files);
  enabled = ctx.Bool();
  ctx.archive->ReadFloat(&ratio);
  ctx.archive->ReadInt64(&stamp);
  ctx.archive->ReadPair(&size);
  ctx.archive->ReadShort(&small);
  ctx.archive->ReadByte(&byte);
  ctx.archive->ReadQWord(&qword);
  // The base level has its own header, which ReadLevelVersion consumes before the base reads its
  // fields. The result returned is the base level's.
  return KL_ABObj_Constructor::Read(ctx, ReadLevelVersion(ctx));
}

// Writes the current version, so the paths need no guard here, unlike in Read.
void ProbeObject::WriteLevel(WriteContext& ctx) const {
  WriteLevelHeader(ctx, kTag, kVersion);
  WriteStored(ctx, quad);
  WriteStored(ctx, rect);
  WriteStored(ctx, hsb);
  WriteStored(ctx, sector);
  WriteStored(ctx, sector.spread);
  WriteStored(ctx, color.color);
  WriteStored(ctx, color.transparency);
  WriteStored(ctx, label);
  WriteStored(ctx, target);
  WriteFileLink(ctx, image);
  WriteFileLink(ctx, effect);
  WriteImageLinks(ctx, frames);
  WriteIntParams(ctx, numbers);
  WriteStored(ctx, polyline.smooth);
  WriteSmartPnts(ctx, polyline);
  WriteBSplinePnts(ctx, spline);
  WriteCamPathPnts(ctx, camera);
  WriteFileDataList(ctx, files);
  ctx.archive->WriteBool(enabled);
  ctx.archive->WriteFloat(ratio);
  ctx.archive->WriteInt64(stamp);
  ctx.archive->WritePair(size);
  ctx.archive->WriteShort(small);
  ctx.archive->WriteByte(byte);
  // The 8-byte value has no write operation in the archive; the writer has one.
  ctx.archive->WriteRaw(8, &qword);
  KL_ABObj_Constructor::WriteLevel(ctx);
}

void RegisterTestClasses() {
  RegisterDocumentClasses();
  // Lets ReadTagged turn a stored probe tag into an object. The registry tests call this function
  // before each test, so it can run several times in one process.
  MainClassRegistry().Register(ProbeObject::kTag, StaticReader<IOF_Virtual_ReaderT<ProbeObject>>());
}

// Expects a fresh probe: frames, numbers, points and files are appended, so a second call would
// add to them instead of replacing them.
void FillProbe(ProbeObject* p, int seed) {
  RegisterDocumentClasses();  // the time lines of each kind come from their registry
  const float s = static_cast<float>(seed);
  // The letter repeats after 26 seeds: 0 gives "Probe A" and 27 gives "Probe B".
  p->name = u"Probe " + std::u16string(1, static_cast<char16_t>(u'A' + seed % 26));
  p->depth.Assign(80 + seed);
  p->quad.SetCentered(4 + s, 2, {10, 10, s});
  p->rect.left.Assign(-seed);
  p->rect.right.Assign(100 + seed);
  p->rect.top.Assign(5);
  p->rect.bottom.Assign(50);
  p->rect.extra1.Assign(7);
  p->rect.extra2.Assign(-7);
  p->hsb.SetHSB(static_cast<uint32_t>(30 * seed % 360), 80, 90);
  p->sector.Set(static_cast<uint32_t>(45 + seed));
  p->sector.spread.Set(10);
  p->color.color.Set(0x123456u + static_cast<uint32_t>(seed));
  p->color.transparency.Set(40);
  p->label.Set(u"label \u00e9\u4e2d " + std::u16string(1, static_cast<char16_t>(u'0' + seed % 10)));
  Guid g;
  g.data1 = 0xA1B2C3D4u + static_cast<uint32_t>(seed);
  g.data2 = 0x1234;
  g.data3 = 0xABCD;
  g.data4 = {1, 2, 3, 4, 5, 6, 7, static_cast<uint8_t>(seed)};
  p->target.Set(g);
  // The probe's own GUID equals its target, and the dependent time line below takes the same one
  // as its master.
  p->guid = g;
  p->image.Assign({u"C:\\pictures\\Sky.JPG", 1234567890 + seed});
  p->effect.Assign({u"common_res.dll", 75});
  for (int i = 0; i < 2; ++i) {
    auto link = std::make_unique<KL_ImageFileLink>();
    link->Assign({u"frame" + std::u16string(1, static_cast<char16_t>(u'0' + i)) + u".png", i});
    p->frames.push_back(std::move(link));
  }
  for (int i = 0; i < 3; ++i) p->numbers.push_back(std::make_unique<MediaParamT<int32_t>>(seed * 10 + i));
  p->polyline.smooth.Assign(seed % 2);
  // Seed 1 gives the points (1, 0, 0), (11, 1, 0), (21, 4, 0) and (31, 9, 0).
  for (int i = 0; i < 4; ++i) p->polyline.AddPoint({s + i * 10.0f, static_cast<float>(i * i), 0}, nullptr);
  for (int i = 0; i < 3; ++i) p->spline.AddPoint({i * 50.0f, s, 0}, nullptr);
  for (int i = 0; i < 2; ++i) {
    DX_CamPathPnt* point = p->camera.AddPoint({s, i * 1.0f, 2}, nullptr);
    point->leg_time.Assign(2.5f + i);
    point->zoom.Assign(120 + static_cast<uint32_t>(i));
  }
  p->polyline.Rebuild();
  p->spline.Rebuild();
  FileData f(static_cast<int32_t>(seed), u"common_res.dll");
  // The zero inside the contents shows whether they are kept by length; a reader that stops at a
  // zero would lose the 5.
  const uint8_t bytes[] = {1, 2, 3, 0, 5};
  f.SetBytes(bytes, sizeof bytes);
  f.AssignPath(u"C:\\a\\b.fx");
  p->files.push_back(f);
  p->enabled = seed % 2 == 0;
  p->ratio = 0.5f + s;
  p->stamp = -5 - seed;
  p->size = {640 + seed, -480};
  // Values from -300 down do not fit in one byte, so both stored bytes and the sign matter.
  p->small = static_cast<int16_t>(-300 - seed);
  p->byte = static_cast<uint8_t>(200 + seed);
  // With seed 0 the eight bytes all differ, so a swapped or lost byte shows up.
  p->qword = 0x0102030405060708ull + static_cast<uint64_t>(seed);

  // A time line of each kind in turn.
  switch (seed % 4) {
    case 1: {
      // The kind is set before the time line is fetched, since the static_cast below is unchecked
      // and relies on that choice.
      p->timing.SetKind(kRandom);
      auto* random = static_cast<MRV_RandomTimeLine*>(p->timing.TimeLine());
      random->hidden.min.Assign(200);
      random->hidden.max.Assign(400);
      AssignNotified(random->fade_in, 25);
      break;
    }
    case 2: {
      p->timing.SetKind(kManual);
      auto* manual = static_cast<MRV_ManualTimeLine*>(p->timing.TimeLine());
      manual->intervals.Insert({2, 6, 3, 5});
      manual->intervals.Insert({7, 9, 7.5f, 8.5f});
      break;
    }
    case 3: {
      p->timing.SetKind(kDependent);
      auto* dependent = static_cast<MRV_DependedTimeLine*>(p->timing.TimeLine());
      dependent->master_guid.Assign(g);
      dependent->mode.Assign(1);
      dependent->delay.max.Assign(50);
      break;
    }
    // Seeds 0 to 3 together reach each branch, so a composed document needs at least four probes
    // to cover them; the default of two covers seeds 0 and 1.
    default:
      break;
  }
  p->timing.time_mode.Assign(2);
  p->timing.flags = 0x21;
}

// Appends to the object and playlist vectors, so out should start empty.
uint32_t ReadSampleDocument(const uint8_t* data, size_t size, SampleDocument* out) {
  return ReadDocumentFromMemory(data, size, &out->header, [&](ReadContext& ctx) {
    ReadLevelVersion(ctx);  // root
    ReadList(ctx, kMinLevelBytes, [&] {
      // An unregistered tag yields null and adds nothing, so the list can end up shorter than the
      // stored count.
      if (KL_IOF_Item* object = MainClassRegistry().ReadTagged(ctx)) out->objects.emplace_back(object);
    });
    ReadList(ctx, kMinLevelBytes, [&] {
      ReadLevelVersion(ctx);
      auto item = std::make_unique<KL_AudioFile>();
      item->Read(ctx, KL_AudioFile::kVersion);
      out->playlist.push_back(std::move(item));
    });
    ReadLevelVersion(ctx);  // resource manager
    ReadFileDataList(ctx, &out->files);
  });
}

// Each list is preceded by its count, which has to equal the number of items written after it.
std::vector<uint8_t> ComposeSampleDocument(const SampleOptions& options) {
  DocumentWriter w;
  WriteContext ctx = w.Context();
  w.WriteWString(u"VXT v 4.0.0");
  w.WriteLevel(u"KL_SlideShow_Light", 1);
  w.WriteInt(options.probes);
  for (int i = 0; i < options.probes; ++i) {
    ProbeObject probe;
    FillProbe(&probe, i);
    probe.Write(ctx);
  }
  w.WriteInt(1);
  KL_AudioFile audio;
  audio.name = u"Track 1";
  const uint8_t sound[] = {'R', 'I', 'F', 'F', 0, 0};
  audio.file.SetBytes(sound, sizeof sound);
  audio.file.AssignPath(u"C:\\music\\track1.wav");
  audio.Write(ctx);
  w.WriteLevel(u"KL_DocResManager", 4);
  w.WriteInt(options.files);
  // One buffer serves each file in turn, so the files share a length but not their contents.
  std::vector<uint8_t> bytes(options.file_bytes);
  for (int i = 0; i < options.files; ++i) {
    // The start value shifts with the file: file 1 begins 1, 8, 15, and values wrap at 256.
    for (size_t b = 0; b < bytes.size(); ++b) bytes[b] = static_cast<uint8_t>(b * 7 + static_cast<size_t>(i));
    w.WriteFileRecord(i % 2 ? 0 : 100 + i, i % 2 ? u"" : u"common_res.dll", bytes,
                      u"C:\\images\\img" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) + u".jpg");
  }
  return w.Take();
}

}  // namespace zv::test
