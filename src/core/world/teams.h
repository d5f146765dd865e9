/*
 * Fixed tables indexed by TeamId that give each team its display colour and its home cell.
 */
#pragma once

#include "color.h"
#include "team_id.h"

#include <formicor/plugin_api.h>

#include <array>
#include <cstdint>

namespace formicor {

// A team colour held as separate channels and packed into a TColor by PackColor when asked.
struct TeamColor {
    int32_t Red;
    int32_t Green;
    int32_t Blue;
    constexpr TColor Packed() const { return PackColor(Red, Green, Blue); }
};

// Team 11 is (0, 0, 0): through ScaleColor it stands for a random colour.
inline constexpr std::array<TeamColor, kTeamCount> TeamColors = {{
    {255, 0, 0},
    {0, 0, 255},
    {255, 255, 0},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 255},
    {255, 128, 0},
    {255, 0, 128},
    {192, 128, 64},
    {128, 128, 255},
    {255, 128, 128},
    {0, 0, 0},
}};

// Team i's home cell is TeamHomes[i], so team 0's home is (18, 13).
inline constexpr std::array<TCell, kTeamCount> TeamHomes = {{
    {18, 13},
    {37, 51},
    {55, 5},
    {36, 35},
    {12, 28},
    {45, 58},
    {23, 36},
    {45, 24},
    {6, 56},
    {49, 39},
    {19, 50},
    {32, 14},
}};

} // namespace formicor
