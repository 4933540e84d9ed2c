// Point lists of the generators as text, "x,y,z;x,y,z;..." (what a scene description
// writes to place a generator's emitters or walk a path), and the stored form of a path of
// points: an int32 count, then x, y, z (float32) per point.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "document/smart_path.h"
#include "document/stored_fields.h"
#include "particles/core/particle_generator.h"

namespace zv {
namespace stored_text {
// Points separated by ';', each three numbers as ParseFloats takes them; an empty text is
// no points.
bool ParsePoints(std::string_view text, std::vector<Vec3>* out);
std::string PointsText(const std::vector<Vec3>& points);
}  // namespace stored_text

struct PathPointsForm {
  static constexpr std::string_view kName = "points";
  static constexpr bool kNotifies = false;
  static void Read(ReadContext& ctx, SmartPath<DX_SmartPnt>& path, OnRead) { ReadSmartPnts(ctx, &path); }
  static void Write(WriteContext& ctx, const SmartPath<DX_SmartPnt>& path) { WriteSmartPnts(ctx, path); }
  static bool Parse(std::string_view text, SmartPath<DX_SmartPnt>& path);
  static std::string Text(const SmartPath<DX_SmartPnt>& path);
};

}  // namespace zv
