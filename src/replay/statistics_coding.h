#pragma once

#include "core/world/colony_statistics.h"

namespace formicor {

class ByteReader;
class ByteWriter;

// Every team's six counters in field order (born, eggs lost, starved,
// killed, fights won, fights lost) as 32-bit numbers: 288 bytes.
void WriteStatistics(ByteWriter &out, const TColonyStatistics &statistics);
TColonyStatistics ReadStatistics(ByteReader &in);

// The change from one table to the next: a 16-bit mask of the teams whose
// counters differ, then for those teams in order the change of each of the
// six counters as a zigzag varint.
void WriteStatisticsChange(ByteWriter &out, const TColonyStatistics &from,
                           const TColonyStatistics &to);
// Turns statistics into the next table; a mask naming a team past the last
// throws FormatError.
void ReadStatisticsChange(ByteReader &in, TColonyStatistics &statistics);

} // namespace formicor
