// The underwater light: the whole slide seen as if under water. The picture and the
// slide's objects are drawn off-screen, and at the end of the frame the light's own
// underwater effect draws that scene to the screen through its moving distortion, so the
// effect always covers the whole view and always sees the finished scene.
//
// This half holds the stored record, with the effect nested in it.
#pragma once

#include <cstdint>

#include "document/stored_level.h"
#include "effects/core/underwater_fx.h"
#include "render/core/picture_light_record.h"

namespace zv {

class FakeUndervaterRecord : public StoredLevel<FakeUndervaterRecord, PictureLightRecord> {
 public:
  static constexpr char16_t kTag[] = u"FakeUndervater";
  static constexpr int32_t kVersion = 2;
  // Version 1 kept only the effect's speed, at twice the rate it runs at now; version 2
  // keeps the whole effect as a record of its own.
  static constexpr auto StoredFields() {
    using C = FakeUndervaterRecord;
    return Fields(CustomRead("old_speed", &C::ReadOldSpeed).Only(1, 1),
                  Custom("water", &C::ReadWater, &C::WriteWater).Since(2));
  }

  FakeUndervaterRecord() = default;
  FakeUndervaterRecord(const FakeUndervaterRecord&) = default;

  KL_UnderwaterFX water;

 private:
  void ReadOldSpeed(ReadContext& ctx, int32_t version);
  // An effect read on its own (tag, version, its levels) replaces the member's values.
  void ReadWater(ReadContext& ctx, int32_t version);
  void WriteWater(WriteContext& ctx) const { water.WriteLevel(ctx); }
};

}  // namespace zv
