/*
 * Turns edited control points into sampled routes, walks those routes, and reads and writes the
 * point lists. Rebuild fills samples_ or, for SplinePath, chords_, and the segment and tracking
 * methods see the route as of the last Rebuild. SplineTracker goes one way and ends, while
 * PolylineWalker turns round at the ends; both keep their place between calls.
 */
#include "document/smart_path.h"

#include <cmath>

namespace zv {
namespace {

// Second derivatives of the natural cubic spline through (i, y_i), i = 0..n-1.
std::vector<double> NaturalSplineMoments(const std::vector<double>& y) {
  // The end moments stay 0, so just the inner points are solved for. For y = 0, 1, 0 the right
  // side is 6 * (0 - 2 + 0) = -12 and m[1] = -12 / 4 = -3.
  const size_t n = y.size();
  std::vector<double> m(n, 0.0);
  if (n < 3) return m;
  // M_{i-1} + 4 M_i + M_{i+1} = 6 (y_{i+1} − 2 y_i + y_{i−1}), M_0 = M_{n−1} = 0 (Thomas algorithm).
  std::vector<double> c(n, 0.0), d(n, 0.0);
  for (size_t i = 1; i + 1 < n; ++i) {
    const double rhs = 6.0 * (y[i + 1] - 2.0 * y[i] + y[i - 1]);
    const double denom = 4.0 - (i > 1 ? c[i - 1] : 0.0);
    c[i] = 1.0 / denom;
    d[i] = (rhs - (i > 1 ? d[i - 1] : 0.0)) / denom;
  }
  for (size_t i = n - 2; i >= 1; --i) {
    m[i] = d[i] - c[i] * m[i + 1];
    if (i == 1) break;
  }
  return m;
}

double EvaluateSpline(const std::vector<double>& y, const std::vector<double>& m, double t) {
  const size_t n = y.size();
  size_t i = static_cast<size_t>(std::floor(t));
  // At t = n - 1 the floor names the last point, which starts no interval; stepping back one gives
  // u = 1 and the result y[n - 1]. At least two points are needed.
  if (i >= n - 1) i = n - 2;
  const double u = t - static_cast<double>(i), w = 1.0 - u;
  return w * y[i] + u * y[i + 1] + ((w * w * w - w) * m[i] + (u * u * u - u) * m[i + 1]) / 6.0;
}

Vec3 Bezier(const Vec3 p[4], float t) {
  const float w = 1 - t;
  return p[0] * (w * w * w) + p[1] * (3 * t * w * w) + p[2] * (3 * t * t * w) + p[3] * (t * t * t);
}

Vec3 BezierDerivative(const Vec3 p[4], float t) {
  const float w = 1 - t;
  return (p[1] - p[0]) * (3 * w * w) + (p[2] - p[1]) * (6 * w * t) + (p[3] - p[2]) * (3 * t * t);
}

// A zero vector stays zero instead of being divided by its length; a Bézier with a zero tangent
// offset has such a derivative at that end.
Vec3 Normalised(Vec3 v) {
  const float l = v.Length();
  return l > 0 ? v * (1.0f / l) : Vec3{};
}

}  // namespace

void MRV_PathCtrlPoints::Rebuild() {
  samples_.clear();
  const int n = GetCount();
  if (smooth.Get() != 0 && n > 2) {
    std::vector<double> xs, ys;
    for (int i = 0; i < n; ++i) {
      xs.push_back(GetPoint(i)->position.Get().x);
      ys.push_back(GetPoint(i)->position.Get().y);
    }
    const auto mx = NaturalSplineMoments(xs), my = NaturalSplineMoments(ys);
    // t counts points, not distance: five points give end = 4 and h = 0.04, about 25 samples
    // between neighbours however far apart they are.
    const double end = n - 1, h = end / 100.0;
    for (double t = 0; t <= end; t += h)
      samples_.push_back({static_cast<float>(EvaluateSpline(xs, mx, t)), static_cast<float>(EvaluateSpline(ys, my, t)), 0});
    return;
  }
  for (int i = 0; i < n; ++i) samples_.push_back(GetPoint(i)->position.Get());
}

void MRV_PathCtrlPoints::ForEachSegment(const std::function<void(Vec3, Vec3)>& functor) const {
  for (size_t i = 1; i < samples_.size(); ++i) functor(samples_[i - 1], samples_[i]);
}

DX_BSplinePnt* SplinePath::AddPoint(Vec3 position, MediaControl* source) {
  DX_BSplinePnt* previous = points_.empty() ? nullptr : points_.back().Get();
  points_.push_back(KL_SafePtr<DX_BSplinePnt>(new DX_BSplinePnt(position)));
  DX_BSplinePnt* added = points_.back().Get();
  // From (0,0,0) to (3,0,0) the new tangent2 is (-0.99,0,0) and the previous tangent1 (0.99,0,0).
  // Both are set before NotifyControls, so listeners find the finished shape.
  if (previous) {
    added->tangent2.Assign((position - previous->position.Get()) * -0.33f);
    previous->tangent1.Set(added->tangent2.Get() * -1.0f);
  }
  NotifyControls(source);
  return added;
}

void SplinePath::Rebuild() {
  chords_.clear();
  total_length_ = 0;
  std::vector<std::pair<Vec3, Vec3>> collected;  // position, derivative
  for (size_t i = 1; i < points_.size(); ++i) {
    const DX_BSplinePnt& a = *points_[i - 1];
    const DX_BSplinePnt& b = *points_[i];
    const Vec3 p[4] = {a.position.Get(), a.position.Get() + a.tangent1.Get(), b.position.Get() + b.tangent2.Get(),
                       b.position.Get()};
    for (int k = 0; k <= 20; ++k) {
      // A joint is already there as the last sample of the segment before, so three points give 41
      // samples, not 42. The one kept carries the tangent of the incoming segment.
      if (k == 0 && !collected.empty() && collected.back().first == p[0]) continue;
      const float t = static_cast<float>(k) * 0.05f;
      collected.emplace_back(Bezier(p, t), BezierDerivative(p, t));
    }
  }
  for (const auto& [position, derivative] : collected) {
    const Vec3 tangent = Normalised(derivative);
    // A chord's length is known once its far end arrives, so it goes into the previous sample and
    // the newest keeps 0.
    if (!chords_.empty()) {
      ChordSample& prev = chords_.back();
      prev.length = (position - Vec3{prev.x, prev.y, prev.z}).Length();
      total_length_ += prev.length;
    }
    chords_.push_back({position.x, position.y, position.z, tangent.x, tangent.y, tangent.z, 0});
  }
}

void SplinePath::ForEachSegment(const std::function<void(Vec3, Vec3)>& functor) const {
  for (size_t i = 1; i < chords_.size(); ++i)
    functor({chords_[i - 1].x, chords_[i - 1].y, chords_[i - 1].z}, {chords_[i].x, chords_[i].y, chords_[i].z});
}

// The tracker points at chords_ itself, so this path must outlive it, and a Rebuild changes the
// route under a walk in progress.
KL_SafePtr<SplineTracker> SplinePath::NewTracker() const { return KL_SafePtr<SplineTracker>(new SplineTracker(&chords_)); }

bool SplineTracker::Advance(float step, float offset, Vec3* position, Vec3* direction) {
  const std::vector<ChordSample>& r = *chords_;
  const size_t m = r.size();
  while (m > 0 && index < m - 1) {
    // travelled is the distance past sample index. With chords of 2 and 3, travelled 1.5 and step
    // 1, d = 2.5 overruns the first chord: index becomes 1, travelled 0.5, and step is zeroed so
    // that it is not added twice.
    const float d = travelled + step;
    travelled = d;
    const ChordSample& a = r[index];
    if (d < a.length) {
      const ChordSample& b = r[index + 1];
      // The side shift is the tangent turned a quarter: tangent (1, 0) with offset 2 moves the
      // point by (0, -2). The direction handed out is the difference of the two shifted samples,
      // not a unit vector.
      const float sx = a.x + offset * a.ty, sy = a.y - offset * a.tx;
      const float ex = b.x + offset * b.ty, ey = b.y - offset * b.tx;
      const float dx = ex - sx, dy = ey - sy;
      *position = {sx + dx * d / a.length, sy + dy * d / a.length, 0};
      *direction = {dx, dy, 0};
      return true;
    }
    ++index;
    travelled = d - a.length;
    step = 0;
  }
  return false;
}

Vec3 PolylineWalker::NextPosition(const std::vector<Vec3>& s) {
  const int m = static_cast<int>(s.size());
  if (m == 0) return {};
  if (m == 1) return s[0];  // nothing to walk
  // An index outside the list, as after the list got shorter, restarts the walk at the first
  // point.
  if (index >= m || index < 0) {
    index = 0;
    remaining = 0;
    step = {};
    forward = true;
  }
  if (!std::isfinite(remaining)) remaining = 0;
  // A walk over coincident points would never use up its distance; and a back-and-forth
  // walk repeats after twice the route's length, so only the rest of that matters.
  double route = 0;
  for (int i = 1; i < m; ++i) route += (s[i] - s[i - 1]).Length();
  if (route <= 0) {
    step = {};
    return s[index];
  }
  // With a route of 10, a remaining of 47 comes down to 7.
  if (remaining >= 2 * route) remaining = static_cast<float>(std::fmod(static_cast<double>(remaining), 2 * route));
  for (int guard = 0; guard < 4 * m + 8; ++guard) {
    const int next = forward ? index + 1 : index - 1;
    const Vec3 v = s[next] - s[index];
    const float length = v.Length();
    step = length > 0 ? v * (1.0f / length) : Vec3{};
    // remaining is measured from s[index] and stays as it is on return, so the caller adds to it.
    // With points at x = 0, 4, 10 and remaining 13 from the start, 4 and 6 are used up, the walk
    // turns, and 3 back from 10 gives 7.
    if (length > remaining) return s[index] + step * remaining;
    index = next;
    if (next == 0 || next == m - 1) forward = !forward;
    remaining -= length;
  }
  return s[index];
}

void ReadSmartPnts(ReadContext& ctx, SmartPath<DX_SmartPnt>* path) {
  ReadList(ctx, 12, [&] {
    Vec3 p;
    for (float* f : {&p.x, &p.y, &p.z}) ctx.archive->ReadFloat(f);
    path->AppendPoint(KL_SafePtr<DX_SmartPnt>(new DX_SmartPnt(p)));
  });
}

void WriteSmartPnts(WriteContext& ctx, const SmartPath<DX_SmartPnt>& path) {
  ctx.archive->WriteInt(path.GetCount());
  for (const auto& point : path.Points()) {
    const Vec3& p = point->position.Get();
    for (float f : {p.x, p.y, p.z}) ctx.archive->WriteFloat(f);
  }
}

namespace {
void ReadVec3(ReadContext& ctx, Vec3* v) {
  for (float* f : {&v->x, &v->y, &v->z}) ctx.archive->ReadFloat(f);
}
void WriteVec3(WriteContext& ctx, const Vec3& v) {
  for (float f : {v.x, v.y, v.z}) ctx.archive->WriteFloat(f);
}
}  // namespace

void ReadBSplinePnts(ReadContext& ctx, SmartPath<DX_BSplinePnt>* path) {
  ReadList(ctx, 40, [&] {
    ctx.Int();  // point version, always 1
    auto* point = new DX_BSplinePnt();
    ReadVec3(ctx, &point->position.Value());
    ReadVec3(ctx, &point->tangent1.Value());
    ReadVec3(ctx, &point->tangent2.Value());
    path->AppendPoint(KL_SafePtr<DX_BSplinePnt>(point));
  });
}

void WriteBSplinePnts(WriteContext& ctx, const SmartPath<DX_BSplinePnt>& path) {
  ctx.archive->WriteInt(path.GetCount());
  for (const auto& point : path.Points()) {
    ctx.archive->WriteInt(1);
    WriteVec3(ctx, point->position.Get());
    WriteVec3(ctx, point->tangent1.Get());
    WriteVec3(ctx, point->tangent2.Get());
  }
}

void ReadCamPathPnts(ReadContext& ctx, SmartPath<DX_CamPathPnt>* path) {
  ReadList(ctx, 20, [&] {
    const int32_t version = ctx.Int();
    auto* point = new DX_CamPathPnt();
    ReadVec3(ctx, &point->position.Value());
    ctx.archive->ReadFloat(&point->leg_time.Value());
    // The version is stored with each point; version 0 has no zoom, which then keeps the
    // constructor's 100.
    if (version > 0) ctx.archive->ReadUInt(&point->zoom.Value());
    path->AppendPoint(KL_SafePtr<DX_CamPathPnt>(point));
  });
}

void WriteCamPathPnts(WriteContext& ctx, const SmartPath<DX_CamPathPnt>& path, int32_t pointVersion) {
  ctx.archive->WriteInt(path.GetCount());
  for (const auto& point : path.Points()) {
    ctx.archive->WriteInt(pointVersion);
    WriteVec3(ctx, point->position.Get());
    ctx.archive->WriteFloat(point->leg_time.Get());
    if (pointVersion > 0) ctx.archive->WriteUInt(point->zoom.Get());
  }
}

}  // namespace zv
