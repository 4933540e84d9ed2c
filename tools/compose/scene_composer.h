// SceneComposer: a show document from scene descriptions, small line-based texts that
// name the files the document embeds, its slides and the objects on them. Every object is
// made blank by its class tag and given its settings through its stored fields' names
// (KL_IOF_Item::SetField), so a new scene-object class needs no code here.
//
// The description format, one statement a line:
//
//   # a comment (a line starting with #, or " #" and what follows it)
//   include PATH                   reads another description at this point
//   image NAME PATH [regions PATH] [stamp N]
//                                  embeds an image record (pictures, sprites, noise maps)
//                                  under the link NAME|stamp; a picture's regions file names
//                                  its rectangles ("name left top right bottom" in pixels)
//   file NAME PATH [stamp N]       embeds a stored file (compiled effects, sounds)
//   frames NAME SECONDS PATH...    embeds an animated image: one record per frame, each shown
//                                  SECONDS (sprites of the custom air brush)
//   mask GUID NAME PATH            embeds a file kept under a GUID key (effect masks); a
//                                  document holds one mask per GUID
//   mask GUID NAME over RECT [feather PX]
//                                  the same, painted here: a mask over the slide's picture,
//                                  opaque inside RECT and fading out over PX pixels (16)
//                                  inside its edges
//   track NAME PATH [STORED-PATH]  a music playlist item, embedded, with the path it names
//                                  (default NAME)
//   slide [NAME]                   starts a slide (default name "Slide <index>")
//     picture NAME                 the slide's picture: an image declared before
//     timing [fade-in S] [show S] [fade-out S] [mode hold|N]   (defaults 1, 10, 1, 0)
//     camera still                 the default
//     camera path WIDTH HEIGHT     a window of that size travels the legs that follow
//     leg X Y SECONDS ZOOM         one leg of the path: to X Y (picture pixels) at ZOOM %
//     light TAG                    the slide's picture renderer is the picture light of the
//                                  registered class TAG (it keeps the picture and camera
//                                  given so far); FIELD = VALUE lines that follow set its
//                                  fields
//   object TAG                     a scene object of the slide, of the registered class TAG
//   sound TAG                      a sound item of the slide
//     FIELD = VALUE                sets a stored field of the object by its name
//     timeline random [hidden MIN MAX] [shown MIN MAX] [fade-in S] [fade-out S]
//                                  the object shows and hides at random: hidden and shown
//                                  for MIN to MAX seconds each time, fading in and out
//                                  (defaults 1 1, 1 1, 0.5, 0.5)
//     area RECT                    where the object changes the picture (for tests; by
//                                  default the rectangles its values and scatters name)
//     timeline manual LOOP START FADED-IN FADING-OUT END
//                                  the object follows a manual time line: over a loop of
//                                  LOOP seconds its value rises from 0 at START to 1 at
//                                  FADED-IN, holds, and falls back to 0 from FADING-OUT to END
//     scatter COUNT over RECT [seed N] [fade F] [CHANNEL [along] MIN MAX ...]
//                                  sprays COUNT points over RECT (objects with sprayed
//                                  points): x uniform, y = top + u^F * height (F > 1 thins
//                                  them towards the bottom), then each CHANNEL (life, size,
//                                  opacity, age, angle, bling_scale, bling_angle, or
//                                  channel0 to channel9) uniform in MIN..MAX, drawn in that
//                                  order from the C runtime's generator seeded with N; a
//                                  channel "along" runs from MIN at RECT's left edge to MAX
//                                  at its right with the point's x, and draws nothing
//
// Paths are relative to the description that names them; ${NAME} anywhere in a line is the
// value given to the composer for NAME. A stamp is an offset from a fixed first stamp (the
// document must not depend on file times); by default it is the file's declaration index.
// Declaring a name again with the same path reuses the first declaration, so slides of
// separate descriptions can share files.
//
// RECT is a region name of the slide's picture or LEFT TOP RIGHT BOTTOM, each in picture
// pixels or as N% of the picture's width or height. In a VALUE:
//   @NAME       the link NAME|stamp of a declared image or file, or the GUID of a mask
//   quad(RECT)  the corners of the rectangle: left-top, left-bottom, right-top, right-bottom
//   centre(RECT), point(X Y)   a point "x,y,0"
//   embed(NAME) the whole value: an embedded file record (a field that holds its own copy of
//               a file) with the bytes of the declared image or file NAME
// Any fault stops the composition with "file:line: what is wrong".
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/io_item.h"
#include "runtime/show_core/doc_res_record.h"
#include "runtime/show_core/document_layout.h"
#include "runtime/show_core/slide_record.h"

namespace zv::compose {

// The bytes of a file by path; nothing when it cannot be read.
using FileReader = std::function<std::optional<std::vector<uint8_t>>(const std::string& path)>;
std::optional<std::vector<uint8_t>> ReadDiskFile(const std::string& path);

// A rectangle in picture pixels.
struct Area {
  float left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const Area&, const Area&) = default;
};

// What a test needs to know of a composed slide: its picture and where its objects draw.
struct SlideSummary {
  std::string name;
  std::string picture;      // the link name
  std::string pictureFile;  // the file it was embedded from
  int pictureWidth = 0, pictureHeight = 0;
  SlideTiming timing;
  bool cameraStill = true;
  std::string light;  // the picture light's tag; empty for the plain renderer
  struct Object {
    std::string tag;
    std::vector<Area> areas;
  };
  std::vector<Object> objects;
};

class SceneComposer {
 public:
  explicit SceneComposer(std::map<std::string, std::string> variables = {}, FileReader reader = ReadDiskFile);
  ~SceneComposer();
  SceneComposer(const SceneComposer&) = delete;
  SceneComposer& operator=(const SceneComposer&) = delete;

  // Reads a description and composes what it says. False at the first fault (Error()).
  bool Add(const std::string& path);
  // The same with the description's text given, named `path` in messages.
  bool AddText(const std::string& path, const std::string& text);
  // Checks the whole document once every description is in: at least one slide, and a
  // picture on every slide. False with Error() otherwise.
  bool Finish();

  // The whole document: header, slide-show root with slides and playlist, resource record.
  std::vector<uint8_t> DocumentBytes() const;

  const std::string& Error() const { return error_; }
  // Every file read so far (descriptions, regions, embedded files), for build dependencies.
  const std::vector<std::string>& FilesRead() const { return filesRead_; }
  const std::vector<SlideSummary>& Summaries() const { return summaries_; }
  // The composed records, for tests.
  const std::vector<std::unique_ptr<StoredSlide>>& Slides() const { return slides_; }
  const DocResRecord& Resources() const { return resources_; }
  const Playlist& Tracks() const { return playlist_; }

 private:
  struct Statement;
  struct Declared;

  void Run(const std::string& path, const std::string& text);
  void Execute(const Statement& s);
  void Include(const Statement& s);
  void Declare(const Statement& s);
  void DeclareMask(const Statement& s);
  void DeclareFrames(const Statement& s);
  void DeclareTrack(const Statement& s);
  void StartSlide(const Statement& s);
  void SetPicture(const Statement& s);
  void SetTiming(const Statement& s);
  void SetCamera(const Statement& s);
  void AddLeg(const Statement& s);
  void SetLight(const Statement& s);
  void StartObject(const Statement& s, bool sound);
  void SetObjectField(const Statement& s, const std::string& field, const std::string& value);
  void SetArea(const Statement& s);
  void SetTimeLine(const Statement& s);
  void SetManualTimeLine(const Statement& s);
  void Scatter(const Statement& s);

  StoredSlide& CurrentSlide(const Statement& s, const char* what);
  SlideSummary::Object& CurrentSummaryObject(const Statement& s, const char* what);
  static bool IsCoordinate(const std::string& word);
  // Picture pixels, or N% of the slide picture's width (across) or height.
  float Coordinate(const Statement& s, const std::string& word, bool across);
  Area ParseRect(const Statement& s, const std::vector<std::string>& words, size_t first, size_t count);
  void AddDerivedArea(const Area& area);
  std::string ExpandValue(const Statement& s, const std::string& value);
  const Declared& Find(const Statement& s, const std::string& name);
  std::vector<uint8_t> ReadBytes(const Statement& s, const std::string& path);

  std::map<std::string, std::string> variables_;
  FileReader reader_;
  std::string error_;
  std::vector<std::string> filesRead_;
  std::vector<std::string> includeStack_;

  std::map<std::string, std::unique_ptr<Declared>> declared_;
  int64_t declarations_ = 0;
  DocResRecord resources_;
  Playlist playlist_;
  std::vector<std::unique_ptr<StoredSlide>> slides_;
  std::vector<SlideSummary> summaries_;

  // The object being set: a scene object or a sound item of the last slide.
  KL_IOF_Item* object_ = nullptr;
  std::string objectTag_;
  bool objectHasArea_ = false;
};

}  // namespace zv::compose
