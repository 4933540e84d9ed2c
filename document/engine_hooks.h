// What the document model asks of the engine without depending on it: the render area
// installs these when it stands (the current picture view, the map of run-time objects by
// GUID). Until then they answer as an engine with no view and no objects would.
#pragma once

#include "document/guid.h"
#include "document/values.h"

namespace zv {

class MRV_SmartTiming;

struct DocumentEngineHooks {
  // A point of the screen in picture coordinates (the picture view's inverse view matrix,
  // then its spare matrix). Unset: the point itself.
  Vec3 (*screen_to_picture)(float x, float y) = nullptr;
  // Width and height of the current picture view; false when there is none.
  bool (*picture_view_size)(float* width, float* height) = nullptr;
  // The timing block of the description of the run-time object entered under `guid`;
  // null when there is none.
  MRV_SmartTiming* (*find_timing)(const Guid& guid) = nullptr;
};

DocumentEngineHooks& EngineHooks();

}  // namespace zv
