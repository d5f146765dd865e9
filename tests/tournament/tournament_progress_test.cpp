// Off a terminal, run and ab tell how far they are in lines of their own on
// standard error, at every tenth of the matches, and nowhere else.
#include "tournament_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace formicor::test {
namespace {

struct ProgressCase {
    const char *name;
    std::vector<std::string> command;
    int matches;
};

TEST(TournamentProgressTest, OffATerminalEveryTenthOfTheMatchesGetsALineOnStandardError) {
    const std::string forager = TestColony("frame_forager");
    const std::string idle = TestColony("idle");
    const ProgressCase cases[] = {
        {"run", {"run", "--frames", "10", "--seeds", "20", "--jobs", "2", forager, idle}, 20},
        // Five pairs are far too few for a verdict, so all ten matches are
        // played.
        {"ab", {"ab", "--frames", "10", "--max-pairs", "5", "--jobs", "2", idle, forager}, 10},
    };
    for (const ProgressCase &c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const std::string db = folder / "results.sqlite";
        const std::string report = folder / "report.html";
        std::vector<std::string> command = c.command;
        command.insert(command.end(), {"--db", db, "--report", report});
        const auto result = RunTournamentTool(command);
        ASSERT_EQ(result.exitStatus, 0) << result.err;

        const std::string total = " of " + std::to_string(c.matches) + ", ";
        for (int tenth = 1; tenth <= 10; ++tenth) {
            const int done = (tenth * c.matches + 9) / 10;
            const std::string line = "formicor-tournament: matches " + std::to_string(done) + total;
            EXPECT_TRUE(Contains("\n" + result.err, "\n" + line)) << line << "\n" << result.err;
        }
        EXPECT_TRUE(Contains(result.err, ", leader: ")) << result.err;
        EXPECT_FALSE(Contains(result.err, "\r")) << result.err;
        EXPECT_FALSE(Contains(result.err, "\033")) << result.err;
        const std::string reportText = ReadText(report);
        EXPECT_TRUE(Contains(reportText, "</html>"));
        for (const std::string &text : {result.out, reportText, ReadText(db)}) {
            EXPECT_FALSE(Contains(text, "formicor-tournament: matches"));
            EXPECT_FALSE(Contains(text, "leader: "));
        }
    }
}

} // namespace
} // namespace formicor::test
