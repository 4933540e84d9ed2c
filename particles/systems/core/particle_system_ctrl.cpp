/*
 * Runs the frame and reset sequence of the engine-family systems and reads and writes their stored
 * look. An update takes a scaled step from the speed clock, ages the live particles, lets the
 * subclass emit into the same list and only then writes the quads, so births show in the frame
 * that made them. Reset repeats the step and the emission without writing quads. AttachMech
 * supplies the parts that Update fills; without it the particles still move but no quads are
 * built.
 */
#include "particles/systems/core/particle_system_ctrl.h"

#include "document/runtime_factory.h"
#include "document/timeline.h"

namespace zv {

MRV_ParticleSystemCtrl::MRV_ParticleSystemCtrl() {
  // The speed is a percentage: 100 times the scale 0.01 gives factor 1.
  speed.Assign(100);
  speed.SetScale(0.01f, 0.0f);
}

MRV_ParticleSystemCtrl::MRV_ParticleSystemCtrl(const MRV_ParticleSystemCtrl& other)
    : StoredLevel(other), properties(other.properties), speed(other.speed),
      stored_properties_version_(other.stored_properties_version_) {}

bool MRV_ParticleSystemCtrl::SetField(std::string_view name, std::string_view text) {
  // An empty result means the look has no such field and passes the name to the level; a look
  // field's own true or false is final, so a text it refuses is not tried again there.
  if (const std::optional<bool> set = SetLevelField(properties, ParticleProps::StoredFields(), name, text)) return *set;
  return StoredLevel::SetField(name, text);
}

std::optional<std::string> MRV_ParticleSystemCtrl::FieldText(std::string_view name) const {
  bool found = false;
  std::optional<std::string> text = LevelFieldText(properties, ParticleProps::StoredFields(), name, &found);
  // Tested apart from the text, so that a look field without a text is not looked up again in the
  // level.
  if (found) return text;
  return StoredLevel::FieldText(name);
}

void MRV_ParticleSystemCtrl::ListFields(std::vector<FieldInfo>* fields) const {
  ListLevelFields(properties, ParticleProps::StoredFields(), fields);
  StoredLevel::ListFields(fields);
}

MRV_RenderObj* MRV_ParticleSystemCtrl::CreateRuntimeObject() {
  return RuntimeFactory<MRV_ParticleSystemCtrl>::Create(*this);
}

float MRV_ParticleSystemCtrl::Progress() const {
  const MRV_Timing* line = timing.TimeLine();
  return line ? line->GetValue() : 1.0f;
}

int32_t MRV_ParticleSystemCtrl::TimelineState() const {
  const MRV_Timing* line = timing.TimeLine();
  return line ? line->GetState() : kShown;
}

bool MRV_ParticleSystemCtrl::HasContinuousTimeline() const {
  const int32_t kind = timing.Kind();
  return kind != kRandom && kind != kManual && kind != kDependent;
}

int MRV_ParticleSystemCtrl::WarmUpSteps(float warmUpTime) {
  // The comparison is negated because a NaN fails it and so takes the cap, as infinity does; zero
  // or a negative time passes and gives no steps.
  if (!(warmUpTime <= kMaxWarmUpTime)) warmUpTime = kMaxWarmUpTime;  // also NaN
  int steps = 0;
  // The accumulator is single precision, as the stored systems were tuned with: 5 s is
  // 51 steps (fifty 0.1 steps sum to just below 5).
  for (float a = 0; warmUpTime > a; a += kWarmUpStep) ++steps;
  return steps;
}

void MRV_ParticleSystemCtrl::Reset() {
  if (!HasContinuousTimeline()) {
    particles.Clear();
    return;
  }
  const int steps = WarmUpSteps(WarmUpTime());
  for (int i = 0; i < steps; ++i) {
    // Ageing comes before the births, so this step moves only older particles. The fixed 0.1 s
    // does not pass through the speed clock.
    particles.Step(kWarmUpStep);
    Emit(kWarmUpStep);
  }
}

void MRV_ParticleSystemCtrl::AttachMech(ParticleMech* m) {
  mech = m;
  if (mech) mech->LoadLook(properties);
}

void MRV_ParticleSystemCtrl::UseParts(size_t parts) {
  if (!mech) return;
  ParticleParts& p = mech->Parts();
  p.SetPartCount(parts);
  for (size_t i = 0; i < parts; ++i) p.SetQuadCount(i, 0);
}

void MRV_ParticleSystemCtrl::Update(float t) {
  const float step = speed.Advance(t);
  // The look gets the unscaled time, as its frames and spin have clocks of their own; the system's
  // speed changes only the step given to the particles and to Emit.
  properties.Advance(t);
  particles.Step(step);
  Emit(step);
  if (mech) properties.BuildQuads(particles, mech->Parts(), static_cast<float>(properties.size.Get()), 0);
}

void MRV_ParticleSystemCtrl::Render(ParticleDrawTarget& target) { properties.Render(target, 0); }

// ---- stored form

void MRV_ParticleSystemCtrl::ReadLegacyProperties(ReadContext& ctx, int32_t version) {
  ParticleProps& p = properties;
  ReadImageLinks(ctx, &p.images);
  int32_t shape = -1;
  if (version <= 2) {
    shape = ctx.Int();
  } else {
    const int32_t count = ctx.Int();
    if (ctx.archive->AcceptCount(count, 4)) {
      for (int32_t i = 0; i < count && !ctx.Failed(); ++i) {
        const int32_t v = ctx.Int();
        // Only the first index names the shape, but the others must be read too, or the effect
        // link would be read from the wrong place.
        if (i == 0) shape = v;
      }
    }
  }
  if (const char16_t* name = ParticleProps::ShapeName(shape)) p.texture_name.Assign(name);
  ReadFileLink(ctx, &p.effect);
  p.frame_speed.Assign(ctx.UInt());
  p.frame_speed.Recompute();
  p.size.Assign(ctx.UInt());
  p.colour.color.Assign(static_cast<uint32_t>(ctx.Int()));
  p.colour.transparency.Assign(ctx.UInt());
  p.colour.transparency.Recompute();
  // Later versions append to the record: version 1 ends at the transparency, 2 and 3 add the
  // direction and flips, and 4 adds the speed.
  if (version >= 2) {
    p.frame_direction.Assign(ctx.Int());
    p.flip_vertical.Assign(ctx.Int());
    p.flip_horizontal.Assign(ctx.Int());
  }
  if (version >= 4) {
    speed.Assign(ctx.UInt());
    speed.Recompute();
  }
}

void MRV_ParticleSystemCtrl::ReadPropertiesVersion(ReadContext& ctx, int32_t) {
  // Needed by ReadProperties, so this field has to stay ahead of the block in StoredFields.
  stored_properties_version_ = ctx.ParamValue();
}

void MRV_ParticleSystemCtrl::WritePropertiesVersion(WriteContext& ctx) const {
  ctx.archive->WriteParamValue(ParticleProps::kVersion);
}

void MRV_ParticleSystemCtrl::ReadProperties(ReadContext& ctx, int32_t) {
  properties.ReadBlock(ctx, stored_properties_version_);
}

void MRV_ParticleSystemCtrl::WriteProperties(WriteContext& ctx) const { properties.WriteBlock(ctx); }

}  // namespace zv
