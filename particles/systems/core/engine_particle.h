// EngineParticle: the particle of the engine-family systems. It has no behaviour of its
// own: a list of small routines moves it, ages it, ramps its size and alpha, steers it
// along a path or lets it meet its surroundings. A step runs the routines in order until
// one says the particle is dead.
//
// Routines are values held inside the particle (one variant per routine), so a particle
// whose storage is reused for a new birth gets its routines without touching the heap.
// The few shared pieces (conditions, actions) are counted handles built once by a system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <variant>
#include <vector>

#include "document/io_item.h"
#include "document/media_params.h"
#include "document/smart_path.h"
#include "render/core/matrix.h"
#include "render/core/noise.h"

namespace zv {

struct EngineParticle;
class EngineParticleList;

// Value channels: the floats that start at the age.
enum EngineChannel : int { kEngAge = 0, kEngSize = 1, kEngAlpha = 2, kEngSpin = 3, kEngLateral = 4 };
inline constexpr int kEngineChannels = 5;
inline constexpr int kEngineFactors = 5;
// The modulation factor that scales a path particle's offset across its path.
inline constexpr int kPathOffsetFactor = 4;

// Rain-on-glass states.
enum RainFlag : uint32_t { kRainMerging = 1u, kRainLanding = 2u, kRainRunning = 4u };

// A counted reference to a particle: it keeps the particle's storage from being reused
// while a routine of another particle still looks at it, even after it has died.
class ParticleRef {
 public:
  ParticleRef() = default;
  explicit ParticleRef(EngineParticle* p);
  ParticleRef(const ParticleRef& other) : ParticleRef(other.p_) {}
  ParticleRef(ParticleRef&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
  ParticleRef& operator=(ParticleRef other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }
  ~ParticleRef() { Release(); }

  EngineParticle* Get() const { return p_; }
  EngineParticle* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  void Release();

 private:
  EngineParticle* p_ = nullptr;
};

// ---- conditions and actions of the interaction routines

class RoutineCondition {
 public:
  virtual ~RoutineCondition() = default;
  virtual bool Test(float dt, const EngineParticle& p) const = 0;
};

class RoutineAction {
 public:
  virtual ~RoutineAction() = default;
  // True while `p` lives; `other` is empty unless the action comes from a collision.
  virtual bool Apply(EngineParticle& p, const ParticleRef& other) const = 0;
};

// b y + a x + c < 0.
class PRC_CrossLine final : public RoutineCondition {
 public:
  PRC_CrossLine(float a, float b, float c) : a_(a), b_(b), c_(c) {}
  // The line from p to q: a x + b y + c is the cross product (q - p) x (x - p).
  static PRC_CrossLine Through(Vec3 p, Vec3 q) { return {p.y - q.y, q.x - p.x, q.y * p.x - p.y * q.x}; }
  bool Test(float dt, const EngineParticle& p) const override;

 private:
  float a_, b_, c_;
};

// True at the first member that is true; false for an empty list.
class PRC_OR : public RoutineCondition {
 public:
  bool Test(float dt, const EngineParticle& p) const override;
  void Add(KL_SafePtr<RoutineCondition> member) { members_.push_back(std::move(member)); }
  size_t size() const { return members_.size(); }

 private:
  std::vector<KL_SafePtr<RoutineCondition>> members_;
};

// Outside a quad: on the negative side of any of its edges C0->C2, C2->C3, C3->C1, C1->C0.
class PRC_CrossQuad final : public PRC_OR {
 public:
  explicit PRC_CrossQuad(const MediaQuad& quad);
};

class PRA_Die final : public RoutineAction {
 public:
  bool Apply(EngineParticle&, const ParticleRef&) const override { return false; }
};

// Two overlapping drops: the first starts sliding into the second (see IPR_RainMerge).
class PRA_RainMerge final : public RoutineAction {
 public:
  bool Apply(EngineParticle& a, const ParticleRef& b) const override;
};

// ---- routines

// age += dt; alive while L > age.
struct IPR_ConstantAge {
  float lifetime = 0;
  bool Step(float dt, EngineParticle& p);
};

// position += v dt + a dt^2 / 2, then v += a dt.
struct IPR_Kinematic {
  bool Step(float dt, EngineParticle& p);
};

// Moves channel k by `remaining` at `rate` per second of age, starting at age `last_age`;
// the last application is clipped, so the total is the amount given.
struct IPR_Increment {
  int channel = 0;
  float last_age = 0, remaining = 0, rate = 0;
  bool Step(float dt, EngineParticle& p);
};

// Multiplies factor k by y0 before t0, y1 after t1 and the line between them in between.
struct IPR_IncrementM {
  int channel = 0;
  float y0 = 0, y1 = 0, t0 = 0, t1 = 0;
  bool Step(float dt, EngineParticle& p);
};

// Multiplies factor k by cos(w tau) A.
struct IPR_Harmonic {
  int channel = kPathOffsetFactor;
  float clock = 0, frequency = 0, amplitude = 1;
  bool Step(float dt, EngineParticle& p);
};

// Multiplies factor k by smooth noise of its own clock. (Kept small: a particle's routines
// are read every step, so every byte of the largest routine is paid by all of them.)
struct IPR_Perlin {
  IPR_Perlin() = default;
  // Persistence 0.5, 3 octaves, amplitude a / 2, a seed drawn from rand().
  IPR_Perlin(float frequency, float amplitudeArgument);
  bool Step(float dt, EngineParticle& p);
  NoiseParams Noise() const;
  double Amplitude() const { return static_cast<double>(amplitude_argument) * 0.5; }

  int32_t channel = kPathOffsetFactor;
  float frequency = 0;
  float amplitude_argument = 0;
  int32_t seed = 0;
  float clock = 0;
};

// Leads a particle along a spline path; the age is the distance travelled. Dies past the
// last segment.
struct IPR_PathTracker {
  IPR_PathTracker() = default;
  // q = 2 - (rand()/32767 (1 - j) + j), drawn once.
  IPR_PathTracker(const SplinePath& path, const MediaSpeedParam& speed, const MediaParamTB<uint32_t>& width,
                  float speedJitter);
  bool Step(float dt, EngineParticle& p);

  float length = 0;
  float speed_factor = 1;
  const MediaSpeedParam* speed = nullptr;
  const MediaParamTB<uint32_t>* width = nullptr;
  const std::vector<ChordSample>* chords = nullptr;
  // The cursor on the path (a SplineTracker's state).
  uint32_t chord = 0;
  float travelled = 0;
};

// The parameters a wanderer reads at every step, the system's own.
struct WandererSettings {
  const MediaQuad* region = nullptr;  // first corner left and top, last corner right and bottom
  const UINTSclaleTo<float>* motion = nullptr;
  const UINTSclaleTo<float>* change_rate = nullptr;
  const UINTSclaleTo<float>* steer_time = nullptr;
};

// Wanders inside a region, changing course at random and steering back when outside.
struct IPR_Brownian {
  IPR_Brownian() = default;
  // Draws the starting velocity and change timer.
  explicit IPR_Brownian(const WandererSettings* settings);
  bool Step(float dt, EngineParticle& p);

  const WandererSettings* settings = nullptr;
  Vec3 velocity, acceleration;
  float steer_timer = 0, change_timer = 0;
  bool inside = true;
};

// When the condition holds, the action decides.
struct IPR_InteractionRoutine {
  KL_SafePtr<RoutineCondition> condition;
  KL_SafePtr<RoutineAction> action;
  bool Step(float dt, EngineParticle& p);
};

// The same, except while the drop is still landing.
struct IPR_RainInteractionRoutine {
  KL_SafePtr<RoutineCondition> condition;
  KL_SafePtr<RoutineAction> action;
  bool Step(float dt, EngineParticle& p);
};

// Brings a landing drop to its target in `remaining` seconds, fading it in.
struct IPR_RainFall {
  Vec3 target;
  float remaining = 0;
  bool Step(float dt, EngineParticle& p);
};

// Moves a running drop: free fall when heavier than 1, else held by a drag that changes at
// random intervals; it loses mass as it runs.
struct IPR_RainDynamic {
  IPR_RainDynamic() = default;
  // Draws the first drag and switch time.
  explicit IPR_RainDynamic(Vec3 gravity);
  bool Step(float dt, EngineParticle& p);
  void Redraw();

  Vec3 gravity;
  float drag = 1, switch_time = 0.1f, clock = 0;
};

// Slides a merging drop into its partner in `remaining` seconds; the partner then grows
// and runs, and this drop dies.
struct IPR_RainMerge {
  ParticleRef partner;
  float remaining = 0.1f;
  bool Step(float dt, EngineParticle& p);
};

using ParticleRoutine =
    std::variant<IPR_ConstantAge, IPR_Kinematic, IPR_Increment, IPR_IncrementM, IPR_Harmonic, IPR_Perlin,
                 IPR_PathTracker, IPR_Brownian, IPR_InteractionRoutine, IPR_RainInteractionRoutine, IPR_RainFall,
                 IPR_RainDynamic, IPR_RainMerge>;

// A particle's routines, held inside it: every system's list fits the inline room, so a
// step reads them where the particle is. A longer list goes on in an overflow vector.
class RoutineList {
 public:
  static constexpr size_t kInline = 8;

  template <bool kConst>
  class Walker {
   public:
    using List = std::conditional_t<kConst, const RoutineList, RoutineList>;
    using Routine = std::conditional_t<kConst, const ParticleRoutine, ParticleRoutine>;
    Walker(List* list, size_t i) : list_(list), i_(i) {}
    Routine& operator*() const { return (*list_)[i_]; }
    Routine* operator->() const { return &(*list_)[i_]; }
    Walker& operator++() {
      ++i_;
      return *this;
    }
    friend bool operator==(const Walker& a, const Walker& b) { return a.i_ == b.i_; }

   private:
    List* list_;
    size_t i_;
  };

  RoutineList() = default;
  RoutineList(const RoutineList&) = delete;
  RoutineList& operator=(const RoutineList&) = delete;

  void push_back(ParticleRoutine routine) {
    if (size_ < kInline)
      inline_[size_] = std::move(routine);
    else
      overflow_.push_back(std::move(routine));
    ++size_;
  }
  // Every routine goes (what it holds is released); the room stays.
  void clear() {
    for (size_t i = 0; i < size_ && i < kInline; ++i) inline_[i] = IPR_ConstantAge{};
    overflow_.clear();
    size_ = 0;
  }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  ParticleRoutine& operator[](size_t i) { return i < kInline ? inline_[i] : overflow_[i - kInline]; }
  const ParticleRoutine& operator[](size_t i) const { return i < kInline ? inline_[i] : overflow_[i - kInline]; }
  ParticleRoutine& front() { return (*this)[0]; }
  ParticleRoutine& back() { return (*this)[size_ - 1]; }
  const ParticleRoutine& front() const { return (*this)[0]; }
  const ParticleRoutine& back() const { return (*this)[size_ - 1]; }
  Walker<false> begin() { return {this, 0}; }
  Walker<false> end() { return {this, size_}; }
  Walker<true> begin() const { return {this, 0}; }
  Walker<true> end() const { return {this, size_}; }

 private:
  size_t size_ = 0;
  ParticleRoutine inline_[kInline];
  std::vector<ParticleRoutine> overflow_;
};

struct EngineParticle {
  EngineParticle() = default;
  // Storage identity: a copy would carry another list's links.
  EngineParticle(const EngineParticle&) = delete;
  EngineParticle& operator=(const EngineParticle&) = delete;

  // Every field back to its value at creation, at `point`; the routine list keeps its storage.
  void Init(Vec3 point);
  void AddRoutine(ParticleRoutine routine) { routines.push_back(std::move(routine)); }
  // Modulation factors back to 1, then each routine in order until one says dead.
  bool Step(float dt);

  float& Age() { return channels[kEngAge]; }
  float& SizeFactor() { return channels[kEngSize]; }
  float& AlphaFactor() { return channels[kEngAlpha]; }
  float& SpinRate() { return channels[kEngSpin]; }
  float& LateralSpread() { return channels[kEngLateral]; }
  float Age() const { return channels[kEngAge]; }
  float SizeFactor() const { return channels[kEngSize]; }
  float AlphaFactor() const { return channels[kEngAlpha]; }
  float SpinRate() const { return channels[kEngSpin]; }
  float LateralSpread() const { return channels[kEngLateral]; }
  bool Has(RainFlag f) const { return (flags & f) != 0; }
  void Set(RainFlag f) { flags |= f; }
  void Clear(RainFlag f) { flags &= ~static_cast<uint32_t>(f); }
  // The texture transform: (u, v) becomes (u su + ou, v sv + ov).
  void SetTexTransform(float su, float sv, float ou, float ov) {
    tex[0] = su;
    tex[1] = sv;
    tex[2] = ou;
    tex[3] = ov;
  }

  // Laid out for the two walks over every particle each frame: the links and the values
  // both walks read first, then the matrix the quads need, then the routines the step runs.
 private:
  friend class EngineParticleList;
  friend class ParticleRef;
  EngineParticle* prev_ = nullptr;
  EngineParticle* next_ = nullptr;
  EngineParticleList* home_ = nullptr;  // the list whose storage it is
  int32_t holds_ = 0;                   // ParticleRefs to it
  bool listed_ = false;                 // in the live list or the new births

 public:
  uint32_t flags = 0;
  Vec3 position, velocity, acceleration;
  float channels[kEngineChannels] = {0, 1, 1, 0, 0};  // age, size, alpha, spin rate, lateral spread
  float factors[kEngineFactors] = {1, 1, 1, 1, 1};
  float tex[4] = {1, 1, 0, 0};  // su, sv, ou, ov
  Matrix matrix;                // orientation and scale of the quad, no translation
  RoutineList routines;
};

}  // namespace zv
