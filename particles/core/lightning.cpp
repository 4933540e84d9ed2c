/*
 * Grows a jagged, branching bolt from random numbers and writes it as textured quads. GenerateBolt
 * hangs the branch slots in a tree with PlaceSlots, then BuildBolt lays the main line into the
 * shared points pool and calls itself for branches; lines records which stretch of the pool
 * belongs to which line. Update builds a new bolt when a visible phase begins, but refills the
 * quads each frame because brightness keeps changing. The counts from CountBolt must agree with
 * what BoltWriter writes. The order of random draws is part of the shape: moving one changes the
 * bolt a seed gives.
 */
#include "particles/core/lightning.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "document/class_registry.h"
#include "document/timeline.h"
#include "particles/core/fireworks.h"
#include "particles/core/plane_math.h"
#include "render/core/noise.h"

namespace zv {
namespace {

float Uniform(CrtRandom& random) { return static_cast<float>(random.Next()) / 32767.0f; }

Vec3 Midpoint(Vec3 a, Vec3 b) { return (a + b) * 0.5f; }

void SetUV(QuadVertex& v, float u, float w) {
  v.u = u;
  v.v = w;
}

// The brightness rule of one frame: the flicker noise is the same for every point.
struct AlphaRule {
  int32_t state = kShown;
  float p = 1.0f;
  float shown = 1.0f;

  float At(float fade) const {
    switch (state) {
      case kFadingOut: return p * p;
      case kShown: return shown;
      // Light runs from the line's end back to its start, as fade is 0 at the start and largest at
      // the end. A point with fade 0.5 has (0.3 + 0.5 - 0.666) * 3 = 0.4 at p = 0.3 and is full
      // once p passes 0.5; fade 1 is full from the beginning.
      case kFadingIn: return p > 1.0f - fade ? 1.0f : (p + fade - 0.666f) * 3.0f;
      default: return p;
    }
  }
};

// Reads last_time for the flicker, so Update has to store the time before any brightness is asked
// for. With a flicker value of 0 the shown brightness stays 1; with 1 and a noise of 0 it is 0.5.
AlphaRule RuleOf(const KL_LightningGN& g) {
  AlphaRule rule;
  const MRV_Timing* line = g.timing.TimeLine();
  rule.state = line ? line->GetState() : kShown;
  rule.p = TimeLineValueOf(g);
  // The flicker: octave noise over the object's time, deeper with the flicker value.
  if (rule.state == kShown)
    rule.shown = 1.0f - static_cast<float>((OctaveNoise1D(4, g.last_time * 1000.0, 75.0, 0.5) + 1.0) *
                                           g.flicker.Result() * 0.5);
  return rule;
}

// Writes the quads of a bolt and its branches in drawing order: a branch before the
// segment it starts at, each segment joined to the one before it.
class BoltWriter {
 public:
  // The writer keeps references, so the rule, the colours and the layers must outlive it. Its
  // three quad indices are members, so they run on through the recursion and branches do not
  // overwrite their parent's quads.
  BoltWriter(const KL_LightningGN& lightning, QuadLayers& layers, const AlphaRule& alpha, const ColorAlphaParam& core,
             const ColorAlphaParam& glow, float c, float g, float aspect)
      : lightning_(lightning), layers_(layers), alpha_(alpha), core_(core), glow_(glow), c_(c), g_(g), a_(aspect) {}

  // Needs the layers locked and sized. A bolt of 5 points takes 4 segments and 2 caps in the core
  // layer, 4 quads in the glow layer and 2 in the ends layer, and its branches add their own.
  void Write(std::span<const BoltPoint> bolt) {
    if (bolt.size() < 2) return;
    const BoltPoint& first = bolt.front();
    if (first.branch != kNoBranch) Write(lightning_.BranchOf(first));
    float u = 0;
    {
      // The start cap reaches half a width outwards, away from the second point. It runs against
      // the bolt, so its sides are swapped and v goes 0, 1 here where the segments have 1, 0.
      const float w = c_ * first.width;
      const float length = 0.5f * w;
      Quad q = MakeSegmentQuad(first.position, UnitOr0(first.position - bolt[1].position) * length, length, w, w);
      SetUV(q[0], u, 0);
      SetUV(q[1], u, 1);
      SetUV(q[2], u + 0.5f * a_, 0);
      SetUV(q[3], u + 0.5f * a_, 1);
      SetQuadColor(q, PackColor(core_, alpha_.At(first.fade)));
      layers_.SetQuad(kCoreLayer, core_index_++, q);
      End(first);
    }
    // A segment is held back until the next one is known, because joining moves its end vertices.
    // Its index is kept with it, since branches may take indices in between.
    Quad previous_core{}, previous_glow{};
    uint32_t previous_core_index = 0, previous_glow_index = 0;
    bool have_previous = false;
    for (size_t j = 1; j < bolt.size(); ++j) {
      const BoltPoint& p = bolt[j - 1];
      const BoltPoint& q = bolt[j];
      if (q.branch != kNoBranch) Write(lightning_.BranchOf(q));
      const Vec3 d = q.position - p.position;
      const float length = d.Length();
      Quad core = MakeSegmentQuad(p.position, d, length, p.width * c_, q.width * c_);
      Quad glow = MakeSegmentQuad(p.position, d, length, p.width * g_, q.width * g_);
      // A core of no width has no texture length to measure u by.
      const float du = c_ > 0 ? a_ * length / c_ * q.width : 0.0f;
      // Core and glow share u, measured by the core. With aspect 0.5, core width 10, length 40 and
      // point width 1, du is 2: the image repeats twice along the segment.
      for (Quad* quad : {&core, &glow}) {
        SetUV((*quad)[0], u, 1);
        SetUV((*quad)[1], u, 0);
        SetUV((*quad)[2], u + du, 1);
        SetUV((*quad)[3], u + du, 0);
      }
      const float a = alpha_.At(p.fade);
      SetQuadColor(core, PackColor(core_, a));
      SetQuadColor(glow, PackColor(glow_, a));
      if (have_previous) {
        Join(previous_core, core);
        Join(previous_glow, glow);
        layers_.SetQuad(kCoreLayer, previous_core_index, previous_core);
        layers_.SetQuad(kGlowLayer, previous_glow_index, previous_glow);
      }
      previous_core = core;
      previous_glow = glow;
      previous_core_index = core_index_++;
      previous_glow_index = glow_index_++;
      have_previous = true;
      u += du;
    }
    // The last segment has no successor to join, so it is still waiting to be written.
    if (have_previous) {
      layers_.SetQuad(kCoreLayer, previous_core_index, previous_core);
      layers_.SetQuad(kGlowLayer, previous_glow_index, previous_glow);
    }
    const BoltPoint& last = bolt.back();
    const float w = c_ * last.width;
    const float length = 0.7f * w;
    Quad q = MakeSegmentQuad(last.position, UnitOr0(last.position - bolt[bolt.size() - 2].position) * length, length,
                             w, w);
    SetUV(q[0], u, 1);
    SetUV(q[1], u, 0);
    SetUV(q[2], u + 0.7f * a_, 1);
    SetUV(q[3], u + 0.7f * a_, 0);
    SetQuadColor(q, PackColor(core_, alpha_.At(last.fade)));
    layers_.SetQuad(kCoreLayer, core_index_++, q);
    End(last);
  }

 private:
  // The end vertices of one segment and the start vertices of the next meet halfway.
  static void Join(Quad& before, Quad& after) {
    // Vertices 2 and 3 end a segment and 0 and 1 start the next. Positions alone are averaged,
    // which closes the gap at a bend; texture coordinates and colours stay.
    for (int k = 0; k < 2; ++k) {
      QuadVertex& e = before[2 + k];
      QuadVertex& s = after[k];
      const Vec3 m = Midpoint({e.x, e.y, e.z}, {s.x, s.y, s.z});
      e.x = s.x = m.x;
      e.y = s.y = m.y;
      e.z = s.z = m.z;
    }
  }

  void End(const BoltPoint& point) {
    const float side = point.width * g_;
    Quad q = MakeQuad(point.position.x, point.position.y, point.position.z, side, side);
    SetQuadColor(q, PackColor(glow_, alpha_.At(point.fade)));
    layers_.SetQuad(kEndsLayer, ends_index_++, q);
  }

  const KL_LightningGN& lightning_;
  QuadLayers& layers_;
  const AlphaRule& alpha_;
  const ColorAlphaParam& core_;
  const ColorAlphaParam& glow_;
  float c_, g_, a_;
  uint32_t core_index_ = 0, glow_index_ = 0, ends_index_ = 0;
};

}  // namespace

KL_LightningGN::KL_LightningGN() = default;

void KL_LightningGN::PrepareRuntime(QuadLayers* layers) {
  // The bolt comes first because it sets most_points_ and slots_, from which the layer sizes below
  // are taken.
  GenerateBolt();
  if (!layers) return;
  layers->SetLayerCount(3);
  // The layers hold the largest bolt from the start, so no strike grows them; nothing is
  // drawn before the first update writes the quads.
  const auto most = static_cast<uint32_t>(most_points_);
  const auto most_lines = static_cast<uint32_t>(1 + slots_.size());
  // A line of n points needs n - 1 segments and 2 caps, so n + 1 core quads; summed up, that is
  // points plus lines. A slot yields at most one branch, hence one line per slot besides the main
  // one.
  layers->SetQuadCount(kCoreLayer, most + most_lines);
  layers->SetQuadCount(kGlowLayer, most);
  layers->SetQuadCount(kEndsLayer, 2 * most_lines);
  for (size_t layer : {kCoreLayer, kGlowLayer, kEndsLayer}) layers->SetQuadCount(layer, 0);
}

void KL_LightningGN::Update(float t, QuadLayers* layers) {
  last_time = t;
  const MRV_Timing* line = timing.TimeLine();
  // Hiding clears the flag, so the next visible frame strikes anew. Without a time line the bolt
  // is built once and kept.
  if (line && line->GetState() == kHidden) {
    generated = 0;
  } else if (!generated) {
    GenerateBolt();
    generated = 1;
  }
  FillBoltQuads(layers);
}

void KL_LightningGN::GenerateBolt() {
  CrtRandom own(seed.Get());
  // The own generator is seeded afresh at each call, so with new_shape at 0 the same settings give
  // the same bolt again.
  CrtRandom& random = new_shape.Get() == 0 ? own : ProcessRandom();
  points.clear();
  lines.clear();
  // Sub-branch slots hang from top slots and twigs from sub-branch slots: none without them.
  const uint32_t n1 = std::min(branches.Get(), kMaxSlots);
  const uint32_t n2 = n1 > 0 ? std::min(sub_branches.Get(), kMaxSlots) : 0;
  const uint32_t n3 = n2 > 0 ? std::min(twigs.Get(), kMaxSlots) : 0;
  const uint32_t passes = std::min(detail.Get(), kMaxDetail);
  PlaceSlots(random, n1, n2, n3);
  // Room for the largest bolt these numbers can make (every slot a branch, each level one
  // pass fewer, within the bound on points), so that no later bolt grows the storage.
  const size_t line_points = size_t{2} << passes;
  // Passes double the segments and smoothing leaves 2 << passes points. For 3 passes and 2, 1 and
  // 0 slots the bound is 16 + 2 * 8 + 1 * 4 = 36.
  size_t most = line_points;
  uint32_t level_passes = passes;
  for (const uint32_t level_slots : {n1, n2, n3}) {
    level_passes = level_passes > 0 ? level_passes - 1 : 0;
    most += size_t{level_slots} * (size_t{2} << level_passes);
  }
  most_points_ = std::min(most, kMaxPoints);
  points.reserve(most_points_);
  lines.reserve(1 + slots_.size());
  // Before smoothing a line has half as many points plus one: 9 for 3 passes.
  displaced_.reserve(line_points / 2 + 1);
  next_.reserve(line_points / 2 + 1);
  budget_ = kMaxPoints;
  BuildBolt(random, start.Get(), end.Get(), passes, 1.0f, 0, static_cast<uint32_t>(std::min<size_t>(n1, slots_.size())),
            1.0f);
}

void KL_LightningGN::PlaceSlots(CrtRandom& random, uint32_t n1, uint32_t n2, uint32_t n3) {
  slots_.clear();
  if (n1 == 0) return;
  // Each twig slot goes to a sub-branch slot and each sub-branch slot to a top slot, drawn
  // in that order; a slot's children keep the order they were drawn in.
  std::array<uint32_t, kMaxSlots> twig_owner{}, mid_owner{}, mid_at{};
  // The remainder cannot divide by zero, as n3 is above zero only when n2 is.
  for (uint32_t i = 0; i < n3; ++i) twig_owner[i] = static_cast<uint32_t>(random.Next()) % n2;
  for (uint32_t i = 0; i < n2; ++i) mid_owner[i] = static_cast<uint32_t>(random.Next()) % n1;
  slots_.resize(size_t{n1} + n2 + n3);
  uint32_t next = n1;
  // Children of one slot lie side by side, so a first index and a count describe them. With n1 = 2
  // and sub-branch owners 1, 0, 1, slot 0 gets place 2 and slot 1 gets places 3 and 4, while
  // mid_at becomes 1, 0, 2.
  for (uint32_t t = 0; t < n1; ++t) {
    slots_[t].first_child = next;
    for (uint32_t i = 0; i < n2; ++i)
      if (mid_owner[i] == t) mid_at[next++ - n1] = i;
    slots_[t].child_count = next - slots_[t].first_child;
  }
  for (uint32_t place = 0; place < n2; ++place) {
    BranchSlot& mid = slots_[n1 + place];
    mid.first_child = next;
    // Twigs name their owner by its drawn number, but the sub-branches have been regrouped since;
    // mid_at leads from the place back to that number.
    for (uint32_t j = 0; j < n3; ++j)
      if (twig_owner[j] == mid_at[place]) ++next;
    mid.child_count = next - mid.first_child;
  }
}

// Adds the line from s to e to the pool, then its branches, and returns the line's number. w
// scales the width at the start, and g is the fade reached at the end. displaced_ and next_ are
// shared by all levels, which works because a line is finished with them before its first branch
// is built.
uint32_t KL_LightningGN::BuildBolt(CrtRandom& random, Vec3 s, Vec3 e, uint32_t passes, float w, uint32_t first_slot,
                                   uint32_t slot_count, float g) {
  displaced_.clear();
  displaced_.push_back(s);
  displaced_.push_back(e);
  const float jag = jaggedness.Result();
  for (uint32_t pass = 0; pass < passes; ++pass) {
    next_.clear();
    for (size_t j = 0; j + 1 < displaced_.size(); ++j) {
      const Vec3 p = displaced_[j], q = displaced_[j + 1];
      const Vec3 d = q - p;
      const Vec3 n{d.y, -d.x, 0};  // not normalised: the offset grows with the segment
      // The offset is a share of the segment's length. For a segment from (0, 0) to (10, 0),
      // jaggedness 0.4 and a draw of 0.5 give r = 0.2, so the midpoint moves to (5, -2) or (5, 2).
      const float r = Uniform(random) * jag;
      const float sign = (random.Next() & 1) ? -1.0f : 1.0f;
      next_.push_back(p);
      next_.push_back(Midpoint(p, q) + n * (r * sign));
    }
    next_.push_back(displaced_.back());
    displaced_.swap(next_);
  }
  // Smoothing, straight into the pool: each point moves 0.67 of the way from the point
  // before it, and a point 0.67 of the way back from the next one is put in between.
  const auto first = static_cast<uint32_t>(points.size());
  points.push_back({displaced_.front(), w, 0});
  // For x = 0, 10, 20 the pool receives 0, 6.7, 13.3 and 16.7: corners are cut, and the line stops
  // short of its end point.
  for (size_t j = 1; j < displaced_.size(); ++j) {
    const Vec3 o = displaced_[j], prev = displaced_[j - 1];
    points.push_back({prev + (o - prev) * 0.67f, w, 0});
    if (j + 1 < displaced_.size()) {
      const Vec3 after = displaced_[j + 1];
      points.push_back({after + (o - after) * 0.67f, w, 0});
    }
  }
  // Even without passes count is 2, so the division by count - 1 below holds.
  const auto count = static_cast<uint32_t>(points.size() - first);
  const auto line = static_cast<uint32_t>(lines.size());
  lines.push_back({first, count});
  // The line's own points are charged before its branches ask for room.
  budget_ = count < budget_ ? budget_ - count : 0;

  const uint32_t slot_end = first_slot + slot_count;
  // Positions for all slots are drawn before the walk, so draws made inside branches do not come
  // between them.
  for (uint32_t k = first_slot; k < slot_end; ++k)
    slots_[k].index = static_cast<int32_t>(static_cast<uint32_t>(random.Next()) % count);

  const Vec3 d = s - e;
  const float dl = d.Length();
  const Vec3 across = dl > 0 ? Vec3{d.y, -d.x, 0} * (1.0f / dl) : Vec3{};
  const float s0 = start_width.Result();
  const float length = branch_length.Result();
  const float angle = branch_angle.Result();
  // Width grows along the line: with s0 = 0.2, w = 1 and 16 points it rises by 0.05 a point, from
  // 0.2 to 0.95.
  float v = s0 * w;
  for (uint32_t i = 0; i < count; ++i) {
    // By index, not by reference: a branch appends to the pool, which may move it.
    BoltPoint& point = points[first + i];
    // Slot positions count from the end: with 16 points, index 3 is met at i = 12.
    const auto k = static_cast<int32_t>(count - 1 - i);
    point.width = v;
    point.fade = g * static_cast<float>(i) / static_cast<float>(count - 1);
    // A copy is passed on, because the reference may dangle once the branch has grown the pool.
    const BoltPoint at = point;
    for (uint32_t slot = first_slot; slot < slot_end; ++slot) {
      if (slots_[slot].index != k) continue;
      // A branch aims from its point to this line's end, turned aside by the angle. With 100 left
      // to the end, f = 0.75, branch length 0.4 and no angle, it is 30 long.
      const Vec3 b = e - at.position;
      const float l = b.Length();
      const float sigma = (random.Next() & 1) ? -1.0f : 1.0f;
      const float f = Uniform(random) * 0.5f + 0.5f;
      const Vec3 to = at.position + (b * std::cos(angle) + across * (sigma * l * std::sin(angle))) * (f * length);
      // A branch has one pass fewer (never fewer than none), and only while the bolt's
      // points last.
      const uint32_t fewer = passes > 0 ? passes - 1 : 0;
      // The left side is exactly the number of points the branch would add, so it is built whole
      // or not at all. The draws above happen either way.
      if ((size_t{2} << fewer) <= budget_) {
        const uint32_t branch = BuildBolt(random, at.position, to, fewer, at.width, slots_[slot].first_child,
                                          slots_[slot].child_count, at.fade);
        points[first + i].branch = branch;
      }
      // One branch per point: if two slots drew the same index, the earlier one wins.
      break;
    }
    v = std::min(v + (1.0f - s0) * w / static_cast<float>(count), 1.0f);
  }
  return line;
}

// The span looks into the pool and holds until the next GenerateBolt; a number out of range gives
// an empty one.
std::span<const BoltPoint> KL_LightningGN::Line(uint32_t line) const {
  if (line >= lines.size()) return {};
  const BoltLine& l = lines[line];
  return {points.data() + l.first, l.count};
}

// Adds to the caller's totals, which must start at zero. Lines under two points are left out, just
// as BoltWriter skips them.
void KL_LightningGN::CountBolt(uint32_t* segments, uint32_t* bolts) const {
  for (const BoltLine& line : lines) {
    if (line.count < 2) continue;
    *segments += line.count - 1;
    *bolts += 1;
  }
}

float KL_LightningGN::BoltAlpha(float fade) const { return RuleOf(*this).At(fade); }

void KL_LightningGN::FillBoltQuads(QuadLayers* layers) const {
  if (!layers) return;
  uint32_t segments = 0, bolts = 0;
  CountBolt(&segments, &bolts);
  layers->SetQuadCount(kCoreLayer, segments + 2 * bolts);
  layers->SetQuadCount(kGlowLayer, segments);
  layers->SetQuadCount(kEndsLayer, 2 * bolts);
  size_t locked = 0;
  // Quads are written only if all three locks succeed, and just those taken are released. The
  // release counts up from 0, so the layer constants must be 0, 1 and 2 in this order.
  for (size_t layer : {kCoreLayer, kGlowLayer, kEndsLayer}) {
    if (!layers->LockLayer(layer)) break;
    ++locked;
  }
  if (locked == 3) {
    const AlphaRule rule = RuleOf(*this);
    const float aspect = first_image.width > 0
                             ? static_cast<float>(first_image.height) / static_cast<float>(first_image.width)
                             : 1.0f;
    BoltWriter writer(*this, *layers, rule, colour1, colour2, static_cast<float>(core_width.Get()),
                      static_cast<float>(glow_width.Get()), aspect);
    writer.Write(MainLine());
  }
  for (size_t layer = 0; layer < locked; ++layer) layers->UnlockLayer(layer);
}

void KL_LightningGN::Render(DrawTarget& target, const QuadLayers& layers) { RenderCoresAndHalos(target, layers); }

void KL_LightningGN::ReadTimingValues(ReadContext& ctx, int32_t) {
  for (uint32_t& v : old_timing_) v = ctx.UInt();
}

void KL_LightningGN::ConvertOlder(ReadContext&, int32_t version) {
  if (version != 1) return;
  auto* random = static_cast<MRV_RandomTimeLine*>(CreateTimingByName(MRV_RandomTimeLine::kTag));
  if (!random) return;
  const uint32_t* t = old_timing_;
  // The old values hold fade-in, fade-out, shown time and the least and greatest hidden time, in
  // that order. Division drops the remainder, so 1234 becomes 123. The shown time was a single
  // value and so fills both its bounds.
  random->hidden.min.Assign(t[3] / 10);
  random->hidden.max.Assign(t[4] / 10);
  random->shown.min.Assign(t[2] / 10);
  random->shown.max.Assign(t[2] / 10);
  random->fade_in.Set(t[0] / 10);
  random->fade_out.Set(t[1] / 10);
  timing.SetTiming(KL_SafePtr<MRV_Timing>(random));
  timing.Assign(kRandom);
}

}  // namespace zv
