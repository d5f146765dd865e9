#pragma once

#include "match_spec.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace formicor::tournament {

// The matches of a tournament of n colonies over these seeds. With at most
// groupSize colonies every seed is one match. Where n is a prime power (2, 3,
// 4, 5, 7, 8, 9, 11) the line-ups follow the affine maps of the field of n
// elements: over each block of n(n-1) seeds every ordered pair of colonies
// meets in every ordered pair of slots exactly once, and over n consecutive
// seeds of a block every colony holds every slot once. Otherwise (6, 10, 12)
// the slot order rotates by one per seed, so that over n seeds every colony
// holds every slot once.
// With more, each seed splits the colonies into balanced groups of at most
// groupSize: within a block of n seeds one shuffled order of all colonies is
// rotated and cut into the groups, so slots stay as even as the group sizes
// allow while the opponents change from block to block.
std::vector<MatchSpec> TournamentSchedule(int colonies, const std::vector<uint64_t> &seeds,
                                          int groupSize);

// The seeds of one balanced block of TournamentSchedule: n(n-1) where the
// pairs of slots are balanced, else n.
int SlotBlock(int colonies, int groupSize);

// Empty when these seeds balance the slots of the schedule; otherwise what
// is not balanced, for a warning.
std::string SlotBalanceWarning(int colonies, size_t seeds, int groupSize);

// Head to head: each seed twice, the second time with the slots swapped.
// Colony 0 is BASE, colony 1 is NEW.
std::vector<MatchSpec> HeadToHeadSchedule(const std::vector<uint64_t> &seeds);

// In a field: colony 0 is BASE, 1 is NEW, 2.. the opponents. Each seed is
// played once with BASE and once with NEW in the same slot against the same
// opponents, the whole line-up rotating by one slot per seed.
std::vector<MatchSpec> FieldSchedule(int opponents, const std::vector<uint64_t> &seeds);

// Seeds 1..count, or the list given.
std::vector<uint64_t> SeedRange(int count);

} // namespace formicor::tournament
