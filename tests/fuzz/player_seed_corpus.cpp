// Writes the seeds of the player's document fuzzer that the composer does not make: every
// class the portable libraries register, each kind of time line (a dependent one following
// another object), an MP3 item and a sound item of the older form with its play rule, a
// camera that wanders, a multi-frame image, a GUID file and engine-side frames.
//   player_seed_corpus OUT-DIR
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "document/class_table.h"
#include "document/document_writer.h"
#include "document/timeline.h"
#include "effects/core/fx_registration.h"
#include "effects/core/move_waterfall.h"
#include "objects/sprites/core/discharge_fx.h"
#include "objects/sprites/core/drifting_sprites.h"
#include "objects/sprites/core/explosion.h"
#include "objects/sprites/core/flow_sprites.h"
#include "objects/sprites/core/placed_sprites.h"
#include "particles/core/air_brush.h"
#include "particles/core/particles_registration.h"
#include "runtime/show_core/stored_document.h"
#include "sound/core/sound_records.h"
#include "runtime/show_core/scene_classes.h"

namespace {

bool Save(const std::string& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

zv::FileData Embedded(const std::u16string& name, const std::string& bytes) {
  zv::FileData record(name);
  record.SetBytes(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()));
  return record;
}

// Gives the description a GUID of its own and a time line of `kind`.
void Place(zv::KL_ABObj_Constructor& d, uint32_t n, int32_t kind) {
  d.guid = zv::Guid{0x5EED0000u + n, 1, 2, {3, 4, 5, 6, 7, 8, 9, static_cast<uint8_t>(n)}};
  d.timing.SetKind(kind);
}

std::vector<uint8_t> EveryClassDocument() {
  zv::StoredDocument doc;
  auto slide = std::make_unique<zv::StoredSlide>();
  slide->name.Assign(u"Every class");
  slide->renderer->camera.mode.Assign(zv::kCameraRandom);
  slide->renderer->camera.zoom.Set(150);

  auto move = std::make_unique<zv::KL_MoveFX>();
  Place(*move, 1, zv::kRandom);
  auto water = std::make_unique<zv::KL_WaterfallFX>();
  Place(*water, 2, zv::kManual);
  auto* manual = static_cast<zv::MRV_ManualTimeLine*>(water->timing.TimeLine());
  manual->intervals.Insert({1, 4, 2, 3});
  manual->intervals.Insert({5, 9, 5.5f, 9});
  auto bling = std::make_unique<zv::KL_Bling>();
  Place(*bling, 3, zv::kDependent);
  auto* follower = static_cast<zv::MRV_DependedTimeLine*>(bling->timing.TimeLine());
  follower->master_guid.Assign(move->guid);
  follower->mode.Assign(1);
  auto brush = std::make_unique<zv::KL_CustomAirBrush>();
  Place(*brush, 4, zv::kDependent);
  static_cast<zv::MRV_DependedTimeLine*>(brush->timing.TimeLine())->master_guid.Assign(water->guid);
  auto stars = std::make_unique<zv::KL_TwinklingStars>();
  Place(*stars, 5, zv::kContinuous);
  stars->AddPoint({10, 20, 0});
  stars->AddPoint({30, 40, 0});
  slide->objectDescriptions.push_back(std::move(move));
  slide->objectDescriptions.push_back(std::move(water));
  slide->objectDescriptions.push_back(std::move(bling));
  slide->objectDescriptions.push_back(std::move(brush));
  slide->objectDescriptions.push_back(std::move(stars));
  // One of each sprite class, a few sprites each.
  auto sprite = [&](auto object, uint32_t n) {
    object->count.Set(3);
    object->size.Set(40);
    Place(*object, n, n % 2 ? zv::kRandom : zv::kContinuous);
    slide->objectDescriptions.push_back(std::move(object));
  };
  auto flow = std::make_unique<zv::KL_FlowConstructor>();
  flow->flow_speed = 80;
  flow->right_edge.mode.Set(2);
  flow->top_edge.mode.Set(1);
  auto discharge = std::make_unique<zv::KL_DischargeFXConstructor>();
  discharge->end_point.Set({300, 200, 0});
  auto explosion = std::make_unique<zv::KL_ExplosionConstructor>();
  explosion->seed.Set(42);
  sprite(std::make_unique<zv::KL_GodRayConstructor>(), 20);
  sprite(std::make_unique<zv::KL_SparkleConstructor>(), 21);
  sprite(std::make_unique<zv::KL_FishConstructor>(), 22);
  sprite(std::make_unique<zv::KL_BirdConstructor>(), 23);
  sprite(std::make_unique<zv::KL_GhostConstructor>(), 24);
  sprite(std::make_unique<zv::KL_FogConstructor>(), 25);
  sprite(std::make_unique<zv::KL_LightingConstructor>(), 26);
  sprite(std::make_unique<zv::KL_GrassConstructor>(), 27);
  sprite(std::move(flow), 28);
  sprite(std::make_unique<zv::KL_RainConstructor>(), 29);
  sprite(std::make_unique<zv::KL_StatObjConstructor>(), 30);
  sprite(std::make_unique<zv::KL_FlowerConstructor>(), 31);
  sprite(std::make_unique<zv::KL_DischargeConstructor>(), 32);
  sprite(std::move(discharge), 33);
  sprite(std::move(explosion), 34);

  auto wav = std::make_unique<zv::WavItemRecord>();
  wav->file.Assign({u"tone.wav", 77});
  Place(*wav, 6, zv::kRandom);
  auto mp3 = std::make_unique<zv::Mp3ItemRecord>();
  mp3->file.SetPath(u"C:\\Music\\tune.mp3");
  const std::string tune = "ID3 stand-in";
  mp3->file.SetBytes(reinterpret_cast<const uint8_t*>(tune.data()), static_cast<int32_t>(tune.size()));
  Place(*mp3, 7, zv::kContinuous);
  slide->soundDescriptions.push_back(std::move(wav));
  slide->soundDescriptions.push_back(std::move(mp3));
  doc.slides.push_back(std::move(slide));

  zv::KL_SafePtr<zv::KL_AudioFile> track(new zv::KL_AudioFile());
  track->name = u"tune";
  track->file.AssignPath(u"C:\\Music\\tune.mp3");
  doc.playlist.push_back(track);

  zv::DocResRecord& r = doc.resources;
  r.images.push_back({u"frames.gif", 11, {}});
  r.images.back().records.push_back(Embedded(u"frames.gif", "GIF89a one"));
  r.images.back().records.push_back(Embedded(u"frames.gif", "GIF89a two"));
  r.delays.push_back({u"frames.gif", 11, {0.1f, 0.25f}});
  r.storedFiles.push_back({u"tone.wav", 77, {}});
  r.storedFiles.back().records.push_back(Embedded(u"tone.wav", "RIFF stand-in"));
  r.guidFiles.push_back({zv::Guid{9, 8, 7, {6}}, u"mask", true, {}});
  r.guidFiles.back().file.SetPath(u"mask.png");
  r.engineFrames.push_back({u"spark.png", 12, {{{1, 2, 3}, 0.5f}, {{4, 5}, 0.0f}}});

  zv::DocumentWriter writer;
  zv::WriteContext ctx = writer.Context();
  zv::WriteStoredDocument(ctx, doc);
  return writer.Take();
}

// A slide of an older form (version 2: whole seconds, no loop length) whose camera record
// is version 1 and whose sound item is of the form with a play rule (KL_Sound_Ctrl 2).
std::vector<uint8_t> OlderFormsDocument() {
  zv::DocumentWriter w;
  zv::WriteContext ctx = w.Context();
  zv::WriteDocumentHeader(ctx);
  zv::WriteLevelHeader(ctx, zv::kSlideShowTag, zv::kSlideShowVersion);
  w.WriteInt(1);
  zv::WriteLevelHeader(ctx, zv::SlideRecord::kTag, 2);
  w.WriteUInt(1);  // fade-in, fade-out, show: whole seconds
  w.WriteUInt(1);
  w.WriteUInt(5);
  w.WriteParamValue(0);
  w.WriteWString(u"Older slide");
  zv::WriteLevelHeader(ctx, zv::PictureLightRecord::kTag, 3);
  zv::WriteFileLink(ctx, zv::KL_FileLink3(5, u"common_res.dll"));
  zv::WriteLevelHeader(ctx, zv::KLV_Camera::kTag, 1);
  w.WriteInt(1);    // moving
  w.WriteUInt(130);  // zoom
  w.WriteUInt(60);   // speed
  w.WriteInt(0);     // no scene objects
  w.WriteInt(1);     // one sound item
  zv::WriteLevelHeader(ctx, zv::WavItemLevel::kTag, zv::WavItemLevel::kVersion);
  zv::WriteFileLink(ctx, zv::KL_FileLink3(zv::FileLinkData{u"tone.wav", 77}));
  zv::WriteLevelHeader(ctx, zv::SoundItemRecord::kTag, 2);
  w.WriteUInt(80);
  w.WriteUInt(40);
  w.WriteInt(zv::kRandom);  // play rule: random, pauses of 2 to 5 seconds
  w.WriteUInt(2);
  w.WriteUInt(5);
  zv::WavItemRecord().KL_ABObj_Constructor::WriteLevel(ctx);
  w.WriteInt(0);  // no playlist
  zv::DocResRecord().Write(ctx);
  return w.Take();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s corpus-dir\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  zv::RegisterSceneClasses();  // the time lines of each kind come from their registry
  static constexpr zv::AreaRegistrar kAreas[] = {zv::RegisterSoundRecordClasses};
  zv::RegisterDocumentClasses(kAreas);
  bool ok = Save(dir, "every-class", EveryClassDocument());
  ok &= Save(dir, "older-forms", OlderFormsDocument());
  return ok ? 0 : 1;
}
