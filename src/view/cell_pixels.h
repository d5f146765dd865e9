#pragma once

#include "core/world/geometry.h"

namespace formicor {

// The side of one field cell in the picture, in pixels.
constexpr int kCellPixels = 8;
// The side of the whole field in the picture, in pixels.
constexpr int kFieldPixels = kFieldSize * kCellPixels;

} // namespace formicor
