// zv_compose_demo: writes a show document from pictures, for embedding as "KLR"/107.
//
//   zv_compose_demo OUT --picture FILE [--picture FILE ...] [--slides N]
//                   [--fade-in S] [--show S] [--fade-out S] [--camera path|still]
//                   [--regions FILE --generator-effect FILE --star-sprite FILE]
//                   [--regions FILE --waterfall-effect FILE --water-noise FILE --water-mask FILE]
//                   [--wav FILE [--wav-volume V] [--wav-balance B]] [--track FILE ...]
//
// Slide i shows picture i mod (number of pictures). The default is the demo: one slide
// "Slide 0" whose camera travels a path over a 1920 x 1080 picture. With the regions file of
// the picture and the waterfall's compiled effect, noise map and mask, the slides of the first
// picture get flowing water over its "waterfall" rectangle; with the compiled generator
// effect and the star sprite, every slide gets three twinkling-star fields over its "sky".
// With --wav every slide also plays that WAV file, looping, at volume V (0 to 100) and
// balance B. Every picture and sound travels inside the document's resource-manager record.
// Each --track adds a music file to the playlist, embedded, under a path of the author's
// machine that the player will not find.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "document/document_writer.h"
#include "runtime/show_core/doc_res_record.h"
#include "runtime/show_core/document_layout.h"
#include "runtime/show_core/slide_record.h"
#include "sound/core/sound_records.h"
#include "tools/compose/demo_stars.h"
#include "tools/compose/demo_waterfall.h"

namespace {

struct Options {
  std::string out;
  std::vector<std::string> pictures;
  int slides = 1;
  float fadeIn = 1.0f, show = 10.0f, fadeOut = 1.0f;
  bool cameraPath = true;
  std::string regions, generatorEffect, starSprite;
  std::string waterfallEffect, waterNoise, waterMask;
  std::string wav;
  uint32_t wavVolume = 100, wavBalance = 50;
  std::vector<std::string> tracks;
};

[[noreturn]] void Usage(const char* problem) {
  std::fprintf(stderr, "zv_compose_demo: %s\n", problem);
  std::fprintf(stderr,
               "usage: zv_compose_demo OUT --picture FILE [--picture FILE ...] [--slides N] "
               "[--fade-in S] [--show S] [--fade-out S] [--camera path|still] "
               "[--regions FILE --generator-effect FILE --star-sprite FILE] "
               "[--regions FILE --waterfall-effect FILE --water-noise FILE --water-mask FILE] "
               "[--wav FILE [--wav-volume V] [--wav-balance B]] [--track FILE ...]\n");
  std::exit(2);
}

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage(("missing value after " + arg).c_str());
      return argv[++i];
    };
    if (arg == "--picture") o.pictures.push_back(value());
    else if (arg == "--slides") o.slides = std::atoi(value().c_str());
    else if (arg == "--fade-in") o.fadeIn = std::strtof(value().c_str(), nullptr);
    else if (arg == "--show") o.show = std::strtof(value().c_str(), nullptr);
    else if (arg == "--fade-out") o.fadeOut = std::strtof(value().c_str(), nullptr);
    else if (arg == "--camera") o.cameraPath = value() == "path";
    else if (arg == "--regions") o.regions = value();
    else if (arg == "--generator-effect") o.generatorEffect = value();
    else if (arg == "--star-sprite") o.starSprite = value();
    else if (arg == "--wav") o.wav = value();
    else if (arg == "--wav-volume") o.wavVolume = static_cast<uint32_t>(std::strtoul(value().c_str(), nullptr, 10));
    else if (arg == "--wav-balance") o.wavBalance = static_cast<uint32_t>(std::strtoul(value().c_str(), nullptr, 10));
    else if (arg == "--track") o.tracks.push_back(value());
    else if (arg == "--waterfall-effect") o.waterfallEffect = value();
    else if (arg == "--water-noise") o.waterNoise = value();
    else if (arg == "--water-mask") o.waterMask = value();
    else if (!arg.empty() && arg[0] == '-') Usage(("unknown option " + arg).c_str());
    else if (o.out.empty()) o.out = arg;
    else Usage("more than one output");
  }
  if (o.out.empty()) Usage("no output");
  if (o.pictures.empty()) Usage("no picture");
  if (o.slides < 1) Usage("at least one slide");
  const bool anyStars = !o.generatorEffect.empty() || !o.starSprite.empty();
  if (anyStars && (o.regions.empty() || o.generatorEffect.empty() || o.starSprite.empty()))
    Usage("stars need --regions, --generator-effect and --star-sprite");
  const bool anyWater = !o.waterfallEffect.empty() || !o.waterNoise.empty() || !o.waterMask.empty();
  if (anyWater && (o.regions.empty() || o.waterfallEffect.empty() || o.waterNoise.empty() || o.waterMask.empty()))
    Usage("the water needs --regions, --waterfall-effect, --water-noise and --water-mask");
  if (!o.regions.empty() && !anyStars && !anyWater) Usage("--regions without stars or water");
  return o;
}

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Usage(("cannot read " + path).c_str());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::u16string Widen(const std::string& ascii) { return {ascii.begin(), ascii.end()}; }

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Fixed stamps keep the document byte-for-byte reproducible (a file stamp is otherwise its
// modification time).
constexpr int64_t kFirstStamp = 133500000000000000;
// A fixed key for the water's mask, for the same reason.
constexpr zv::Guid kStreamMaskGuid{0x5EA11F0Du, 0x7A11, 0x4C3E, {0x9B, 0x21, 0x57, 0x3E, 0xA4, 0x0C, 0x61, 0xD8}};

// The demo's path: a 1280 x 720 window over the 1920 x 1080 picture that pans from the
// upper left over the waterfall to the lake, closing in a little on the way.
void AddDemoPath(zv::KLV_Camera& camera) {
  camera.mode.Assign(zv::kCameraPath);
  camera.target_width.Assign(1280);
  camera.target_height.Assign(720);
  struct Point { float x, y, seconds; uint32_t zoom; };
  constexpr Point kPoints[] = {{660, 380, 6.0f, 100}, {1260, 520, 6.0f, 115}, {960, 700, 6.0f, 105}};
  for (const Point& p : kPoints) {
    zv::DX_CamPathPnt* point = camera.path.AddPoint({p.x, p.y, 0}, nullptr);
    point->leg_time.Assign(p.seconds);
    point->zoom.Assign(p.zoom);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = Parse(argc, argv);

  zv::DocResRecord resources;
  std::vector<zv::FileLinkData> links;
  for (size_t i = 0; i < o.pictures.size(); ++i) {
    const std::vector<uint8_t> bytes = ReadFile(o.pictures[i]);
    const std::u16string name = Widen(BaseName(o.pictures[i]));
    const int64_t stamp = kFirstStamp + static_cast<int64_t>(i);
    zv::FileData record(name);
    record.SetBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    zv::DocResRecord::Files entry{name, stamp, {}};
    entry.records.push_back(std::move(record));
    resources.images.push_back(std::move(entry));
    links.push_back({name, stamp});
  }

  const std::vector<zv::PictureRegion> regions = o.regions.empty() ? std::vector<zv::PictureRegion>{}
                                                                    : zv::ReadRegionsFile(o.regions);
  const zv::PictureRegion* sky = nullptr;
  zv::compose::StarContent stars;
  if (!o.generatorEffect.empty()) {
    sky = zv::FindRegion(regions, "sky");
    if (!sky) Usage(("no sky region in " + o.regions).c_str());
    stars.effect = ReadFile(o.generatorEffect);
    stars.sprite = ReadFile(o.starSprite);
    stars.firstStamp = kFirstStamp + 1000;
  }
  zv::FileLinkData sound;
  if (!o.wav.empty()) {
    const std::vector<uint8_t> bytes = ReadFile(o.wav);
    sound = {Widen(BaseName(o.wav)), kFirstStamp + static_cast<int64_t>(o.pictures.size())};
    zv::FileData record(sound.path);
    record.SetBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    zv::DocResRecord::Files entry{sound.path, sound.stamp, {}};
    entry.records.push_back(std::move(record));
    resources.storedFiles.push_back(std::move(entry));
  }
  const zv::PictureRegion* water = nullptr;
  zv::StreamFiles stream;
  if (!o.waterfallEffect.empty()) {
    water = zv::FindRegion(regions, "waterfall");
    if (!water) Usage("no waterfall rectangle in the regions file");
    stream.effect = ReadFile(o.waterfallEffect);
    stream.noiseMap = ReadFile(o.waterNoise);
    stream.mask = ReadFile(o.waterMask);
    // The water's files have stamps of their own, clear of the pictures' and the sounds'.
    stream.effectStamp = kFirstStamp + 2000;
    stream.noiseStamp = stream.effectStamp + 1;
    stream.maskGuid = kStreamMaskGuid;
  }

  std::vector<std::unique_ptr<zv::StoredSlide>> slides;
  for (int i = 0; i < o.slides; ++i) {
    auto slide = std::make_unique<zv::StoredSlide>();
    slide->name.Assign(u"Slide " + Widen(std::to_string(i)));
    slide->fadeIn.Assign(o.fadeIn);
    slide->showTime.Assign(o.show);
    slide->fadeOut.Assign(o.fadeOut);
    slide->renderer.picture.Assign(links[static_cast<size_t>(i) % links.size()]);
    if (o.cameraPath) AddDemoPath(slide->renderer.camera);
    if (water && static_cast<size_t>(i) % links.size() == 0) {
      auto brush = zv::MakeStreamBrush(*water, stream, i == 0 ? &resources : nullptr);
      slide->objectDescriptions.push_back(std::move(brush));
    }
    if (sky) {
      // The effect and the sprite are embedded once; each slide has its own fields.
      zv::DocResRecord scratch;
      auto fields = zv::compose::MakeStarFields(*sky, stars, i == 0 ? &resources : &scratch);
      for (auto& field : fields) slide->objectDescriptions.push_back(std::move(field));
    }
    if (!o.wav.empty()) {
      auto item = std::make_unique<zv::WavItemRecord>();
      item->file.Assign(sound);
      item->volume.Assign(o.wavVolume);
      item->balance.Assign(o.wavBalance);
      item->name = u"Sound";
      item->timing.SetKind(zv::kContinuous);
      slide->soundDescriptions.push_back(std::move(item));
    }
    slides.push_back(std::move(slide));
  }
  std::vector<const zv::SlideRecord*> slideList;
  for (const auto& s : slides) slideList.push_back(s.get());

  zv::DocumentWriter writer;
  zv::WriteContext ctx = writer.Context();
  zv::WriteDocumentHeader(ctx);
  zv::Playlist playlist;
  for (const std::string& track : o.tracks) {
    const std::vector<uint8_t> bytes = ReadFile(track);
    zv::KL_SafePtr<zv::KL_AudioFile> item(new zv::KL_AudioFile());
    item->name = Widen(BaseName(track));
    item->file.AssignPath(u"C:\\Users\\author\\Music\\" + item->name);
    item->file.SetBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    playlist.push_back(item);
  }
  zv::WriteSlideShowRoot(ctx, slideList, playlist);
  resources.Write(ctx);

  std::ofstream out(o.out, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(writer.Bytes().data()), static_cast<std::streamsize>(writer.Size()));
  if (!out) Usage(("cannot write " + o.out).c_str());
  return 0;
}
