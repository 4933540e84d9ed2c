/*
 * Reads line-based scene descriptions and builds a slide-show document from them in memory. Run
 * turns each line into a Statement, and Execute either sets a field of the open object or hands
 * the line to the method for its first word. Those methods share the open slide (the last of
 * slides_, with its twin in summaries_), the open object (object_) and the declared files, so a
 * name must be declared before it is used and a slide must come before its contents. A mistake
 * throws a Fault, which AddText keeps in error_, and after that no more text is accepted. Callers
 * add descriptions, call Finish, then take DocumentBytes.
 */
#include "tools/compose/scene_composer.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "document/class_registry.h"
#include "document/class_table.h"
#include "document/document_writer.h"
#include "document/stored_fields.h"
#include "document/timeline.h"
#include "effects/core/fx_registration.h"
#include "particles/core/particles_registration.h"
#include "render/core/camera.h"
#include "sound/core/sound_records.h"
#include "tools/compose/image_size.h"
#include "tools/compose/mask_painter.h"
#include "tools/compose/picture_regions.h"
#include "tools/compose/point_scatter.h"
#include "runtime/show_core/scene_classes.h"

namespace zv::compose {

// Gives nullopt when the file cannot be opened; an empty file gives an empty vector, so the two
// cases stay apart. Binary mode keeps the bytes unchanged, since images and sounds come this way
// as well as text.
std::optional<std::vector<uint8_t>> ReadDiskFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {

// The stamp every declared file's offset counts from: a fixed stamp keeps the document
// the same byte for byte (a file's stamp is otherwise its modification time).
constexpr int64_t kFirstStamp = 133500000000000000;
// No description sprays more points than this (a typing slip must not fill the disk).
constexpr int kMostScatteredPoints = 100000;

// Carries a message out of nested statements and includes. Statement::Fail throws it, and AddText
// is the one place that catches it and turns it into error_.
struct Fault {
  std::string message;
};

void RegisterComposedClasses() {
  // Every family's portable classes (runtime/show_core/scene_classes.h), and the sound records.
  RegisterSceneClasses();
  // The sound items' stored records (the player's sound items are device-side).
  static constexpr AreaRegistrar kAreas[] = {RegisterSoundRecordClasses};
  RegisterDocumentClasses(kAreas);
}

// Text that FromUtf8 refuses is widened char by char instead of stopping the composition.
std::u16string Widen(const std::string& text) {
  if (auto wide = stored_text::FromUtf8(text)) return *wide;
  return {text.begin(), text.end()};
}

// Strips '\r' as well, because descriptions are read in binary and lines ending in CRLF would
// otherwise keep it in their last word.
std::string Trim(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const size_t last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Stops at the end of the words even when count reaches past them, so error messages can quote a
// statement that is too short.
std::string Join(const std::vector<std::string>& words, size_t first, size_t count) {
  std::string text;
  for (size_t i = first; i < first + count && i < words.size(); ++i) text += (text.empty() ? "" : " ") + words[i];
  return text;
}

// Spaces, dots and capitals are refused, and this is how Execute tells an assignment from a
// statement with '=' in an argument. For "image sky a=b.png" the text before '=' is "image sky a",
// whose spaces make it no field name.
bool IsFieldName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

// Keeps the slash, so that a relative path can simply be appended: "a/b/c.txt" gives "a/b/", and
// "c.txt" gives an empty string.
std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

// One statement: where it is, its text after ${...} and comments, and its words.
struct SceneComposer::Statement {
  std::string where;  // "file:line"
  std::string directory;  // of the description, for relative paths
  // The whole line, trimmed. Slide names, field values and the identity of painted masks come from
  // here, because splitting into words would lose the spacing.
  std::string text;
  std::vector<std::string> words;

  // Being noreturn, it lets callers test a pointer or an optional, call Fail, and use the value on
  // the next line without an else.
  [[noreturn]] void Fail(const std::string& what) const { throw Fault{where + ": " + what}; }

  // A missing word and a malformed one get different messages, with `what` naming the argument.
  // Infinities and NaN are refused here because later range checks such as `seconds < 0` are false
  // for NaN and would let it through.
  float Number(size_t i, const char* what) const {
    float v = 0;
    if (i >= words.size()) Fail(std::string("missing ") + what);
    if (!stored_text::ParseFloat(words[i], &v) || !std::isfinite(v)) Fail("'" + words[i] + "' is no number (" + what + ")");
    return v;
  }
  int64_t Whole(size_t i, const char* what) const {
    int64_t v = 0;
    if (i >= words.size()) Fail(std::string("missing ") + what);
    if (!stored_text::ParseInt64(words[i], &v)) Fail("'" + words[i] + "' is no whole number (" + what + ")");
    return v;
  }
  // Relative paths count from the description that names them, not from the working directory.
  // Normalising gives one spelling per path, on which the include check and the comparison of
  // repeated declarations rely: "main.txt" in "scenes/" including "../scenes/main.txt" yields
  // "scenes/main.txt".
  std::string Path(size_t i, const char* what) const {
    if (i >= words.size()) Fail(std::string("missing ") + what);
    const std::string& p = words[i];
    return std::filesystem::path(p.empty() || p[0] == '/' ? p : directory + p).lexically_normal().string();
  }
};

// A declared file: an image record, a stored file or a GUID-keyed file.
struct SceneComposer::Declared {
  enum Kind { kImage, kStored, kMask } kind = kImage;
  std::string where;
  // Serves as the identity when a name is declared again. For frames it is the list of paths, each
  // followed by a newline; for a painted mask it is the statement's text.
  std::string path;
  // Goes into both the resource entry and the links to it, so the two must stay equal. Masks are
  // named by their GUID and leave it 0.
  int64_t stamp = 0;
  Guid guid;
  std::vector<PictureRegion> regions;
  // Empty when the size could not be read from the image. Such an image can still be shown, but
  // coordinates in % and painted masks need a known size.
  std::optional<PixelSize> size;
};

SceneComposer::SceneComposer(std::map<std::string, std::string> variables, FileReader reader)
    : variables_(std::move(variables)), reader_(std::move(reader)) {
  // Must come before any text is run: objects, lights and time lines are created by tag from the
  // registries this fills.
  RegisterComposedClasses();
}

// Defined here, where Declared is a complete type, because destroying the unique_ptrs in declared_
// needs its full definition.
SceneComposer::~SceneComposer() = default;

// Once an error is set nothing more is read, so the first fault is the one reported. A path enters
// filesRead_ after its read succeeds.
bool SceneComposer::Add(const std::string& path) {
  if (!error_.empty()) return false;
  const std::optional<std::vector<uint8_t>> bytes = reader_(path);
  if (!bytes) {
    error_ = path + ": cannot read the description";
    return false;
  }
  filesRead_.push_back(path);
  return AddText(path, std::string(bytes->begin(), bytes->end()));
}

// A fault undoes nothing: slides and files from the statements before it stay in the composer. The
// check of error_ at the start keeps later text from building on that half-finished state.
bool SceneComposer::AddText(const std::string& path, const std::string& text) {
  if (!error_.empty()) return false;
  try {
    Run(path, text);
  } catch (const Fault& fault) {
    error_ = fault.message;
    return false;
  }
  return true;
}

// Checks what can be judged only after the last statement, since a slide's picture may come
// anywhere in its block. slides_ and summaries_ grow together in StartSlide, so one index serves
// both.
bool SceneComposer::Finish() {
  if (!error_.empty()) return false;
  if (slides_.empty()) {
    error_ = "the descriptions hold no slide";
    return false;
  }
  for (size_t i = 0; i < slides_.size(); ++i) {
    if (summaries_[i].picture.empty()) {
      error_ = "slide " + std::to_string(i) + " (\"" + summaries_[i].name + "\") has no picture";
      return false;
    }
  }
  return true;
}

// Include calls this recursively, and the stack holds the files now open, outermost first. Line
// numbers start at 1 in each file, so messages point into the included file itself.
void SceneComposer::Run(const std::string& path, const std::string& text) {
  includeStack_.push_back(path);
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    Statement s;
    s.where = path + ":" + std::to_string(number);
    s.directory = DirectoryOf(path);
    // A comment: a line starting with '#', or " #" to the end of the line.
    if (const size_t hash = line.find(" #"); hash != std::string::npos) line.resize(hash);
    // Comments are dropped before variables are expanded. A ${NAME} inside a comment therefore
    // needs no value, and a value that contains " #" is not cut short.
    if (const std::string t = Trim(line); t.empty() || t[0] == '#') continue;
    // ${NAME}: the composer's variables.
    for (size_t at = line.find("${"); at != std::string::npos; at = line.find("${", at)) {
      const size_t end = line.find('}', at);
      if (end == std::string::npos) s.Fail("'${' without '}'");
      const std::string name = line.substr(at + 2, end - at - 2);
      const auto found = variables_.find(name);
      if (found == variables_.end()) s.Fail("no value given for ${" + name + "}");
      line.replace(at, end - at + 1, found->second);
      // Skips past the inserted text, so a "${" inside a variable's value is not expanded again
      // and a value naming itself cannot loop for ever.
      at += found->second.size();
    }
    s.text = Trim(line);
    s.words = Words(s.text);
    Execute(s);
  }
  // A Fault skips this pop, which does no harm: error_ is then set and Run is not entered again.
  includeStack_.pop_back();
}

void SceneComposer::Execute(const Statement& s) {
  // FIELD = VALUE
  if (const size_t eq = s.text.find('='); eq != std::string::npos) {
    const std::string field = Trim(s.text.substr(0, eq));
    // Assignments are tried before the statement words, so "light = 3" sets the field light of the
    // open object and does not start a light. Only the first '=' splits the line; later ones
    // belong to the value.
    if (IsFieldName(field)) return SetObjectField(s, field, Trim(s.text.substr(eq + 1)));
  }
  const std::string& word = s.words[0];
  if (word == "include") return Include(s);
  if (word == "image" || word == "file") return Declare(s);
  if (word == "mask") return DeclareMask(s);
  if (word == "frames") return DeclareFrames(s);
  if (word == "track") return DeclareTrack(s);
  if (word == "slide") return StartSlide(s);
  if (word == "picture") return SetPicture(s);
  if (word == "timing") return SetTiming(s);
  if (word == "camera") return SetCamera(s);
  if (word == "leg") return AddLeg(s);
  if (word == "light") return SetLight(s);
  if (word == "object") return StartObject(s, false);
  if (word == "sound") return StartObject(s, true);
  if (word == "area") return SetArea(s);
  if (word == "timeline") return SetTimeLine(s);
  if (word == "scatter") return Scatter(s);
  s.Fail("unknown statement '" + word + "'");
}

// The included text runs in place and shares all state, so it can declare files for the includer
// or add to its open slide. Just the files still open are refused: two descriptions may both
// include a third, and its repeated declarations are accepted as the same files.
void SceneComposer::Include(const Statement& s) {
  if (s.words.size() != 2) s.Fail("include takes one path");
  const std::string path = s.Path(1, "path");
  for (const std::string& open : includeStack_)
    if (open == path) s.Fail(path + " is being read already: descriptions include each other");
  const std::optional<std::vector<uint8_t>> bytes = reader_(path);
  if (!bytes) s.Fail("cannot read " + path);
  filesRead_.push_back(path);
  Run(path, std::string(bytes->begin(), bytes->end()));
}

std::vector<uint8_t> SceneComposer::ReadBytes(const Statement& s, const std::string& path) {
  std::optional<std::vector<uint8_t>> bytes = reader_(path);
  if (!bytes) s.Fail("cannot read " + path);
  // SetBytes takes the size as int32_t, so 0x7FFFFFFF bytes is the most that converts without
  // overflow.
  if (bytes->size() > 0x7FFFFFFF) s.Fail(path + " is too large to embed");
  filesRead_.push_back(path);
  return std::move(*bytes);
}

// Embeds the file's bytes in the document's resources and remembers name, stamp and size for later
// links. Options come in pairs from word 3 on; a missing value is reported by Whole or Path.
void SceneComposer::Declare(const Statement& s) {
  if (s.words.size() < 3) s.Fail(s.words[0] + " takes a name and a path");
  const bool image = s.words[0] == "image";
  const std::string& name = s.words[1];
  auto d = std::make_unique<Declared>();
  d->kind = image ? Declared::kImage : Declared::kStored;
  d->where = s.where;
  d->path = s.Path(2, "path");
  std::string regions;
  std::optional<int64_t> stamp;
  for (size_t i = 3; i < s.words.size(); i += 2) {
    if (s.words[i] == "stamp") {
      stamp = s.Whole(i + 1, "stamp");
    } else if (image && s.words[i] == "regions") {
      regions = s.Path(i + 1, "regions file");
    } else {
      s.Fail("unknown option '" + s.words[i] + "' of " + s.words[0]);
    }
  }
  // Declaring a name again with the same kind and path is accepted and embeds nothing twice. A
  // stamp is compared only if this statement gives one, because an automatic stamp would differ
  // each time.
  if (const auto before = declared_.find(name); before != declared_.end()) {
    const Declared& b = *before->second;
    if (b.kind != d->kind || b.path != d->path || (stamp && kFirstStamp + *stamp != b.stamp))
      s.Fail("'" + name + "' is declared otherwise at " + b.where);
    return;  // the same file again
  }
  // Without a stamp option the running count is used: with declarations_ at 2 the file gets
  // kFirstStamp + 2, while "stamp 7" gives kFirstStamp + 7. The count advances in both cases, so
  // an explicit stamp does not shift the ones after it.
  d->stamp = kFirstStamp + (stamp ? *stamp : declarations_);
  ++declarations_;
  const std::vector<uint8_t> bytes = ReadBytes(s, d->path);
  if (image) d->size = ImagePixelSize(bytes);
  if (!regions.empty()) {
    const std::optional<std::vector<uint8_t>> text = reader_(regions);
    if (!text) s.Fail("cannot read " + regions);
    filesRead_.push_back(regions);
    // Regions stay in the composer for ParseRect to look up; they are not written to the document.
    d->regions = ParseRegions(std::string(text->begin(), text->end()));
  }
  const std::u16string wide = Widen(name);
  FileData record(wide);
  record.SetBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
  DocResRecord::Files entry{wide, d->stamp, {}};
  entry.records.push_back(std::move(record));
  (image ? resources_.images : resources_.storedFiles).push_back(std::move(entry));
  declared_[name] = std::move(d);
}

void SceneComposer::DeclareMask(const Statement& s) {
  if (s.words.size() < 4) s.Fail("mask takes a GUID, a name and a path, or 'over RECT [feather PX]'");
  const std::optional<Guid> guid = ParseBracedGuid(Widen(s.words[1]));
  if (!guid) s.Fail("'" + s.words[1] + "' is no braced GUID");
  const std::string& name = s.words[2];
  auto d = std::make_unique<Declared>();
  d->kind = Declared::kMask;
  d->where = s.where;
  d->guid = *guid;
  std::vector<uint8_t> bytes;
  if (s.words[3] == "over") {
    // Painted here from a rectangle of the slide's picture.
    size_t end = s.words.size();
    float feather = 16;
    // The optional tail is taken off first, so what is left between "over" and `end` is the
    // rectangle. In "mask {G} m over 10 20 300 200 feather 8" there are 10 words; end becomes 8
    // and ParseRect gets 4 words from index 4.
    if (end >= 6 && s.words[end - 2] == "feather") {
      feather = s.Number(end - 1, "feather");
      if (feather < 0) s.Fail("feather cannot be negative");
      end -= 2;
    }
    const Area a = ParseRect(s, s.words, 4, end - 4);
    const SlideSummary& slide = summaries_.back();
    if (slide.pictureWidth <= 0) s.Fail("a painted mask needs a slide picture of known size");
    d->path = s.text;  // what it was painted from, to tell a second declaration apart
    bytes = RectangleMaskDds(static_cast<float>(slide.pictureWidth), static_cast<float>(slide.pictureHeight), a.left,
                             a.top, a.right, a.bottom, feather);
  } else {
    if (s.words.size() != 4) s.Fail("mask takes a GUID, a name and a path");
    d->path = s.Path(3, "path");
  }
  if (const auto before = declared_.find(name); before != declared_.end()) {
    const Declared& b = *before->second;
    if (b.kind != d->kind || b.path != d->path || !(b.guid == d->guid))
      s.Fail("'" + name + "' is declared otherwise at " + b.where);
    return;
  }
  // The player finds a mask by its GUID alone: a second mask under the same GUID would be
  // drawn wherever either is named.
  for (const auto& [other, declared] : declared_)
    if (declared->kind == Declared::kMask && declared->guid == d->guid)
      s.Fail("the GUID " + s.words[1] + " is already the mask '" + other + "' at " + declared->where);
  // A mask from a file is read only now, after the checks, so a repeated or refused declaration
  // costs no read. Painted masks already have their bytes.
  if (bytes.empty()) bytes = ReadBytes(s, d->path);
  DocResRecord::GuidFile file{d->guid, u"", true, FileBytes(Widen(name))};
  file.file.SetBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
  resources_.guidFiles.push_back(std::move(file));
  declared_[name] = std::move(d);
}

// Builds one image entry with a record per frame. The result is an image like any other, so
// picture and @NAME accept it too.
void SceneComposer::DeclareFrames(const Statement& s) {
  if (s.words.size() < 4) s.Fail("frames takes a name, the seconds each frame shows and the frames' paths");
  const std::string& name = s.words[1];
  const float seconds = s.Number(2, "seconds");
  if (seconds <= 0) s.Fail("a frame shows for more than 0 seconds");
  auto d = std::make_unique<Declared>();
  d->kind = Declared::kImage;
  d->where = s.where;
  std::vector<std::string> paths;
  for (size_t i = 3; i < s.words.size(); ++i) paths.push_back(s.Path(i, "frame"));
  for (const std::string& p : paths) d->path += p + "\n";
  if (const auto before = declared_.find(name); before != declared_.end()) {
    const Declared& b = *before->second;
    if (b.kind != d->kind || b.path != d->path) s.Fail("'" + name + "' is declared otherwise at " + b.where);
    return;
  }
  d->stamp = kFirstStamp + declarations_++;
  const std::u16string wide = Widen(name);
  DocResRecord::Files entry{wide, d->stamp, {}};
  // The delays carry the same name and stamp as the image entry and hold one number per record in
  // the same order; both lists are filled in one loop to keep them matched.
  DocResRecord::Delays delays{wide, d->stamp, {}};
  for (const std::string& p : paths) {
    const std::vector<uint8_t> bytes = ReadBytes(s, p);
    // The first frame whose size can be read sets the size for the whole sequence.
    if (!d->size) d->size = ImagePixelSize(bytes);
    FileData record(Widen(std::filesystem::path(p).filename().string()));
    record.SetBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    entry.records.push_back(std::move(record));
    delays.seconds.push_back(seconds);
  }
  resources_.images.push_back(std::move(entry));
  resources_.delays.push_back(std::move(delays));
  declared_[name] = std::move(d);
}

// The optional fourth word is the path stored in the record; without it the track's name is
// stored. The bytes come from the third word in either case.
void SceneComposer::DeclareTrack(const Statement& s) {
  if (s.words.size() != 3 && s.words.size() != 4) s.Fail("track takes a name, a path and the path it names");
  const std::vector<uint8_t> bytes = ReadBytes(s, s.Path(2, "path"));
  KL_SafePtr<KL_AudioFile> item(new KL_AudioFile());
  item->name = Widen(s.words[1]);
  item->file.AssignPath(Widen(s.words.size() == 4 ? s.words[3] : s.words[1]));
  item->file.SetBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
  playlist_.push_back(item);
}

void SceneComposer::StartSlide(const Statement& s) {
  auto slide = std::make_unique<StoredSlide>();
  SlideSummary summary;
  // The name is the rest of the line, so it may hold spaces: "slide Last Day" gives "Last Day". An
  // unnamed first slide becomes "Slide 0".
  summary.name = s.words.size() > 1 ? Trim(s.text.substr(s.words[0].size())) : "Slide " + std::to_string(slides_.size());
  slide->name.Assign(Widen(summary.name));
  // The record's own defaults are the format's: fade-in 1, show 10, fade-out 1, mode 0.
  summary.timing = slide->Timing();
  slides_.push_back(std::move(slide));
  summaries_.push_back(std::move(summary));
  // Closes the previous slide's object, so that a field set before the new slide has an object
  // fails and does not change the old slide.
  object_ = nullptr;
}

StoredSlide& SceneComposer::CurrentSlide(const Statement& s, const char* what) {
  if (slides_.empty()) s.Fail(std::string(what) + " before the first slide");
  return *slides_.back();
}

void SceneComposer::SetPicture(const Statement& s) {
  StoredSlide& slide = CurrentSlide(s, "picture");
  if (s.words.size() != 2) s.Fail("picture takes the name of an image");
  const Declared& d = Find(s, s.words[1]);
  if (d.kind != Declared::kImage) s.Fail("'" + s.words[1] + "' is no image");
  // The link is the name plus the stamp of the declaration, the same pair its resource entry was
  // stored under.
  slide.renderer->picture.Assign(FileLinkData{Widen(s.words[1]), d.stamp});
  SlideSummary& summary = summaries_.back();
  summary.picture = s.words[1];
  summary.pictureFile = d.path;
  if (d.size) summary.pictureWidth = d.size->width, summary.pictureHeight = d.size->height;
}

void SceneComposer::SetTiming(const Statement& s) {
  StoredSlide& slide = CurrentSlide(s, "timing");
  if (s.words.size() < 3 || s.words.size() % 2 == 0) s.Fail("timing takes pairs: fade-in S, show S, fade-out S, mode M");
  for (size_t i = 1; i < s.words.size(); i += 2) {
    const std::string& key = s.words[i];
    if (key == "fade-in" || key == "show" || key == "fade-out") {
      const float seconds = s.Number(i + 1, key.c_str());
      if (seconds < 0) s.Fail(key + " cannot be negative");
      (key == "fade-in" ? slide.fadeIn : key == "show" ? slide.showTime : slide.fadeOut).Assign(seconds);
    } else if (key == "mode") {
      slide.mode.Assign(s.words[i + 1] == "hold" ? kSlideModeHold : static_cast<int32_t>(s.Whole(i + 1, "mode")));
    } else {
      s.Fail("unknown timing '" + key + "'");
    }
  }
  // Read back from the slide after all pairs are set, so the summary also shows the values this
  // statement left alone.
  summaries_.back().timing = slide.Timing();
}

// The window's sides are checked as 64-bit numbers before they are narrowed to uint32_t, so a
// negative or huge value is refused and does not wrap round.
void SceneComposer::SetCamera(const Statement& s) {
  KLV_Camera& camera = CurrentSlide(s, "camera").renderer->camera;
  if (s.words.size() == 2 && s.words[1] == "still") {
    camera.mode.Assign(kCameraStill);
    summaries_.back().cameraStill = true;
    return;
  }
  if (s.words.size() != 4 || s.words[1] != "path") s.Fail("camera is 'still' or 'path WIDTH HEIGHT'");
  const int64_t width = s.Whole(2, "width"), height = s.Whole(3, "height");
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) s.Fail("the camera's window is 1 to 16384 pixels a side");
  camera.mode.Assign(kCameraPath);
  camera.target_width.Assign(static_cast<uint32_t>(width));
  camera.target_height.Assign(static_cast<uint32_t>(height));
  summaries_.back().cameraStill = false;
}

void SceneComposer::AddLeg(const Statement& s) {
  KLV_Camera& camera = CurrentSlide(s, "leg").renderer->camera;
  // The mode is what 'camera path' sets, so a leg after 'camera still' is refused as well as one
  // with no camera statement.
  if (camera.mode.Get() != kCameraPath) s.Fail("leg without 'camera path' before it");
  if (s.words.size() != 5) s.Fail("leg takes X Y SECONDS ZOOM");
  const float x = s.Number(1, "x"), y = s.Number(2, "y"), seconds = s.Number(3, "seconds");
  const int64_t zoom = s.Whole(4, "zoom");
  if (seconds < 0 || zoom < 0 || zoom > 100000) s.Fail("a leg takes seconds >= 0 and a zoom of 0 to 100000 %");
  DX_CamPathPnt* point = camera.path.AddPoint({x, y, 0}, nullptr);
  point->leg_time.Assign(seconds);
  point->zoom.Assign(static_cast<uint32_t>(zoom));
}

void SceneComposer::SetLight(const Statement& s) {
  StoredSlide& slide = CurrentSlide(s, "light");
  if (s.words.size() != 2) s.Fail("light takes a class tag");
  const std::string& tag = s.words[1];
  std::unique_ptr<PictureLightRecord> light(LightsClassRegistry().CreateDefault(Widen(tag)));
  if (!light) s.Fail("no registered picture light '" + tag + "'");
  // The picture and the camera given so far stay the slide's.
  static_cast<PictureLightRecord&>(*light) = *slide.renderer;
  slide.renderer = std::move(light);
  // The light is now the open object and takes the field assignments that follow. It is no scene
  // object, so area, timeline and scatter refuse it.
  object_ = slide.renderer.get();
  objectTag_ = tag;
  objectHasArea_ = false;
  summaries_.back().light = tag;
}

void SceneComposer::StartObject(const Statement& s, bool sound) {
  StoredSlide& slide = CurrentSlide(s, sound ? "sound" : "object");
  if (s.words.size() != 2) s.Fail(s.words[0] + " takes a class tag");
  const std::string& tag = s.words[1];
  std::unique_ptr<KL_IOF_Item> item(MainClassRegistry().CreateDefault(Widen(tag)));
  if (!item) s.Fail("no registered class '" + tag + "'");
  // A plain pointer to an item the slide will own. It stays valid when the slide's list grows,
  // because the list moves the owning pointers and not the items.
  object_ = item.get();
  objectTag_ = tag;
  objectHasArea_ = false;
  if (sound) {
    if (!dynamic_cast<SoundItemRecord*>(item.get())) s.Fail("'" + tag + "' is no sound item");
    slide.soundDescriptions.push_back(std::move(item));
    return;
  }
  auto* description = dynamic_cast<KL_ABObj_Constructor*>(item.get());
  if (!description || dynamic_cast<SoundItemRecord*>(description)) s.Fail("'" + tag + "' is no scene object");
  // Ownership passes from item to the slide's list, through the pointer that the cast returned.
  // Both point to the same object, so item must let go or it would be deleted twice.
  item.release();
  slide.objectDescriptions.emplace_back(description);
  // Sounds returned earlier without a summary entry, so the last summary object is the open object
  // only while a scene object is open. CurrentSummaryObject and AddDerivedArea test for that.
  summaries_.back().objects.push_back({tag, {}});
}

SlideSummary::Object& SceneComposer::CurrentSummaryObject(const Statement& s, const char* what) {
  if (!object_ || summaries_.back().objects.empty() || !dynamic_cast<KL_ABObj_Constructor*>(object_) ||
      dynamic_cast<SoundItemRecord*>(object_))
    s.Fail(std::string(what) + " outside a scene object");
  return summaries_.back().objects.back();
}

void SceneComposer::SetObjectField(const Statement& s, const std::string& field, const std::string& value) {
  if (!object_) s.Fail("'" + field + " =' outside an object");
  // embed(NAME): an embedded file record holding the bytes of a declared image or file.
  if (value.rfind("embed(", 0) == 0 && value.back() == ')') {
    // The prefix is 6 characters and the closing bracket 1: "embed(sky)" has 10 characters, so 3
    // are taken from position 6, "sky". An empty value fails the prefix test before back() is
    // reached.
    const std::string name = value.substr(6, value.size() - 7);
    const Declared& d = Find(s, name);
    if (d.kind == Declared::kMask) s.Fail("'" + name + "' is a mask, not an image or a file");
    const std::vector<uint8_t> bytes = ReadBytes(s, d.path);
    FileData record(Widen(name));
    record.SetBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    if (!object_->SetFileField(field, record)) s.Fail(objectTag_ + " has no file record field '" + field + "'");
    return;
  }
  const std::string text = ExpandValue(s, value);
  // SetField tells only whether it worked. The rest of the method finds out why not: the field
  // takes no text, the text does not fit it, or there is no such field, in which case the settable
  // ones are listed.
  if (object_->SetField(field, text)) return;
  std::vector<FieldInfo> fields;
  object_->ListFields(&fields);
  std::string names;
  for (const FieldInfo& f : fields) {
    if (f.name == field) {
      if (!f.text) s.Fail(objectTag_ + "'s field '" + field + "' (" + std::string(f.encoding) + ") cannot be set from text");
      s.Fail("'" + text + "' does not fit " + objectTag_ + "'s field '" + field + "' (" + std::string(f.encoding) + ")");
    }
    if (f.text) names += (names.empty() ? "" : ", ") + std::string(f.name);
  }
  s.Fail(objectTag_ + " has no field '" + field + "'; it has " + names);
}

// Notes where an object draws, from the rectangles in its own values. An area statement takes
// precedence, and a light or sound is skipped so that its rectangle is not credited to the scene
// object before it.
void SceneComposer::AddDerivedArea(const Area& area) {
  if (objectHasArea_ || summaries_.empty() || summaries_.back().objects.empty()) return;
  if (!dynamic_cast<KL_ABObj_Constructor*>(object_) || dynamic_cast<SoundItemRecord*>(object_)) return;
  summaries_.back().objects.back().areas.push_back(area);
}

void SceneComposer::SetArea(const Statement& s) {
  SlideSummary::Object& object = CurrentSummaryObject(s, "area");
  const Area area = ParseRect(s, s.words, 1, s.words.size() - 1);
  // The first area statement replaces the areas derived so far; further ones add to it. After a
  // quad(...) and two area statements the object has two areas.
  if (!objectHasArea_) object.areas.clear();
  objectHasArea_ = true;
  object.areas.push_back(area);
}

void SceneComposer::SetTimeLine(const Statement& s) {
  CurrentSummaryObject(s, "timeline");
  // timeline random [hidden MIN MAX] [shown MIN MAX] [fade-in S] [fade-out S], in seconds.
  if (s.words.size() >= 2 && s.words[1] == "manual") return SetManualTimeLine(s);
  if (s.words.size() < 2 || s.words[1] != "random")
    s.Fail("timeline takes 'random' and its spans, or 'manual' and its times");
  auto* line = static_cast<MRV_RandomTimeLine*>(CreateTimingByName(MRV_RandomTimeLine::kTag));
  if (!line) s.Fail("no random time line is registered");
  // Takes hold of the new time line before the options are parsed, so a Fail among them does not
  // leak it.
  KL_SafePtr<MRV_Timing> held(line);
  const auto hundredths = [&](size_t i, const char* what) {
    const float seconds = s.Number(i, what);
    if (!(seconds >= 0) || seconds > 40000000.0f) s.Fail(std::string(what) + " is 0 to 40000000 seconds");
    // Adding 0.5 before the cast rounds to the nearest hundredth: 1.5 seconds gives 150. The limit
    // of 40000000 seconds gives 4000000000, which still fits uint32_t.
    return static_cast<uint32_t>(seconds * 100.0f + 0.5f);
  };
  for (size_t i = 2; i < s.words.size();) {
    const std::string& key = s.words[i];
    if (key == "hidden" || key == "shown") {
      ParamPair& pair = key == "hidden" ? line->hidden : line->shown;
      pair.min.Assign(hundredths(i + 1, "minimum"));
      pair.max.Assign(hundredths(i + 2, "maximum"));
      if (pair.max.Get() < pair.min.Get()) s.Fail(key + "'s maximum is below its minimum");
      i += 3;
    } else if (key == "fade-in" || key == "fade-out") {
      (key == "fade-in" ? line->fade_in : line->fade_out).Set(hundredths(i + 1, key.c_str()));
      i += 2;
    } else {
      s.Fail("unknown timeline value '" + key + "' (hidden, shown, fade-in, fade-out)");
    }
  }
  auto& timing = static_cast<KL_ABObj_Constructor*>(object_)->timing;
  timing.SetTiming(held);
  timing.Assign(kRandom);
}

void SceneComposer::SetManualTimeLine(const Statement& s) {
  // timeline manual LOOP START FADED-IN FADING-OUT END, in seconds.
  if (s.words.size() != 7 || s.words[1] != "manual")
    s.Fail("timeline takes manual LOOP START FADED-IN FADING-OUT END (seconds)");
  const float loop = s.Number(2, "loop"), start = s.Number(3, "start"), in = s.Number(4, "faded-in");
  const float out = s.Number(5, "fading-out"), end = s.Number(6, "end");
  if (!(loop > 0 && loop <= 42949672.0f)) s.Fail("a loop lasts more than 0 and at most 42949672 seconds");
  if (!(start <= in && in <= out && out <= end && end <= loop && start >= 0))
    s.Fail("the interval's times run 0 <= START <= FADED-IN <= FADING-OUT <= END <= LOOP");
  auto& timing = static_cast<KL_ABObj_Constructor*>(object_)->timing;
  // The kind is set first because it makes the time line that the next line fetches and casts.
  timing.SetKind(kManual);
  auto* manual = dynamic_cast<MRV_ManualTimeLine*>(timing.TimeLine());
  if (!manual) s.Fail("the object's timing makes no manual time line");
  manual->loop_length.Set(static_cast<uint32_t>(std::lround(loop * 100.0f)));
  manual->intervals.Clear();
  // The statement lists the times in the order they happen, but the interval takes START and END
  // first and then the two fade points. They stay in seconds, while the loop length is stored in
  // hundredths: 2.5 seconds becomes 250.
  manual->intervals.Insert({start, end, in, out});
}

void SceneComposer::Scatter(const Statement& s) {
  CurrentSummaryObject(s, "scatter");
  // scatter COUNT over RECT [options]: the rectangle is one word (a region) or four.
  if (s.words.size() < 4 || s.words[2] != "over") s.Fail("scatter takes COUNT over RECT [options]");
  ScatterSpec spec;
  const int64_t count = s.Whole(1, "count");
  if (count < 0 || count > kMostScatteredPoints) s.Fail("scatter sprays 0 to " + std::to_string(kMostScatteredPoints) + " points");
  spec.count = static_cast<int>(count);
  // The first word after "over" decides the form. In "scatter 200 over 10% 20% 50% 60% seed 7" it
  // is a coordinate, so options begin at word 7; with a region name they begin at word 4. A region
  // named like a number would be read as a coordinate.
  const size_t options = IsCoordinate(s.words[3]) ? 7 : 4;
  if (s.words.size() < options) s.Fail("scatter takes COUNT over RECT [options]");
  const Area over = ParseRect(s, s.words, 3, options - 3);
  spec.left = over.left, spec.top = over.top, spec.right = over.right, spec.bottom = over.bottom;
  for (size_t i = options; i < s.words.size();) {
    const std::string& key = s.words[i];
    if (key == "seed") {
      const int64_t seed = s.Whole(i + 1, "seed");
      if (seed < 0 || seed > 0xFFFFFFFFll) s.Fail("a seed is 0 to 4294967295");
      spec.seed = static_cast<uint32_t>(seed);
      i += 2;
    } else if (key == "fade") {
      spec.fade = s.Number(i + 1, "fade");
      if (spec.fade <= 0) s.Fail("fade must be above 0");
      i += 2;
    } else if (const std::optional<int> channel = ChannelIndex(key)) {
      const bool along = i + 1 < s.words.size() && s.words[i + 1] == "along";
      // Steps over "along", so that minimum and maximum are again the next two words: "opacity
      // along 0 1" and "opacity 0 1" both go on with the same offsets.
      if (along) ++i;
      spec.channels.push_back({*channel, s.Number(i + 1, "minimum"), s.Number(i + 2, "maximum"), along});
      i += 3;
    } else {
      s.Fail("unknown scatter option '" + key + "' (seed, fade, or a channel: life, size, opacity, age, angle, "
             "bling_scale, bling_angle, channel0 to channel9)");
    }
  }
  if (!ScatterPoints(*object_, spec)) s.Fail(objectTag_ + " holds no sprayed points");
  AddDerivedArea(over);
}

const SceneComposer::Declared& SceneComposer::Find(const Statement& s, const std::string& name) {
  const auto found = declared_.find(name);
  if (found == declared_.end()) s.Fail("no image, file or mask '" + name + "' is declared");
  return *found->second;
}

bool SceneComposer::IsCoordinate(const std::string& word) {
  std::string w = word;
  if (!w.empty() && w.back() == '%') w.pop_back();
  float v = 0;
  return stored_text::ParseFloat(w, &v);
}

// A plain number is in picture pixels and needs no picture. A percentage is taken of the open
// slide's picture, its width if `across` and its height otherwise: "50%" across a picture 1920
// wide is 960.
float SceneComposer::Coordinate(const Statement& s, const std::string& word, bool across) {
  std::string w = word;
  const bool percent = !w.empty() && w.back() == '%';
  if (percent) w.pop_back();
  float v = 0;
  if (!stored_text::ParseFloat(w, &v) || !std::isfinite(v)) s.Fail("'" + word + "' is no coordinate");
  if (!percent) return v;
  const SlideSummary* slide = summaries_.empty() ? nullptr : &summaries_.back();
  if (!slide || slide->pictureWidth <= 0) s.Fail("a coordinate in % needs a slide picture of known size");
  return v / 100.0f * static_cast<float>(across ? slide->pictureWidth : slide->pictureHeight);
}

// Takes `count` words from `first`. One word is a region of the open slide's own picture, so the
// picture statement must come earlier; four are coordinates, which must enclose some area.
Area SceneComposer::ParseRect(const Statement& s, const std::vector<std::string>& words, size_t first, size_t count) {
  if (count == 1) {
    if (slides_.empty() || summaries_.back().picture.empty()) s.Fail("region '" + words[first] + "' before the slide's picture");
    const Declared& picture = Find(s, summaries_.back().picture);
    const PictureRegion* r = FindRegion(picture.regions, words[first]);
    if (!r) s.Fail("no region '" + words[first] + "' in the regions of " + summaries_.back().picture);
    return {r->left, r->top, r->right, r->bottom};
  }
  if (count != 4) s.Fail("a rectangle is a region name or LEFT TOP RIGHT BOTTOM, not '" + Join(words, first, count) + "'");
  const Area a{Coordinate(s, words[first], true), Coordinate(s, words[first + 1], false),
               Coordinate(s, words[first + 2], true), Coordinate(s, words[first + 3], false)};
  if (!(a.right > a.left && a.bottom > a.top)) s.Fail("the rectangle '" + Join(words, first, count) + "' is empty");
  return a;
}

// Replaces @NAME and the quad(, centre( and point( forms wherever they stand in a value and copies
// all else unchanged. Replaced text is not scanned again.
std::string SceneComposer::ExpandValue(const Statement& s, const std::string& value) {
  std::string out;
  for (size_t i = 0; i < value.size();) {
    if (value[i] == '@') {
      size_t end = i + 1;
      while (end < value.size() && value[end] != ';' && value[end] != ',' && value[end] != ' ' && value[end] != ')') ++end;
      // A name runs to the next ';', ',', space or ')', or to the end of the value. A mask becomes
      // its GUID as text; an image or stored file becomes a link of name and stamp.
      const std::string name = value.substr(i + 1, end - i - 1);
      const Declared& d = Find(s, name);
      out += d.kind == Declared::kMask ? stored_text::ToUtf8(GuidToText(d.guid))
                                       : stored_text::LinkText(FileLinkData{Widen(name), d.stamp});
      i = end;
      continue;
    }
    bool expanded = false;
    for (const char* verb : {"quad(", "centre(", "point("}) {
      const std::string v(verb);
      if (value.compare(i, v.size(), v) != 0) continue;
      const size_t close = value.find(')', i);
      if (close == std::string::npos) s.Fail(v + " without ')'");
      const std::vector<std::string> inner = Words(value.substr(i + v.size(), close - i - v.size()));
      if (v == "point(") {
        if (inner.size() != 2) s.Fail("point(X Y) takes two coordinates");
        const float p[3] = {Coordinate(s, inner[0], true), Coordinate(s, inner[1], false), 0};
        out += stored_text::FloatsText(p, 3);
      } else {
        const Area a = ParseRect(s, inner, 0, inner.size());
        // quad( and centre( also tell the summary where the object is; point( has no extent and
        // adds no area.
        AddDerivedArea(a);
        if (v == "quad(") {
          // Corners run left top, left bottom, right top, right bottom, each with z 0. The
          // rectangle 0 0 100 50 gives (0,0,0), (0,50,0), (100,0,0), (100,50,0), and its centre is
          // (50,25,0).
          const float corners[12] = {a.left, a.top, 0, a.left, a.bottom, 0, a.right, a.top, 0, a.right, a.bottom, 0};
          out += stored_text::FloatsText(corners, 12);
        } else {
          const float centre[3] = {(a.left + a.right) / 2, (a.top + a.bottom) / 2, 0};
          out += stored_text::FloatsText(centre, 3);
        }
      }
      i = close + 1;
      expanded = true;
      break;
    }
    if (!expanded) out += value[i++];
  }
  return out;
}

// Checks neither error_ nor missing pictures, so Finish must have returned true first. Each call
// writes with a new DocumentWriter and changes nothing in the composer: the header, then the show
// with its slides and playlist, then the embedded files their links name.
std::vector<uint8_t> SceneComposer::DocumentBytes() const {
  std::vector<const SlideRecord*> slides;
  for (const auto& s : slides_) slides.push_back(s.get());
  DocumentWriter writer;
  WriteContext ctx = writer.Context();
  WriteDocumentHeader(ctx);
  WriteSlideShowRoot(ctx, slides, playlist_);
  resources_.Write(ctx);
  return writer.Bytes();
}

}  // namespace zv::compose
