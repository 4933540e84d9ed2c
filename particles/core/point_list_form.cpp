/*
 * Moves point lists between text, archive and the live emitter list or path. Both text readers
 * parse into a temporary vector first and replace the live points only once the whole text has
 * proved good, so malformed text leaves the old points in place.
 */
#include "particles/core/point_list_form.h"

namespace zv {
namespace stored_text {

// On failure, out keeps the points read before the bad piece, so callers must check the result
// before using it. A closing semicolon is accepted: after "1,2,3;" the rest is empty and the loop
// ends with one point.
bool ParsePoints(std::string_view text, std::vector<Vec3>* out) {
  out->clear();
  while (!text.empty()) {
    const size_t end = text.find(';');
    const std::string_view piece = text.substr(0, end);
    float f[3];
    if (!ParseFloats(piece, f, 3)) return false;
    out->push_back({f[0], f[1], f[2]});
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return true;
}

std::string PointsText(const std::vector<Vec3>& points) {
  std::string text;
  for (const Vec3& p : points) {
    if (!text.empty()) text += ';';
    const float f[3] = {p.x, p.y, p.z};
    text += FloatsText(f, 3);
  }
  return text;
}

}  // namespace stored_text

void EmitterListForm::Read(ReadContext& ctx, ParticleList& list, OnRead) {
  // Each entry is three 4-byte floats, hence 12.
  ReadList(ctx, 12, [&] {
    Vec3 at;
    ctx.archive->ReadFloat(&at.x);
    ctx.archive->ReadFloat(&at.y);
    ctx.archive->ReadFloat(&at.z);
    // Only the position is stored; previous is zeroed so that a list from an archive starts in the
    // same state as one from text.
    list.Append(at).previous = Vec3{};
  });
}

void EmitterListForm::Write(WriteContext& ctx, const ParticleList& list) {
  // The count comes first and the floats follow in x, y, z order, matching Read.
  ctx.archive->WriteInt(static_cast<int32_t>(list.size()));
  for (const auto& e : list) {
    ctx.archive->WriteFloat(e.position.x);
    ctx.archive->WriteFloat(e.position.y);
    ctx.archive->WriteFloat(e.position.z);
  }
}

bool EmitterListForm::Parse(std::string_view text, ParticleList& list) {
  std::vector<Vec3> points;
  if (!stored_text::ParsePoints(text, &points)) return false;
  list.Clear();
  for (const Vec3& p : points) list.Append(p).previous = Vec3{};
  return true;
}

std::string EmitterListForm::Text(const ParticleList& list) {
  std::vector<Vec3> points;
  for (const auto& e : list) points.push_back(e.position);
  return stored_text::PointsText(points);
}

bool PathPointsForm::Parse(std::string_view text, SmartPath<DX_SmartPnt>& path) {
  std::vector<Vec3> points;
  if (!stored_text::ParsePoints(text, &points)) return false;
  while (path.GetCount() > 0) path.RemovePoint(path.GetCount() - 1);
  for (const Vec3& p : points) path.AppendPoint(KL_SafePtr<DX_SmartPnt>(new DX_SmartPnt(p)));
  // Comes after the last append, when the path already holds all its new points.
  path.NotifyControls(nullptr);
  return true;
}

std::string PathPointsForm::Text(const SmartPath<DX_SmartPnt>& path) {
  std::vector<Vec3> points;
  for (const auto& p : path.Points()) points.push_back(p->position.Get());
  return stored_text::PointsText(points);
}

}  // namespace zv
