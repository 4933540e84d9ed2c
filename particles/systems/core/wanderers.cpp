/*
 * Wanderers are created by Fill, carry a routine that reads their system's settings, and are moved
 * by Update on a clock scaled by brown_speed. Fireflies add a tracer: after the wanderers have
 * moved, it emits trail particles at their new places and steps its own list. The trail uses part
 * 0 and the fireflies part 1, each with its own look. The tracer reads and writes its own
 * versioned record, and firefly records of version 1 have their single look split in two.
 */
#include "particles/systems/core/wanderers.h"

#include "document/crt_random.h"
#include "render/core/transform_node.h"

namespace zv {
namespace {

float UnitRandom() { return static_cast<float>(CrtRand()) / static_cast<float>(kCrtRandMax); }

constexpr std::string_view kTrailPrefix = "trail_";

}  // namespace

// ---- wanderers

MRV_BrownAnimation::MRV_BrownAnimation() {
  // 100 units at 0.01 make a factor of 1, so the wanderers run on the unscaled time step.
  brown_speed.Assign(100);
  brown_speed.SetScale(0.01f, 0.0f);
}

// brownian_ is left out on purpose of the list: its initialiser then points at the new object's
// parameters, where a plain copy would point at those of the source. A new field has to be added
// here by hand.
MRV_BrownAnimation::MRV_BrownAnimation(const MRV_BrownAnimation& o)
    : StoredLevel(o), count(o.count), motion(o.motion), change_rate(o.change_rate), steer_time(o.steer_time),
      region(o.region), brown_speed(o.brown_speed) {}

void MRV_BrownAnimation::AttachMech(ParticleMech* m) {
  MRV_ParticleSystemCtrl::AttachMech(m);
  UseParts(1);
  Fill();
}

void MRV_BrownAnimation::Reset() {
  MRV_ParticleSystemCtrl::Reset();
  Fill();
}

// Wanderers already present are kept: with 7 of them, a count of 10 adds 3 and a count of 5
// removes the last 2. A count of 0 empties the list.
void MRV_BrownAnimation::Fill() {
  const uint64_t want = count.Get();
  if (particles.size() < want) {
    region.Emit(static_cast<int64_t>(want - particles.size()), particles);
    // The routine holds the address of this object's settings, so changed parameters reach
    // wanderers already under way, and the particles must not outlive the object. No age routine
    // is added, hence they never die.
    for (auto p = particles.BirthsBegin(); p != particles.BirthsEnd(); ++p)
      p->AddRoutine(IPR_Brownian(&brownian_));
    particles.AppendBirths();
  }
  while (particles.size() > want) particles.RemoveBack();
}

// Fill is not called here, so a new count shows only after the next attach, reset or direct call
// of Fill.
void MRV_BrownAnimation::Update(float t) {
  properties.Advance(t);
  particles.Step(brown_speed.Advance(t));
  WriteWandererQuads(0);
}

void MRV_BrownAnimation::WriteWandererQuads(size_t part) {
  if (!mech) return;
  ParticleParts& parts = mech->Parts();
  parts.SetQuadCount(part, static_cast<uint32_t>(particles.size()));
  QuadVertex* out = parts.Lock(part);
  if (!out) return;
  const SpriteFrames* sprite = properties.FirstSprite();
  const float percent = static_cast<float>(properties.size.Get()) / 100;
  // An image 80 wide at size 50 gives w = 40, before the particle's own size factor. Without a
  // sprite both sides are 0 and the quads shrink to points.
  const float w = sprite ? static_cast<float>(sprite->width) * percent : 0.0f;
  const float h = sprite ? static_cast<float>(sprite->height) * percent : 0.0f;
  float uv[8];
  properties.BaseTexCoords(uv);
  // Writing stops at the number of quads the part really holds, which keeps it inside the locked
  // buffer.
  const uint32_t room = parts.QuadCount(part);
  uint32_t written = 0;
  for (const EngineParticle& p : particles) {
    if (written == room) break;
    const float e = w * p.SizeFactor() / 2, f = h * p.SizeFactor() / 2;
    const Vec3 at = p.position;
    const Vec3 corners[4] = {{at.x - e, at.y + f, at.z}, {at.x - e, at.y - f, at.z},
                             {at.x + e, at.y + f, at.z}, {at.x + e, at.y - f, at.z}};
    const uint32_t color = properties.PackColor(p.AlphaFactor());
    for (int v = 0; v < 4; ++v) {
      QuadVertex& q = out[4 * written + v];
      q.x = corners[v].x;
      q.y = corners[v].y;
      q.z = corners[v].z;
      q.color = color;
      q.u = uv[2 * v];
      q.v = uv[2 * v + 1];
    }
    ++written;
  }
  parts.Unlock(part);
}

// ---- the tracer

MRV_ParticleTracer::MRV_ParticleTracer(const MRV_ParticleTracer& o)
    : emitter(o.emitter), rate(o.rate), look(o.look), lifetime(o.lifetime), spread(o.spread), drift(o.drift),
      gravity(o.gravity), invert_gravity(o.invert_gravity) {}

void MRV_ParticleTracer::Emit(float size, float dt, EngineParticleList& wanderers) {
  // InitParticle divides by the lifetime, so nothing is born when it is 0. The trail is still
  // stepped below, which lets particles born earlier run out.
  if (lifetime.Result() > 0) {
    for (const EngineParticle& w : wanderers) {
      emitter.centre.Assign(w.position);
      // A spread of 50 units is 0.5, so a wanderer of size 40 at factor 1 emits within a diameter
      // of 20.
      emitter.diameter = spread.Result() * size * w.SizeFactor();
      // One counter for all: each wanderer receives the rate.
      emitter.Emit(rate.Count(dt), trail);
      for (auto p = trail.BirthsBegin(); p != trail.BirthsEnd(); ++p) InitParticle(*p, w.position, size);
      // The births are moved over for each wanderer in turn; left until after the loop, they would
      // be initialised again around the next wanderer.
      trail.AppendBirths();
    }
  }
  trail.Step(dt);
}

void MRV_ParticleTracer::InitParticle(EngineParticle& p, Vec3 centre, float size) {
  const float life = lifetime.Result();
  p.AddRoutine(IPR_Kinematic{});
  look.InitParticleRoutines(p, IPR_ConstantAge{life}, life);
  // 0 units give -1, 50 give 0 and 100 give 1. At -1 the particle covers the whole way to the
  // centre in its life, gravity aside, and at -0.5 half of it. At 1, with size 40 and a life of 2
  // seconds, it leaves at up to 20 pixels a second.
  const float a = drift.Result();
  if (a > 0) {
    // Up to a x size pixels over its life, in any direction.
    const float length = UnitRandom() * size;
    const float degrees = UnitRandom() * 360;
    p.velocity = TransformCoord({length, 0, 0}, Matrix::RotationZ(DegreesToRadians(-degrees))) * (a / life);
  } else {
    // Closing in on (or, for a between -1 and 0, towards) the wanderer's place at birth.
    p.velocity = (p.position - centre) * (a / life);
  }
  const float g = gravity.Result();
  p.acceleration = {0, invert_gravity.Get() != 0 ? -g : g, 0};
  // Emit steps the trail after the births, so the routines run once before the particle is drawn.
  p.AlphaFactor() = 0;
}

// The reads follow the record's order and must match Write for the current version. Version 1 has
// no look block, only a size between lifetime and spread. Gravity is not in the record and keeps
// its value.
void MRV_ParticleTracer::Read(ReadContext& ctx) {
  const int32_t version = ctx.Int();
  if (version >= 2) {
    const int32_t blockVersion = ctx.Int();
    ctx.archive->ReadWString(&look.texture_name.Value());
    look.ReadBlock(ctx, blockVersion);
  }
  rate.rate.Assign(ctx.UInt());
  rate.rate.Recompute();
  lifetime.Assign(ctx.UInt());
  lifetime.Recompute();
  if (version == 1) look.size.Assign(ctx.UInt());
  spread.Assign(ctx.UInt());
  spread.Recompute();
  drift.Assign(ctx.UInt());
  drift.Recompute();
  invert_gravity.Assign(ctx.Int());
  // This comes after ReadBlock so that it replaces the ramps a version 2 block brought in.
  if (version < 3) {
    look.grow_until.Assign(0);
    look.shrink_from.Assign(0);
    look.fade_in_until.Assign(10);
    look.fade_out_from.Assign(0);
    for (auto* r : {&look.grow_until, &look.shrink_from, &look.fade_in_until, &look.fade_out_from}) r->Recompute();
  }
}

void MRV_ParticleTracer::Write(WriteContext& ctx) const {
  ctx.archive->WriteInt(kVersion);
  ctx.archive->WriteInt(ParticleProps::kVersion);
  ctx.archive->WriteWString(look.texture_name.Get());
  look.WriteBlock(ctx);
  ctx.archive->WriteUInt(rate.rate.Get());
  ctx.archive->WriteUInt(lifetime.Get());
  ctx.archive->WriteUInt(spread.Get());
  ctx.archive->WriteUInt(drift.Get());
  ctx.archive->WriteInt(invert_gravity.Get());
}

// ---- fireflies

bool MRV_Firefly::SetField(std::string_view name, std::string_view text) {
  // The tracer's own fields are tried before those of its look, so the tracer wins a shared name.
  // An empty result means the level has no such field; an unknown name goes on to the base with
  // its prefix intact.
  if (name.starts_with(kTrailPrefix)) {
    const std::string_view own = name.substr(kTrailPrefix.size());
    if (const std::optional<bool> set = SetLevelField(tracer, MRV_ParticleTracer::StoredFields(), own, text))
      return *set;
    if (const std::optional<bool> set = SetLevelField(tracer.look, ParticleProps::StoredFields(), own, text))
      return *set;
  }
  return StoredLevel::SetField(name, text);
}

std::optional<std::string> MRV_Firefly::FieldText(std::string_view name) const {
  if (name.starts_with(kTrailPrefix)) {
    const std::string_view own = name.substr(kTrailPrefix.size());
    // found is kept apart from the text, so a field that is known but yields no text still ends
    // the search. The order matches SetField.
    bool found = false;
    std::optional<std::string> text = LevelFieldText(tracer, MRV_ParticleTracer::StoredFields(), own, &found);
    if (!found) text = LevelFieldText(tracer.look, ParticleProps::StoredFields(), own, &found);
    if (found) return text;
  }
  return StoredLevel::FieldText(name);
}

// The base version is not called, because two looks and two parts are needed. A null mech only
// detaches: no wanderers are added.
void MRV_Firefly::AttachMech(ParticleMech* m) {
  mech = m;
  if (!mech) return;
  mech->LoadLook(properties);
  mech->LoadLook(tracer.look);
  UseParts(2);
  Fill();
}

void MRV_Firefly::Update(float t) {
  properties.Advance(t);
  const float step = brown_speed.Advance(t);
  // The wanderers move first, so the trail starts from their new places; the trail's quads are
  // built last to include this step's births.
  particles.Step(step);
  const float size = static_cast<float>(properties.size.Get());
  if (mech) properties.BuildQuads(particles, mech->Parts(), size, 1);
  tracer.Emit(size, step, particles);
  // The trail's look is never advanced: its image stays on its first frame.
  if (mech) tracer.look.BuildQuads(tracer.trail, mech->Parts(), static_cast<float>(tracer.look.size.Get()), 0);
}

void MRV_Firefly::Render(ParticleDrawTarget& target) {
  tracer.look.Render(target, 0);
  properties.Render(target, 1);
}

// One of the two looks is enough, as both are drawn in the same Render.
bool MRV_Firefly::NeedsBackground() const {
  return properties.glow_mode.Get() >= 2 || tracer.look.glow_mode.Get() >= 2;
}

void MRV_Firefly::ReadTracer(ReadContext& ctx, int32_t) { tracer.Read(ctx); }

void MRV_Firefly::WriteTracer(WriteContext& ctx) const { tracer.Write(ctx); }

void MRV_Firefly::ConvertOlder(ReadContext&, int32_t version) {
  if (version >= 2) return;
  ParticleProps& own = properties;
  ParticleProps& trail = tracer.look;
  trail.images.clear();
  // With images A and B the trail gets a copy of A, and the erase below leaves B to the fireflies.
  // The copy gives each look a link of its own and must be made before the erase.
  if (!own.images.empty()) trail.images.push_back(std::make_unique<KL_ImageFileLink>(*own.images.front()));
  trail.colour.color.Assign(own.colour.color.Get());
  trail.colour.transparency.Assign(own.colour.transparency.Get());
  trail.colour.transparency.Recompute();
  trail.effect = own.effect;
  // The fireflies keep the second image; a record with only one keeps it for both.
  if (own.images.size() >= 2) own.images.erase(own.images.begin());
}

}  // namespace zv
