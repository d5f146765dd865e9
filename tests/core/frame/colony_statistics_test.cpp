// The colonies' statistics: each counter against the events that feed it.
#include "colony_loading.h"
#include "core/frame.h"
#include "core/match.h"
#include "core/world/arena.h"
#include "core/world/arena_generation.h"
#include "support/sample_colonies.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

namespace formicor::test {
namespace {

int AntsOnField(const Arena &arena, int team) {
    int count = 0;
    arena.ForEachAnt([&](const TAnt &ant) { count += ant.Team == team ? 1 : 0; });
    return count;
}

// The first ant of a lone idle colony starves in frame 100 (upkeep 10 of
// 1000); the egg layer's egg hatches in frame 13.
TEST(ColonyStatisticsTest, StarvingAndHatchingAreCountedForTheirTeam) {
    Match match(5);
    Arena &arena = match.World;
    LoadColony(match, 0, "idle");
    LoadColony(match, 1, "frame_egg_layer");
    GenerateNew(arena);
    for (int frame = 1; frame <= 99; ++frame) {
        RunFrame(arena);
    }
    EXPECT_EQ(arena.Statistics[0].Starved, 0);
    EXPECT_EQ(arena.Statistics[1].AntsBorn, 1);
    EXPECT_EQ(arena.Statistics[0].AntsBorn, 0);
    RunFrame(arena);
    EXPECT_EQ(arena.Statistics[0].Starved, 1);
    EXPECT_EQ(AntsOnField(arena, 0), 0);

    GenerateNew(arena);
    for (const ColonyStatistics &team : arena.Statistics) {
        EXPECT_EQ(team.Starved + team.AntsBorn, 0);
    }
}

// Counts the log lines that report each event, per colony name.
class EventTally : public EventLogListener {
  public:
    void LineAppended(const std::string &line) override {
        std::smatch match;
        if (std::regex_search(line, match, hatched_)) {
            ++born[match[1]];
        } else if (std::regex_search(line, match, blocked_)) {
            ++eggsLost[match[1]];
        } else if (std::regex_search(line, match, blockedByFresh_)) {
            ++eggsLost[match[1]];
            ++killed[match[2]];
        } else if (std::regex_search(line, match, won_)) {
            ++fightsWon[match[1]];
            ++fightsLost[match[2]];
            ++killed[match[2]];
        } else if (std::regex_search(line, match, lost_)) {
            ++fightsLost[match[1]];
            ++fightsWon[match[2]];
            ++killed[match[1]];
        } else if (std::regex_search(line, match, trampled_)) {
            ++killed[match[1]];
        }
    }
    void Cleared() override {}

    std::map<std::string, int> born, eggsLost, killed, fightsWon, fightsLost;

  private:
    std::regex hatched_{R"(^Egg at \[\d+,\d+\] of (.+) came out$)"};
    std::regex blocked_{R"(^Egg at \[\d+,\d+\] of (.+) didnt come out because of an ant of)"};
    std::regex blockedByFresh_{
        R"(^Egg at \[\d+,\d+\] of (.+) didnt come out because of an fresh ant of (.+) \(killed\))"};
    std::regex won_{R"(^Ant of (.+) won fight against ant of (.+) \(-?\d+ vs)"};
    std::regex lost_{R"(^Ant of (.+) lost fight against ant of (.+) \(-?\d+ vs)"};
    std::regex trampled_{R"(^Fresh ant of (.+) killed by an ant of)"};
};

// A crowded match of the sample colonies: every counter agrees with the log
// lines of its events, and the ants alive are the first one plus those born
// less those that starved or were killed.
TEST(ColonyStatisticsTest, CountersAgreeWithTheLogAndThePopulation) {
    const auto &samples = kSampleColonies;
    Match match(11);
    Arena &arena = match.World;
    ASSERT_NO_FATAL_FAILURE(LoadSampleColonies(match));
    EventTally tally;
    arena.Log.SetListener(&tally);
    GenerateNew(arena);
    for (int frame = 1; frame <= 600; ++frame) {
        RunFrame(arena);
    }
    arena.Log.SetListener(nullptr);

    int fights = 0;
    for (size_t team = 0; team < samples.size(); ++team) {
        const ColonyStatistics &counted = arena.Statistics[team];
        const std::string name = arena.TeamName(static_cast<TeamId>(team));
        SCOPED_TRACE(name);
        EXPECT_EQ(counted.AntsBorn, tally.born[name]);
        EXPECT_EQ(counted.EggsLost, tally.eggsLost[name]);
        EXPECT_EQ(counted.Killed, tally.killed[name]);
        EXPECT_EQ(counted.FightsWon, tally.fightsWon[name]);
        EXPECT_EQ(counted.FightsLost, tally.fightsLost[name]);
        EXPECT_EQ(AntsOnField(arena, static_cast<int>(team)),
                  1 + counted.AntsBorn - counted.Starved - counted.Killed);
        EXPECT_GT(counted.AntsBorn, 0);
        fights += counted.FightsWon;
    }
    EXPECT_GT(fights, 0);
}

} // namespace
} // namespace formicor::test
