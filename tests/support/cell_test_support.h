#pragma once

// Comparison and printing of cells for test assertions. TCell is a C record
// of the global namespace, so these live there for argument-dependent lookup.
#include <formicor/plugin_api.h>

#include <ostream>

inline bool operator==(const TCell &a, const TCell &b) {
    return a.X == b.X && a.Y == b.Y;
}

inline void PrintTo(const TCell &cell, std::ostream *out) {
    *out << "(" << cell.X << ", " << cell.Y << ")";
}
