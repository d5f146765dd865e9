#include "tournament_test_support.h"

#include <gtest/gtest.h>

#include <regex>

namespace formicor::test {

namespace {

// Headless Chromium with a profile of its own that it never shares, and no
// traffic of its own on the network.
tournament::ProcessResult Chromium(const TemporaryFolder &folder, const std::string &action,
                                   const std::string &page) {
    return RunProgram({FORMICOR_CHROMIUM, "--headless", "--no-sandbox", "--disable-gpu",
                       "--no-first-run", "--disable-background-networking",
                       "--disable-component-update", "--disable-sync",
                       "--user-data-dir=" + folder / "profile", "--window-size=1000,1600", action,
                       "file://" + page});
}

TEST(TournamentReportTest, TheReportIsOneOfflinePageThatChromiumDrawsWithItsCharts) {
    TemporaryFolder folder;
    const std::string page = folder / "report.html";
    // Wide hypotheses decide a clear case within a few pairs.
    const auto ab = RunTournamentTool({"ab", "--frames", "40", "--max-pairs", "30", "--elo1", "100",
                                       "--jobs", "2", "--db", folder / "ab.sqlite", "--report",
                                       page, TestColony("idle"), TestColony("frame_forager")});
    ASSERT_EQ(ab.exitStatus, 0) << ab.err;
    const std::string html = ReadText(page);
    // Self-contained: nothing loaded from elsewhere.
    EXPECT_FALSE(std::regex_search(html, std::regex(R"((src|href)\s*=)"))) << "outside resources";
    EXPECT_FALSE(Contains(html, "http:") || Contains(html, "https:"));
    for (const char *part : {"id=\"standings\"", "id=\"population\"", "id=\"head-to-head\"",
                             "id=\"llr0\"", "id=\"matches\"", "H1 accepted", "--seed 1 --"}) {
        EXPECT_TRUE(Contains(html, part)) << part;
    }

    const auto dom = Chromium(folder, "--dump-dom", page);
    ASSERT_TRUE(dom.exited && dom.exitStatus == 0) << dom.err;
    // The page's own check ran after layout: both charts have a size and a line.
    EXPECT_TRUE(Contains(dom.out, "data-charts-drawn=\"2\"")) << dom.out.substr(0, 400);
    EXPECT_TRUE(Contains(dom.out, "<polyline class=\"series\""));

    const std::string picture = folder / "report.png";
    const auto shot = Chromium(folder, "--screenshot=" + picture, page);
    ASSERT_TRUE(shot.exited && shot.exitStatus == 0) << shot.err;
    const std::string png = ReadText(picture);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
}

} // namespace

} // namespace formicor::test
