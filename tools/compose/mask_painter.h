// Masks painted from a rectangle, for effects that show only where their mask lets them:
// an image laid over the whole picture whose alpha is 1 inside the rectangle and falls
// smoothly to 0 over `feather` picture pixels inside its edges, so that the effect blends
// into the still picture instead of ending at a hard edge.
#pragma once

#include <cstdint>
#include <vector>

namespace zv::compose {

// An uncompressed 32-bit DDS (A8R8G8B8) of size x size texels, white with the mask in alpha.
std::vector<uint8_t> RectangleMaskDds(float pictureWidth, float pictureHeight, float left, float top, float right,
                                      float bottom, float feather, int size = 256);

}  // namespace zv::compose
