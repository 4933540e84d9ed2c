/*
 * Moves parameter values to and from an archive, with composite parameters built from the scalar
 * overloads. Each WriteStored mirrors its ReadStored, so a change of field order or type must be
 * made in both. Reading writes through Value(), which leaves undo controls and derived results
 * stale until the owner notifies.
 */
#include "document/params_io.h"

#include <initializer_list>

#include "document/io_item.h"

namespace zv {

void ReadStored(ReadContext& ctx, MediaParamTB<int32_t>& p) { ctx.archive->ReadParamValue(&p.Value()); }
void WriteStored(WriteContext& ctx, const MediaParamTB<int32_t>& p) { ctx.archive->WriteParamValue(p.Get()); }
// Derived classes bind here too: a MediaSector passed whole stores just its angle, and its spread
// needs a call of its own.
void ReadStored(ReadContext& ctx, MediaParamTB<uint32_t>& p) { ctx.archive->ReadUInt(&p.Value()); }
void WriteStored(WriteContext& ctx, const MediaParamTB<uint32_t>& p) { ctx.archive->WriteUInt(p.Get()); }
void ReadStored(ReadContext& ctx, MediaParamTB<Guid>& p) { ReadGuid(ctx, &p.Value()); }
void WriteStored(WriteContext& ctx, const MediaParamTB<Guid>& p) { WriteGuid(ctx, p.Get()); }
void ReadStored(ReadContext& ctx, MediaParamTB<mrv_string>& p) { ctx.archive->ReadWString(&p.Value()); }
void WriteStored(WriteContext& ctx, const MediaParamTB<mrv_string>& p) { ctx.archive->WriteWString(p.Get()); }

void ReadStored(ReadContext& ctx, MediaQuad& q) {
  for (auto& corner : q.corners) {
    Vec3& v = corner.Value();
    ctx.archive->ReadFloat(&v.x);
    ctx.archive->ReadFloat(&v.y);
    ctx.archive->ReadFloat(&v.z);
  }
}
void WriteStored(WriteContext& ctx, const MediaQuad& q) {
  for (const auto& corner : q.corners) {
    ctx.archive->WriteFloat(corner.Get().x);
    ctx.archive->WriteFloat(corner.Get().y);
    ctx.archive->WriteFloat(corner.Get().z);
  }
}

void ReadStored(ReadContext& ctx, MediaRectangle& r) {
  // The edges and the extras differ in type, so the list names their common base pointer.
  for (MediaParamTB<int32_t>* p : std::initializer_list<MediaParamTB<int32_t>*>{&r.left, &r.right, &r.top, &r.bottom, &r.extra1, &r.extra2}) ReadStored(ctx, *p);
}
void WriteStored(WriteContext& ctx, const MediaRectangle& r) {
  for (const MediaParamTB<int32_t>* p : std::initializer_list<const MediaParamTB<int32_t>*>{&r.left, &r.right, &r.top, &r.bottom, &r.extra1, &r.extra2})
    WriteStored(ctx, *p);
}

void ReadStored(ReadContext& ctx, SmartColorHSB& c) {
  ReadStored(ctx, c.hue);
  ReadStored(ctx, c.saturation);
  ReadStored(ctx, c.brightness);
  // Taken as stored, not recomputed. A later notification from hue, saturation or brightness runs
  // Recompute, which replaces all four and sets alpha to 1.
  for (float* f : {&c.red, &c.green, &c.blue, &c.alpha}) ctx.archive->ReadFloat(f);
}
void WriteStored(WriteContext& ctx, const SmartColorHSB& c) {
  WriteStored(ctx, c.hue);
  WriteStored(ctx, c.saturation);
  WriteStored(ctx, c.brightness);
  for (float f : {c.red, c.green, c.blue, c.alpha}) ctx.archive->WriteFloat(f);
}

void ReadStored(ReadContext& ctx, ParamPair& p) {
  ReadStored(ctx, p.min);
  ReadStored(ctx, p.max);
}
void WriteStored(WriteContext& ctx, const ParamPair& p) {
  WriteStored(ctx, p.min);
  WriteStored(ctx, p.max);
}

void ReadIntParams(ReadContext& ctx, IntParamList* list) {
  ReadList(ctx, 4, [&] {
    // Held by pointer because the undo control keeps the parameter's address, which must not
    // change when the vector grows.
    auto p = std::make_unique<MediaParamT<int32_t>>();
    ReadStored(ctx, *p);
    list->push_back(std::move(p));
  });
}
void WriteIntParams(WriteContext& ctx, const IntParamList& list) {
  ctx.archive->WriteInt(static_cast<int32_t>(list.size()));
  for (const auto& p : list) WriteStored(ctx, *p);
}

// Set returns early on an equal value. If 50 was read in silently at scale 0.01, the second call
// is what brings the result to 0.5.
void AssignNotified(UINTSclaleTo<float>& p, uint32_t value) {
  p.Set(value);
  p.NotifyControls(nullptr);
}

}  // namespace zv
