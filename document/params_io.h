// Stored forms of parameters: owners write them inline, as bare values, in their own order.
// Reading assigns the values without notifying; owners notify where their class says so.
#pragma once

#include <memory>
#include <vector>

#include "document/archive.h"
#include "document/guid.h"
#include "document/media_params.h"

namespace zv {

// int32 parameter value.
void ReadStored(ReadContext& ctx, MediaParamTB<int32_t>& p);
void WriteStored(WriteContext& ctx, const MediaParamTB<int32_t>& p);
// uint32 (plain, colour and scaled parameters store their value only).
void ReadStored(ReadContext& ctx, MediaParamTB<uint32_t>& p);
void WriteStored(WriteContext& ctx, const MediaParamTB<uint32_t>& p);
// GUID text.
void ReadStored(ReadContext& ctx, MediaParamTB<Guid>& p);
void WriteStored(WriteContext& ctx, const MediaParamTB<Guid>& p);
// Wide string.
void ReadStored(ReadContext& ctx, MediaParamTB<mrv_string>& p);
void WriteStored(WriteContext& ctx, const MediaParamTB<mrv_string>& p);
// Four corners, x y z each.
void ReadStored(ReadContext& ctx, MediaQuad& q);
void WriteStored(WriteContext& ctx, const MediaQuad& q);
// left, right, top, bottom, then the two further values, all int32.
void ReadStored(ReadContext& ctx, MediaRectangle& r);
void WriteStored(WriteContext& ctx, const MediaRectangle& r);
// hue, saturation, brightness (uint32), then red, green, blue, alpha as stored.
void ReadStored(ReadContext& ctx, SmartColorHSB& c);
void WriteStored(WriteContext& ctx, const SmartColorHSB& c);
// minimum, maximum (uint32).
void ReadStored(ReadContext& ctx, ParamPair& p);
void WriteStored(WriteContext& ctx, const ParamPair& p);

// A list of integer parameters: int32 count, then one parameter value each.
using IntParamList = std::vector<std::unique_ptr<MediaParamT<int32_t>>>;
void ReadIntParams(ReadContext& ctx, IntParamList* list);
void WriteIntParams(WriteContext& ctx, const IntParamList& list);

// A fade time is assigned, told when it changed, then told once more so that its view in
// seconds is current whatever happened before.
void AssignNotified(UINTSclaleTo<float>& p, uint32_t value);

}  // namespace zv
