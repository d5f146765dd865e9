#pragma once

#include "replay/replay_reader.h"

#include <cstdint>
#include <vector>

namespace formicor::page {

// Every frame of a replay as the page's script reads it, frame after frame
// from the first: what the scoreboard shows, then what changed on the field.
// Numbers are varints (ByteWriter::Varint); a signed change is zig-zagged
// ((d << 1) ^ (d >> 31)) and wraps round as 32-bit numbers do. A frame is
//   food
//   for each colony shown (loaded slots in team order): count and energy
//     changes, then the six statistics' changes
//   ground: n, then n times (cell gap, amount + 181 for weed)
//   scents: n, then n times (cell gap, scent byte)
//   ants: for each ant tracked so far, move code * 4 + heading (AntTracks),
//     or for a heading above 3, 40 + move code and the heading's byte; then
//     n arrivals, n times (cell, team, heading)
//   eggs: n, then n times (cell, team * 16 + countdown) for the egg drawn on
//     a cell without an ant (the first of the cell in list order)
// A cell gap is the cell's index minus the previous one's in the list, the
// first counted from -1; a cell index is x * 64 + y. The first frame's changes
// are from a field of empty food cells without scents, ants or eggs.
std::vector<uint8_t> EncodePageFrames(replay::ReplayReader &reader);

} // namespace formicor::page
