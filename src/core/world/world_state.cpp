/*
 * Moves an arena's state to and from a plain WorldState. CaptureWorld copies ground, scents, ants,
 * eggs, counters, the random state and optionally the log, and a capture into a kept state reuses
 * its vectors' room and can report the tiles' serials in row order. ValidateWorld rejects values
 * an arena could not hold. ApplyWorld validates first, then rebuilds ground, ants and eggs,
 * restores the counters with the random state set after the tiles are made, and restores the log
 * only when the state has one.
 */
#include "world_state.h"

#include "arena.h"
#include "invalid_world.h"

#include <cstring>

namespace formicor {

namespace {

// Throws for a coordinate outside 0..kFieldSize-1 on either axis, naming what in the message.
void CheckCell(const TCell &cell, const char *what) {
    if (cell.X < 0 || cell.X >= kFieldSize || cell.Y < 0 || cell.Y >= kFieldSize) {
        throw InvalidWorld(std::string(what) + " lies off the field at (" + std::to_string(cell.X) +
                           ", " + std::to_string(cell.Y) + ")");
    }
}

void CheckTeam(TeamId team) {
    // Valid teams are 0..kSlotCount-1.
    if (team >= kSlotCount) {
        throw InvalidWorld("team " + std::to_string(team) + " does not exist");
    }
}

// The ground of every cell from the compact field. The field is copied as
// whole words first, and the kinds and the amounts are taken from them in a
// loop each: with nothing that a store of the loop could change, the
// compiler runs each loop on vectors. The low half of a word is the food
// look, negative for weed, and its third byte the amount.
void CopyGround(const TSenseGrid &senses, std::array<uint8_t, kCellCount> &kinds,
                std::array<uint8_t, kCellCount> &amounts) {
    std::array<uint32_t, kCellCount> words;
    static_assert(sizeof(words) == sizeof(senses));
    std::memcpy(words.data(), senses.data(), sizeof(words));
    for (size_t cell = 0; cell < kCellCount; ++cell) {
        // Bit 15 is the sign bit of the low half, so weed (negative look) gives kFoodGround + 1 =
        // kWeedGround, and food gives kFoodGround.
        kinds[cell] = static_cast<uint8_t>(kFoodGround + ((words[cell] >> 15U) & 1U));
    }
    for (size_t cell = 0; cell < kCellCount; ++cell) {
        // The shift by 16 followed by the truncation to a byte keeps the third byte.
        amounts[cell] = static_cast<uint8_t>(words[cell] >> 16U);
    }
}

} // namespace

WorldState CaptureWorld(const Arena &arena, bool withLog) {
    WorldState world;
    CaptureWorld(arena, withLog, world);
    return world;
}

void CaptureWorld(const Arena &arena, bool withLog, WorldState &world, MemoryCapture memories,
                  TileSerials *serials) {
    const bool copyMemories = memories == MemoryCapture::Copied;
    // The serials are cleared here and then appended, so they line up with this capture's rows.
    if (serials != nullptr) {
        serials->Ants.clear();
        serials->Eggs.clear();
    }
    world.StepCount = arena.StepCount;
    world.RandomState = arena.Rng.State();
    world.Statistics = arena.Statistics;
    CopyGround(arena.Senses(), world.GroundKinds, world.GroundAmounts);
    world.Scents = arena.Scents();
    // The rows are written field by field into room kept from the last
    // capture, so that a memory left alone costs nothing.
    size_t next = 0;
    arena.ForEachAntCell([&](int32_t cell, const TAnt &ant) {
        // The row vector grows only when this capture has more ants than the kept room; the resize
        // after the loop drops rows past the count.
        if (next == world.Ants.size()) {
            world.Ants.emplace_back();
        }
        AntState &row = world.Ants[next++];
        row.Cell = cell;
        row.Team = ant.Team;
        row.Value = ant.Value;
        row.Energy = ant.Energy;
        row.Position = ant.Position;
        row.Age = ant.Age;
        row.KCount = ant.KCount;
        row.Aggression = ant.Aggression;
        row.Direction = ant.Direction;
        row.StepFlags = ant.StepFlags;
        row.LastStep = ant.LastStep;
        // With MemoryCapture::Left, a reused row keeps the memory written in the earlier capture,
        // and a new row keeps the default memory.
        if (copyMemories) {
            row.Memory = ant.Memory;
        }
        if (serials != nullptr) {
            serials->Ants.push_back(ant.Serial);
        }
    });
    world.Ants.resize(next);
    // The egg rows are sized up front from the list's count and each is then overwritten in list
    // order.
    world.Eggs.resize(static_cast<size_t>(arena.EggList.Count()));
    next = 0;
    for (const auto &egg : arena.EggList) {
        EggState &row = world.Eggs[next++];
        row.Team = egg->Team;
        row.Value = egg->Value;
        row.Energy = egg->Energy;
        row.Position = egg->Position;
        if (copyMemories) {
            row.Memory = egg->Memory;
        }
        if (serials != nullptr) {
            serials->Eggs.push_back(egg->Serial);
        }
    }
    if (withLog) {
        world.Log = arena.Log.Lines();
    } else {
        // Without a log, the state is marked as holding none, and ApplyWorld then leaves the
        // arena's log alone.
        world.Log.reset();
    }
}

void ValidateWorld(const WorldState &world) {
    for (size_t cell = 0; cell < kCellCount; ++cell) {
        if (world.GroundKinds[cell] != kFoodGround && world.GroundKinds[cell] != kWeedGround) {
            throw InvalidWorld("ground kind " + std::to_string(world.GroundKinds[cell]) +
                               " does not exist");
        }
        if (world.GroundAmounts[cell] > kMaxGroundAmount) {
            throw InvalidWorld("a ground amount of " + std::to_string(world.GroundAmounts[cell]) +
                               " is above 180");
        }
    }
    // previous starts at -1 so that cell 0 may come first, and strictly rising cells also rule out
    // two ants on one cell.
    int32_t previous = -1;
    for (const AntState &ant : world.Ants) {
        if (ant.Cell <= previous || ant.Cell >= kCellCount) {
            throw InvalidWorld("the ants are out of cell order or off the field");
        }
        previous = ant.Cell;
        CheckTeam(ant.Team);
        CheckCell(ant.Position, "an ant");
    }
    for (const EggState &egg : world.Eggs) {
        CheckTeam(egg.Team);
        CheckCell(egg.Position, "an egg");
    }
}

void ApplyWorld(Arena &arena, const WorldState &world) {
    // Validation runs before any change, so an invalid state throws with the arena untouched.
    ValidateWorld(world);
    for (int32_t index = 0; index < kCellCount; ++index) {
        const TCell cell = CellAt(index);
        const int32_t amount = world.GroundAmounts[index];
        TGroundTile *ground = arena.GroundOn(cell);
        const bool food = world.GroundKinds[index] == kFoodGround;
        // A ground tile of the same kind only has its amount set, while a change of kind replaces
        // it with a new TFood or TWeed.
        if (ground != nullptr && ground->IsFood() == food) {
            ground->SetAmount(amount);
        } else if (food) {
            arena.SetGround(cell, std::make_unique<TFood>(arena, amount));
        } else {
            arena.SetGround(cell, std::make_unique<TWeed>(arena, amount));
        }
        arena.SetScent(cell, world.Scents[index]);
    }
    // All ants are removed before any is placed; then each is rebuilt from its row and put on its
    // cell in row order.
    arena.RemoveAnts();
    for (const AntState &state : world.Ants) {
        auto ant = std::make_unique<TAnt>(arena, state.Energy, state.Team);
        ant->Value = state.Value;
        ant->Position = state.Position;
        ant->Age = state.Age;
        ant->KCount = state.KCount;
        ant->Aggression = state.Aggression;
        ant->Direction = state.Direction;
        ant->StepFlags = state.StepFlags;
        ant->LastStep = state.LastStep;
        ant->Memory = state.Memory;
        arena.PlaceAnt(CellAt(state.Cell), std::move(ant));
    }
    arena.EggList.Clear();
    for (const EggState &state : world.Eggs) {
        // The egg is made with energy 0, and its Energy is then set from the row.
        auto egg = std::make_unique<TEgg>(arena, 0, state.Team, state.Position);
        egg->Value = state.Value;
        egg->Energy = state.Energy;
        egg->Memory = state.Memory;
        arena.EggList.Add(std::move(egg));
    }
    arena.StepCount = world.StepCount;
    // Set last: making the ants above drew from the random source.
    arena.Rng.SetState(world.RandomState);
    arena.Statistics = world.Statistics;
    // When the state holds no log, the arena's log keeps its lines.
    if (world.Log) {
        arena.Log.Clear();
        for (const std::string &line : *world.Log) {
            arena.Log.Append(line);
        }
    }
}

} // namespace formicor
