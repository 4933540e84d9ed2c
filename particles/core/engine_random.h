// The engine's random directions, behind a header free of its vector type (the engine and
// the document model each define their own zv::Vec3, so the two cannot meet in one file).
#pragma once

namespace zv {

// RandomDirectionCone(length, 0, 360) of render/core/transform_node.h, as x, y, z.
void RandomConeDirection(float length, float out[3]);

}  // namespace zv
