#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace formicor::test {

// An 8-bit RGB or RGBA picture read from a PNG file, as packed colours
// (red + 256 * green + 65536 * blue), row by row from the top.
struct PngPixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> colors;

    uint32_t At(int x, int y) const { return colors[static_cast<size_t>(y * width + x)]; }
};

// Reads a non-interlaced PNG of 8-bit RGB or RGBA; nothing for anything else.
std::optional<PngPixels> ReadPng(const std::string &bytes);

} // namespace formicor::test
