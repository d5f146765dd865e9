/*
 * Tests BuildColonyPanelText, which turns an arena's loaded colonies and one frame's per-team
 * totals into four lines per colony: the name in the team colour, the ant count, the energy total
 * with its average, and a blank line. The fixture loads colonies into the match's slots, and the
 * sink keeps the loader's messages. Teams whose slot did not load are left out.
 */
#include "view/colony_panel_text.h"

#include "core/match.h"
#include "core/world/arena.h"
#include "core/world/arena_generation.h"
#include "render_fixture.h"

#include <gtest/gtest.h>

#include <climits>

namespace formicor::test {
namespace {

// Lines other than the name carry no colour of their own.
constexpr std::optional<TColor> kWindowText = std::nullopt;

class ColonyPanelTextTest : public ::testing::Test {
  protected:
    void Load(const std::vector<std::string> &names) {
        LoadSlots(match.Slots, FORMICOR_TEST_COLONY_DIR, names, sink);
    }

    // The match is declared before arena, so it already exists when arena is bound to its world.
    Match match{5};
    Arena &arena = match.World;
    RecordingSink sink;
    TColonyTotals totals{};
};

TEST_F(ColonyPanelTextTest, ListsLoadedSlotsOnlyInTeamOrder) {
    Load({TestColonyFile("idle"), TestColonyFile("render_missing"), TestColonyFile("idle")});
    // Only the colony that does not load reports a message, so slot 1 drops out of the panel.
    ASSERT_EQ(sink.Messages.size(), 1U);
    // Slot 1's totals {5, 500} appear nowhere, while the second Idle, in slot 2, shows zeros in
    // yellow.
    totals[0] = {3, 601};
    totals[1] = {5, 500};
    // Ea is Et divided by At: 601 / 3 = 200.
    const TextLines expected = {
        {"Idle", PackColor(255, 0, 0)},      {"  At: 3", kWindowText},
        {"  Et: 601; Ea: 200", kWindowText}, {"", kWindowText},
        {"Idle", PackColor(255, 255, 0)},    {"  At: 0", kWindowText},
        {"  Et: 0; Ea: 0", kWindowText},     {"", kWindowText},
    };
    EXPECT_EQ(BuildColonyPanelText(arena, totals), expected);
}

TEST_F(ColonyPanelTextTest, NoColonyLoadedGivesAnEmptyPanel) {
    totals[0] = {1, 10};
    EXPECT_TRUE(BuildColonyPanelText(arena, totals).empty());
}

TEST_F(ColonyPanelTextTest, TeamElevenIsNamedInBlack) {
    // Slot 11 is loaded on its own, so the only colony shown is team 11, named in black.
    ASSERT_EQ(LoadAI(match.Slots[11], FORMICOR_TEST_COLONY_DIR, TestColonyFile("idle")).Outcome,
              LoadOutcome::Loaded);
    const TextLines lines = BuildColonyPanelText(arena, totals);
    ASSERT_EQ(lines.size(), 4U);
    EXPECT_EQ(lines[0], (TextLine{"Idle", PackColor(0, 0, 0)}));
}

struct AverageCase {
    ColonyTotal total;
    const char *line;
};

TEST_F(ColonyPanelTextTest, AverageTruncatesTowardZeroAndIsZeroWithoutMembers) {
    Load({TestColonyFile("idle")});
    // -601 / 3 gives -200, not -201, and INT32_MAX / 2 gives 1073741823. With no ants the average
    // is 0 rather than a division by zero.
    const AverageCase cases[] = {
        {{3, 601}, "  Et: 601; Ea: 200"},
        {{3, -601}, "  Et: -601; Ea: -200"},
        {{0, 0}, "  Et: 0; Ea: 0"},
        {{0, 77}, "  Et: 77; Ea: 0"},
        {{2, INT32_MAX}, "  Et: 2147483647; Ea: 1073741823"},
        {{1, INT32_MIN}, "  Et: -2147483648; Ea: -2147483648"},
        // Counts are never negative; the quotient still has a defined value.
        {{-1, INT32_MIN}, "  Et: -2147483648; Ea: -2147483648"},
    };
    for (const AverageCase &average : cases) {
        totals[0] = average.total;
        const TextLines lines = BuildColonyPanelText(arena, totals);
        ASSERT_EQ(lines.size(), 4U);
        EXPECT_EQ(lines[2].Text, average.line);
    }
}

TEST_F(ColonyPanelTextTest, NameIsShownAsValidText) {
#ifdef _WIN32
    GTEST_SKIP() << "names are converted from the ANSI code page there";
#endif
    Load({TestColonyFile("render_latin1_name")});
    const TextLines lines = BuildColonyPanelText(arena, totals);
    ASSERT_EQ(lines.size(), 4U);
    // The name's byte that is not valid UTF-8 is replaced by the three-byte replacement sequence,
    // and the rest of the name is kept.
    EXPECT_EQ(lines[0].Text, "Fourmi\xEF\xBF\xBD");
}

TEST_F(ColonyPanelTextTest, ShowsTheTotalsOfTheFrameJustRun) {
    Load({TestColonyFile("idle")});
    GenerateNew(arena);
    const TAnt *ant = arena.AntOn(TeamHomes[0]);
    ASSERT_NE(ant, nullptr);
    const int32_t energyBefore = ant->Energy;
    const FrameReport report = RunFrame(arena);
    const std::string energy = std::to_string(energyBefore - 10); // upkeep at aggression 1
    const TextLines lines = BuildColonyPanelText(arena, report.ColonyTotals);
    ASSERT_EQ(lines.size(), 4U);
    EXPECT_EQ(lines[1].Text, "  At: 1");
    // One ant is at home after the frame, so the total and the average are the same value.
    EXPECT_EQ(lines[2].Text, "  Et: " + energy + "; Ea: " + energy);
}

} // namespace
} // namespace formicor::test
