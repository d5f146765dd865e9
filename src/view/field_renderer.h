#pragma once

namespace formicor {

class Arena;
class Picture;

// Composes the whole field into picture (8 x 8 pixels a cell): ants with
// their heading marks, else the first egg, else the ground, then the scent
// letters unless hideScents. Changes nothing in the arena except that the
// random colours of team 11 use up draws of its random source.
void DrawField(Arena &arena, bool hideScents, Picture &picture);

} // namespace formicor
