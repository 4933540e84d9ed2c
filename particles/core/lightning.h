// KL_StringGenerator: the generators stretched between two points of the picture.
// KL_LightningGN: a bolt between them, made by repeated midpoint displacement and
// smoothed, with branches forking from it (and branches of branches, three levels deep),
// drawn as textured quads along each line with a glow. A new bolt comes each time the time
// line shows; while shown its brightness flickers, and while it fades in the bolt appears
// from its end towards its start.
#pragma once

#include <span>
#include <vector>

#include "document/crt_random.h"
#include "particles/core/tex_particle_generator.h"
#include "particles/core/generator_textures.h"

namespace zv {

class KL_StringGenerator : public StoredLevel<KL_StringGenerator, KL_TexParticleGenerator> {
 public:
  static constexpr char16_t kTag[] = u"KL_StringGenerator";
  static constexpr int32_t kVersion = 1;
  static constexpr auto StoredFields() {
    return Fields(Stored("start", &KL_StringGenerator::start), Stored("end", &KL_StringGenerator::end));
  }

  KL_StringGenerator() = default;
  KL_StringGenerator(const KL_StringGenerator&) = default;

  MediaParamT<Vec3> start;
  MediaParamT<Vec3> end;
};

// The bolt and its branches are lines of points in one flat pool that every new bolt
// reuses, so a strike allocates nothing once the pool has grown to the record's size.
inline constexpr uint32_t kNoBranch = 0xFFFFFFFFu;

struct BoltPoint {
  Vec3 position;
  float width = 0;
  float fade = 0;
  uint32_t branch = kNoBranch;  // the line of a branch that starts here
};

// A run of points of the pool.
struct BoltLine {
  uint32_t first = 0;
  uint32_t count = 0;
};

// A place where a branch may fork, and the places its own branch may hold in turn (a
// run of the slot list).
struct BranchSlot {
  int32_t index = -1;
  uint32_t first_child = 0;
  uint32_t child_count = 0;
};

// Layers of the lightning.
enum LightningLayer : size_t { kCoreLayer = 0, kGlowLayer = 1, kEndsLayer = 2 };

class KL_LightningGN : public StoredLevel<KL_LightningGN, KL_StringGenerator> {
 public:
  static constexpr char16_t kTag[] = u"KL_LightningGN";
  static constexpr int32_t kVersion = 2;
  static constexpr auto StoredFields() {
    using C = KL_LightningGN;
    return Fields(Stored("core_width", &C::core_width), Stored("detail", &C::detail),
                  Stored("jaggedness", &C::jaggedness).Notified(), Stored("seed", &C::seed),
                  Stored("branch_length", &C::branch_length).Notified(),
                  Stored("branch_angle", &C::branch_angle).Notified(), Stored("start_width", &C::start_width).Notified(),
                  Stored("branches", &C::branches), Stored("sub_branches", &C::sub_branches), Stored("twigs", &C::twigs),
                  CustomRead("timing_values", &C::ReadTimingValues).Only(1, 1),
                  Stored("flicker", &C::flicker).Notified(), Stored("glow_width", &C::glow_width),
                  Stored("new_shape", &C::new_shape))
        .ThenConvert(&C::ConvertOlder);
  }
  // Bounds on what stored numbers make: midpoint passes of the main bolt, slots per level,
  // and points of all bolts together (the layers could hold no more quads).
  static constexpr uint32_t kMaxDetail = 10;
  static constexpr uint32_t kMaxSlots = 256;
  static constexpr size_t kMaxPoints = 8192;

  KL_LightningGN();
  KL_LightningGN(const KL_LightningGN&) = default;

  void Reset() override { last_time = 0; }
  void TakeResourceFacts(const ResourceFacts& facts) override { first_image = facts.Image(0); }
  // Three layers and a first bolt.
  void PrepareRuntime(QuadLayers* layers) override;
  // A new bolt when the time line shows again; the quads every frame.
  void Update(float t, QuadLayers* layers) override;
  void Render(DrawTarget& target, const QuadLayers& layers) override;
  bool DrawsThroughTargetInEveryMode() const override { return true; }  // cores and halos

  // A bolt from start to end. With new shape 0 it is drawn from a generator of its own
  // seeded with the seed, so the bolt is the same every time and nothing else in the show
  // draws other numbers because of it; otherwise from the show's generator.
  void GenerateBolt();
  // The brightness of a point with this fade, by the time line's state.
  float BoltAlpha(float fade) const;
  void FillBoltQuads(QuadLayers* layers) const;

  // Segments and lines of the bolt and all its branches.
  void CountBolt(uint32_t* segments, uint32_t* bolts) const;
  // The main bolt (empty before the first), a line of the pool, and the branch that
  // starts at a point (empty when none does).
  std::span<const BoltPoint> MainLine() const { return Line(0); }
  std::span<const BoltPoint> Line(uint32_t line) const;
  std::span<const BoltPoint> BranchOf(const BoltPoint& point) const { return Line(point.branch); }

  MediaParamT<uint32_t> core_width;                       // C
  MediaParamT<uint32_t> detail;                           // e
  UINTSclaleTo<float> jaggedness{0, 0.004f};              // J
  MediaParamT<uint32_t> seed;
  UINTSclaleTo<float> branch_length{0, 0.01f};            // O
  UINTSclaleTo<float> branch_angle{0, 0.015707964f};      // H, radians
  UINTSclaleTo<float> start_width{0, -0.01f, 1.0f};       // s0
  MediaParamT<uint32_t> branches;                         // N1
  MediaParamT<uint32_t> sub_branches;                     // N2
  MediaParamT<uint32_t> twigs;                            // N3
  UINTSclaleTo<float> flicker{0, 0.01f};                  // F
  MediaParamT<uint32_t> glow_width;                       // G
  MediaParamT<int32_t> new_shape;
  std::vector<BoltPoint> points;  // every line's points, line after line
  std::vector<BoltLine> lines;    // the main bolt first, then the branches as they were made
  float last_time = 0;
  uint8_t generated = 0;
  ImageFacts first_image;  // the strip's size, as loaded

 private:
  // Lays out the branch slots of all three levels in slots_ (n1 top slots first).
  void PlaceSlots(CrtRandom& random, uint32_t n1, uint32_t n2, uint32_t n3);
  // Appends a line from s to e and, recursively, its branches; returns its line index.
  uint32_t BuildBolt(CrtRandom& random, Vec3 s, Vec3 e, uint32_t passes, float width, uint32_t first_slot,
                     uint32_t slot_count, float fade);
  // Version 1 stored seven timing values; they become a random time line.
  void ReadTimingValues(ReadContext& ctx, int32_t version);
  void ConvertOlder(ReadContext& ctx, int32_t version);

  uint32_t old_timing_[7] = {};
  size_t budget_ = 0;       // points still to make in the bolt being generated
  size_t most_points_ = 0;  // the most points a bolt of these numbers can have
  std::vector<BranchSlot> slots_;
  std::vector<Vec3> displaced_, next_;  // the midpoint passes of the line being made
};

}  // namespace zv
