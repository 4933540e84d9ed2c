/*
 * Runs particles as lists of routines and manages the storage they live in. Birth takes a slot
 * from the free ring or a chunk and links it to the births; AppendBirths or PrependBirths moves
 * these to the live chain, which Step walks, killing a particle when one of its routines returns
 * false. A slot goes back to the ring once the particle is dead and no ParticleRef holds it,
 * whichever comes last. Channels persist between steps while factors restart at 1, so the order of
 * routines matters.
 */
#include "particles/systems/core/engine_particle.h"

#include <cmath>

#include "document/crt_random.h"
#include "particles/systems/core/engine_particle_list.h"
#include "render/core/transform_node.h"

namespace zv {
namespace {

float UnitRandom() { return static_cast<float>(CrtRand()) / static_cast<float>(kCrtRandMax); }

// The position must move first, with the old velocity: speed 10 and acceleration 2 over one second
// move 11, then the speed becomes 12.
void Advance(Vec3& position, Vec3& velocity, Vec3 acceleration, float dt) {
  const float half = dt * dt / 2;
  position.x += velocity.x * dt + acceleration.x * half;
  position.y += velocity.y * dt + acceleration.y * half;
  position.z += velocity.z * dt + acceleration.z * half;
  velocity.x += acceleration.x * dt;
  velocity.y += acceleration.y * dt;
  velocity.z += acceleration.z * dt;
}

// A wanderer's course: 75 to 100 pixels per second in any direction of the screen.
Vec3 WanderVelocity() {
  const float length = UnitRandom() * 25 + 75;
  return RandomDirectionZ(length, 0.0f, 360.0f);
}

Vec3 Divided(Vec3 v, float d) { return {v.x / d, v.y / d, v.z / d}; }

float ChangeInterval(const UINTSclaleTo<float>& changeRate) {
  const float mean = 1.0f / changeRate.Result();
  // Spreads the interval from half to one and a half times the mean: a rate of 0.5 gives 1 to 3
  // seconds.
  return UnitRandom() * (1.5f * mean - 0.5f * mean) + 0.5f * mean;
}

}  // namespace

// ---- references

ParticleRef::ParticleRef(EngineParticle* p) : p_(p) {
  if (p_) ++p_->holds_;
}

void ParticleRef::Release() {
  if (!p_) return;
  EngineParticle* p = p_;
  p_ = nullptr;
  // A particle still listed is left to Kill; only the last reference to a dead one returns the
  // slot.
  if (--p->holds_ == 0 && !p->listed_ && p->home_) p->home_->Recycle(p);
}

// ---- conditions and actions

bool PRC_CrossLine::Test(float, const EngineParticle& p) const {
  return b_ * p.position.y + a_ * p.position.x + c_ < 0;
}

bool PRC_OR::Test(float dt, const EngineParticle& p) const {
  for (const auto& member : members_)
    if (member && member->Test(dt, p)) return true;
  return false;
}

// The corners must go round so that the inside is positive on each edge. With C0 (0,0), C2 (10,0),
// C3 (10,10) and C1 (0,10), the first edge gives 50 for (5,5) and -10 for (5,-1), which is
// outside. Points on an edge give 0 and count as inside.
PRC_CrossQuad::PRC_CrossQuad(const MediaQuad& quad) {
  const Vec3 c0 = quad.corners[0].Get(), c1 = quad.corners[1].Get();
  const Vec3 c2 = quad.corners[2].Get(), c3 = quad.corners[3].Get();
  for (auto [p, q] : {std::pair{c0, c2}, {c2, c3}, {c3, c1}, {c1, c0}})
    Add(KL_SafePtr<RoutineCondition>(new PRC_CrossLine(PRC_CrossLine::Through(p, q))));
}

bool PRA_RainMerge::Apply(EngineParticle& a, const ParticleRef& b) const {
  if (a.Has(kRainMerging) || a.Has(kRainLanding)) return false;
  if (!b || b->Has(kRainMerging) || b->Has(kRainLanding)) return true;
  // The reference keeps the partner's slot from reuse during the slide, even if the partner dies.
  // The motion is zeroed so that a kinematic routine does not add to the slide.
  a.AddRoutine(IPR_RainMerge{b, 0.1f});
  a.Set(kRainMerging);
  a.velocity = {};
  a.acceleration = {};
  return false;
}

// ---- routines

bool IPR_ConstantAge::Step(float dt, EngineParticle& p) {
  // Routines later in the list see the new age in the same step; earlier ones still see the old.
  p.Age() += dt;
  return lifetime > p.Age();
}

bool IPR_Kinematic::Step(float dt, EngineParticle& p) {
  Advance(p.position, p.velocity, p.acceleration, dt);
  return true;
}

// Driven by age rather than dt, so it also works where age is a distance. With remaining 1, rate
// -2 and age steps of 0.4 it adds -0.8, then the clipped -0.2; remaining ends below zero, which
// stops it. A last_age ahead of the current age acts as a delay.
bool IPR_Increment::Step(float, EngineParticle& p) {
  const float age = p.Age();
  if (!(remaining > 0 && age > last_age)) return true;
  const float d = static_cast<float>(std::fabs(static_cast<double>(rate) * (static_cast<double>(age) - last_age)));
  last_age = age;
  p.channels[channel] += std::copysign(d < remaining ? d : remaining, rate);
  remaining -= d;
  return true;
}

// With y0 0, y1 1, t0 2 and t1 4, age 3 gives 0.5. Equal times never reach the division, since age
// is then either past t1 or not past t0.
bool IPR_IncrementM::Step(float, EngineParticle& p) {
  const float age = p.Age();
  float m = y0;
  if (age > t1)
    m = y1;
  else if (t0 < age)
    m = y0 + (y1 - y0) * (t0 - age) / (t0 - t1);
  p.factors[channel] *= m;
  return true;
}

bool IPR_Harmonic::Step(float dt, EngineParticle& p) {
  clock += dt;
  p.factors[channel] *= std::cos(frequency * clock) * amplitude;
  return true;
}

IPR_Perlin::IPR_Perlin(float f, float a) : frequency(f), amplitude_argument(a) {
  // The remainder keeps the square small: with 32767 as the largest draw, the seed is at most
  // 1073610758, inside 32 bits.
  const int32_t r = CrtRand() % kCrtRandMax;
  seed = r * r + 2;
}

NoiseParams IPR_Perlin::Noise() const {
  NoiseParams n;
  n.persistence = 0.5;
  n.frequency = frequency;
  n.unused = Amplitude();
  n.octaves = 3;
  n.seed = seed;
  return n;
}

bool IPR_Perlin::Step(float dt, EngineParticle& p) {
  clock += dt;
  p.factors[channel] = static_cast<float>(p.factors[channel] * Noise().Sample2D(clock, 0) * Amplitude());
  return true;
}

// Keeps pointers to the path's chords and to the speed and width parameters, so these must outlive
// the particle, and changes to the parameters act from the next step.
IPR_PathTracker::IPR_PathTracker(const SplinePath& path, const MediaSpeedParam& speedParam,
                                 const MediaParamTB<uint32_t>& widthParam, float speedJitter)
    : length(path.TotalLength()), speed(&speedParam), width(&widthParam), chords(&path.Chords()) {
  // A jitter value of 0.5 gives factors from 1 to 1.5; a value of 1 gives exactly 1.
  speed_factor = 2 - (UnitRandom() * (1 - speedJitter) + speedJitter);
}

bool IPR_PathTracker::Step(float dt, EngineParticle& p) {
  const float d = speed_factor * dt * (speed ? speed->Factor() : 0.0f);
  p.Age() += d;
  if (!chords) return false;
  // Harmonic and noise routines must come earlier in the list to sway the particle, because the
  // factor is back at 1 when a step begins.
  const float offset =
      p.factors[kPathOffsetFactor] * p.LateralSpread() * static_cast<float>(width ? width->Get() : 0u);
  // The cursor is rebuilt for each step; only its index and distance are kept in the routine.
  SplineTracker cursor(chords);
  cursor.index = chord;
  cursor.travelled = travelled;
  const bool on = cursor.Advance(d, offset, &p.position, &p.velocity);
  chord = static_cast<uint32_t>(cursor.index);
  travelled = cursor.travelled;
  return on;
}

IPR_Brownian::IPR_Brownian(const WandererSettings* s) : settings(s) {
  velocity = WanderVelocity();
  // This constructor needs real settings with a change rate, while a default-made routine has none
  // and Step leaves its particle alone.
  change_timer = ChangeInterval(*settings->change_rate);
}

bool IPR_Brownian::Step(float dt, EngineParticle& p) {
  if (!settings) return true;
  const Vec3 first = settings->region->corners[0].Get(), last = settings->region->corners[3].Get();
  const float left = first.x, top = first.y, right = last.x, bottom = last.y;
  const float steer = settings->steer_time->Result();
  const Vec3 at = p.position;
  if (at.y > bottom || at.y < top || at.x < left || at.x > right) {
    // Steers back once on leaving, and again only when the previous steering has run out.
    // Re-aiming at each step outside would keep restarting the timer.
    if (inside || (acceleration.x == 0 && acceleration.y == 0 && acceleration.z == 0)) {
      const Vec3 u = Normalize({(left + right) / 2 - at.x, (top + bottom) / 2 - at.y, 0 - at.z});
      steer_timer = steer;
      // Reaches the wanted velocity after the steer time: from -50 to 100 in 0.5 seconds needs an
      // acceleration of 300.
      acceleration = Divided(u * 100 - velocity, steer);
    }
    inside = false;
  } else {
    inside = true;
  }
  change_timer -= dt;
  if (change_timer < 0) {
    change_timer = ChangeInterval(*settings->change_rate);
    // The timer also runs outside, but no new course is taken there, so the way back is not
    // overridden.
    if (inside) {
      const Vec3 target = WanderVelocity();
      steer_timer = steer;
      acceleration = Divided(target - velocity, steer);
    }
  }
  // The steering acts for the steer time, not for whole steps only: a step longer than
  // what is left of it (or than the whole steer time, at a low frame rate) still turns the
  // wanderer, by the part of the step that was left.
  float active = dt;
  steer_timer -= dt;
  const bool ends = steer_timer < 0;
  if (ends) {
    active = dt + steer_timer > 0 ? dt + steer_timer : 0.0f;
    steer_timer = 0;
  }
  // Scales the displacement only; the stored velocity stays unscaled, so the steering works the
  // same at each motion setting.
  const float m = settings->motion->Result();
  // With 0.04 of a 0.1 step left, reach is 0.04 * 0.08 = 0.0032: 0.0008 while accelerating plus
  // 0.0024 coasting on the speed gained.
  const float reach = active * (dt - active / 2);  // dt^2 / 2 when it acts all step
  p.position.x += (velocity.x * dt + acceleration.x * reach) * m;
  p.position.y += (velocity.y * dt + acceleration.y * reach) * m;
  p.position.z += (velocity.z * dt + acceleration.z * reach) * m;
  velocity.x += acceleration.x * active;
  velocity.y += acceleration.y * active;
  velocity.z += acceleration.z * active;
  if (ends) acceleration = {};
  return true;
}

bool IPR_InteractionRoutine::Step(float dt, EngineParticle& p) {
  if (!condition || !action || !condition->Test(dt, p)) return true;
  return action->Apply(p, ParticleRef());
}

bool IPR_RainInteractionRoutine::Step(float dt, EngineParticle& p) {
  if (p.Has(kRainLanding)) return true;
  if (!condition || !action || !condition->Test(dt, p)) return true;
  return action->Apply(p, ParticleRef());
}

bool IPR_RainFall::Step(float dt, EngineParticle& p) {
  if (dt >= remaining) {
    remaining = 0;
    p.Clear(kRainLanding);
    // The routine stays in the list and passes here on each later step, so without this test it
    // would undo the fade of a merging drop.
    if (!p.Has(kRainMerging)) p.AlphaFactor() = 1;
    return true;
  }
  // The share of the gap closed grows as time runs out, which makes the approach even: 0.1 of 0.4
  // seconds closes a quarter, the next 0.1 a third of the rest.
  const float k = 1 - dt / remaining;
  remaining -= dt;
  p.position = target - (target - p.position) * k;
  p.AlphaFactor() = 1 - (1 - p.AlphaFactor()) * k;
  return true;
}

IPR_RainDynamic::IPR_RainDynamic(Vec3 g) : gravity(g) { Redraw(); }

void IPR_RainDynamic::Redraw() {
  // Drag falls between 1 and 20, the time to the next draw between 0.1 and 1 second.
  drag = UnitRandom() * 19 + 1;
  clock = 0;
  switch_time = UnitRandom() * 0.9f + 0.1f;
}

bool IPR_RainDynamic::Step(float dt, EngineParticle& p) {
  if (!p.Has(kRainRunning) || p.Has(kRainMerging) || p.Has(kRainLanding)) return true;
  const float s = p.SizeFactor();
  if (s > 1) {
    p.acceleration = gravity;
  } else if (s > 0 && Dot(p.velocity, gravity) >= 0) {
    // Drag grows with the inverse cube of the size: a drop of size 0.5 feels eight times that of
    // size 1.
    p.acceleration = gravity - p.velocity * (drag / (s * s * s));
  } else {
    // Held (moving against the pull, or a drop with no size left to weigh on the drag).
    p.acceleration = {};
    p.velocity = {};
  }
  // Mass is lost by distance run, 0.1 for 100 pixels, and only above size 0.7.
  if (s > 0.7f) p.SizeFactor() = s - Length(p.velocity) * dt * 0.001f;
  if (clock > switch_time)
    Redraw();
  else
    clock += dt;
  return true;
}

bool IPR_RainMerge::Step(float dt, EngineParticle& p) {
  EngineParticle* other = partner.Get();
  // A partner that has died still counts as present, since the reference holds its slot; only an
  // empty reference ends the drop here.
  if (!other) return false;
  if (dt > remaining) {
    const float a = other->SizeFactor(), b = p.SizeFactor();
    // Adds volumes, not sizes: two drops of size 1 make one of 1.26. Above 1 the partner falls
    // freely in IPR_RainDynamic.
    const float grown = std::cbrt(a * a * a + b * b * b);
    other->SizeFactor() = grown < 1.3f ? grown : 1.3f;
    // A partner already running just grows; its texture and matrix were switched when it started.
    if (other->Has(kRainRunning)) return false;
    other->Set(kRainRunning);
    other->SetTexTransform(0.5f, 0.5f, 0, 0);
    other->matrix = Matrix::Identity();
    return false;
  }
  const float k = 1 - dt / remaining;
  remaining -= dt;
  p.AlphaFactor() *= k;
  // Reads the partner's position afresh, so the slide follows one that moves.
  p.position = other->position - (other->position - p.position) * k;
  return true;
}

// ---- the particle

void EngineParticle::Init(Vec3 point) {
  matrix = Matrix::Identity();
  position = point;
  velocity = acceleration = {};
  for (int k = 0; k < kEngineChannels; ++k) channels[k] = (k == kEngSize || k == kEngAlpha) ? 1.0f : 0.0f;
  for (float& f : factors) f = 1;
  SetTexTransform(1, 1, 0, 0);
  flags = 0;
  routines.clear();
}

bool EngineParticle::Step(float dt) {
  for (float& f : factors) f = 1;
  // Taken once, so a routine added during the step first runs in the next one.
  const size_t n = routines.size();
  for (size_t i = 0; i < n; ++i)
    if (!std::visit([&](auto& r) { return r.Step(dt, *this); }, routines[i])) return false;
  return true;
}

// ---- the list

EngineParticleList::~EngineParticleList() {
  // Makes Recycle ignore the slots that these releases free.
  closing_ = true;
  // Routines first: what they hold (merge partners) points into these chunks.
  size_t left = used_;
  for (size_t k = 0; k < chunks_.size(); ++k)
    for (size_t i = 0; i < chunk_sizes_[k] && left > 0; ++i, --left) chunks_[k][i].routines.clear();
}

void EngineParticleList::Link(Chain& c, EngineParticle* p) {
  p->prev_ = c.tail;
  p->next_ = nullptr;
  (c.tail ? c.tail->next_ : c.head) = p;
  c.tail = p;
  ++c.size;
}

void EngineParticleList::Unlink(Chain& c, EngineParticle* p) {
  (p->prev_ ? p->prev_->next_ : c.head) = p->next_;
  (p->next_ ? p->next_->prev_ : c.tail) = p->prev_;
  p->prev_ = p->next_ = nullptr;
  --c.size;
}

EngineParticle* EngineParticleList::NewStorage() {
  if (used_ == capacity_) {
    // Each new chunk equals the capacity so far, so a first chunk of 4 is followed by 4, 8 and 16.
    // Old chunks stay where they are, which keeps links and references valid.
    const size_t chunk = capacity_ == 0 ? kFirstChunk : capacity_;
    chunks_.push_back(std::make_unique<EngineParticle[]>(chunk));
    chunk_sizes_.push_back(chunk);
    capacity_ += chunk;
    // The ring can hold every particle; its waiting entries move to the front.
    std::vector<EngineParticle*> ring(capacity_, nullptr);
    for (size_t i = 0; i < free_count_; ++i) ring[i] = free_[(free_head_ + i) % free_.size()];
    free_ = std::move(ring);
    free_head_ = 0;
  }
  // The slot `used_` lies in the last chunk: every chunk before it is full.
  EngineParticle* p = &chunks_.back()[used_ - (capacity_ - chunk_sizes_.back())];
  p->home_ = this;
  ++used_;
  return p;
}

EngineParticle* EngineParticleList::TakeFree() {
  if (free_count_ == 0) return nullptr;
  // The slot that has waited longest is reused first.
  EngineParticle* p = free_[free_head_];
  free_head_ = (free_head_ + 1) % free_.size();
  --free_count_;
  return p;
}

// Returns null when the list has no room. The newborn is not stepped until the births join the
// live chain.
EngineParticle* EngineParticleList::Birth(Vec3 at) {
  if (Room() == 0) return nullptr;
  EngineParticle* p = TakeFree();
  if (!p) p = NewStorage();
  p->Init(at);
  p->listed_ = true;
  Link(births_, p);
  return p;
}

void EngineParticleList::AppendBirths() {
  if (!births_.head) return;
  births_.head->prev_ = live_.tail;
  (live_.tail ? live_.tail->next_ : live_.head) = births_.head;
  live_.tail = births_.tail;
  live_.size += births_.size;
  births_ = {};
}

void EngineParticleList::PrependBirths() {
  if (!births_.head) return;
  // The births keep their own order and go in front as one block.
  births_.tail->next_ = live_.head;
  (live_.head ? live_.head->prev_ : live_.tail) = births_.tail;
  live_.head = births_.head;
  live_.size += births_.size;
  births_ = {};
}

// The particle must be unlinked first, as its links are not touched here. If references remain,
// the last Release recycles it.
void EngineParticleList::Kill(EngineParticle* p) {
  p->listed_ = false;
  // Its routines go now: what they held (a merge partner) is free again.
  p->routines.clear();
  if (p->holds_ == 0) Recycle(p);
}

void EngineParticleList::Recycle(EngineParticle* p) {
  if (closing_) return;
  // The ring has a slot for each particle of the list, so waiting entries are not overwritten.
  free_[(free_head_ + free_count_) % free_.size()] = p;
  ++free_count_;
}

void EngineParticleList::Step(float dt) {
  for (EngineParticle* p = live_.head; p;) {
    // Read before the step, because Unlink clears the links of a particle that dies.
    EngineParticle* next = p->next_;
    if (!p->Step(dt)) {
      Unlink(live_, p);
      Kill(p);
    }
    p = next;
  }
}

void EngineParticleList::Clear() {
  for (Chain* c : {&live_, &births_})
    while (c->head) {
      EngineParticle* p = c->head;
      Unlink(*c, p);
      Kill(p);
    }
}

void EngineParticleList::RemoveBack() {
  if (!live_.tail) return;
  // The tail is the newest particle when births are appended, the oldest when they are prepended.
  EngineParticle* p = live_.tail;
  Unlink(live_, p);
  Kill(p);
}

}  // namespace zv
