// The page of a recorded contest (--replay FILE --html OUT): opened in
// headless Chromium at #frame=K its scoreboard says what the live run's
// standings said at frame K; it needs nothing from outside; bad input
// writes no page.
#include "runner_process.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace formicor::test {
namespace {

namespace fs = std::filesystem;

// Twice the runner's 60-second limit, since Chromium must load the page and run its script.
constexpr unsigned kChromiumSeconds = 120;

#if defined(FORMICOR_SANITIZED)
// The checked build plays a tenth of the frames, with no call time limit, so
// that its slower colonies finish within the runner's minute.
constexpr int kFrameScale = 10;
const std::vector<std::string> kSlowColonies = {"--call-timeout", "0"};
#else
// In a normal build the frame counts of the cases are used unchanged; in the checked build 1600
// frames shown at 1500 become 160 shown at 150.
constexpr int kFrameScale = 1;
const std::vector<std::string> kSlowColonies = {};
#endif
// An upper bound of 5,000,000 bytes on the written page's file size.
constexpr uintmax_t kLargestPage = 5'000'000;

std::string SampleColony(const std::string &name) {
    return std::string(FORMICOR_SAMPLE_COLONY_DIR) + "/" + name + ".so";
}

// The four sample names repeated in the same order, so 1 gives four paths and 3 gives twelve.
std::vector<std::string> SampleColonies(int times) {
    std::vector<std::string> colonies;
    for (int i = 0; i < times; ++i) {
        for (const char *name : {"castes", "gatherer", "raider", "trail_maker"}) {
            colonies.push_back(SampleColony(name));
        }
    }
    return colonies;
}

std::string ReadText(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The page as headless Chromium leaves it once its script has run, opened
// at the given fragment.
RunnerResult PageAfterScript(const TemporaryFolder &folder, const std::string &page,
                             const std::string &fragment) {
    // --dump-dom prints the DOM left after the script ran to standard output, which becomes the
    // result's out; the profile is kept inside the test's folder.
    return RunProgram({FORMICOR_CHROMIUM, "--headless", "--no-sandbox", "--disable-gpu",
                       "--no-first-run", "--disable-background-networking",
                       "--disable-component-update", "--disable-sync",
                       "--user-data-dir=" + folder / "profile", "--virtual-time-budget=30000",
                       "--dump-dom", "file://" + page + fragment},
                      kChromiumSeconds);
}

// The scoreboard's rows as the runner's JSON standings records would hold
// them: team, name and the eight figures.
nlohmann::json ScoreboardRows(const std::string &dom) {
    // Captures a row's team number, the name text after an empty span, and its cells up to its own
    // end; because ECMAScript's dot does not match a line break, a row must sit on one line of the
    // DOM to be found.
    const std::regex row(
        R"re(<tr data-team="(\d+)"><td class="name"><span[^>]*></span>([^<]*)</td>(.*?)</tr>)re");
    // Each cell gives a field name and an integer, possibly negative; it becomes a key of the
    // row's object beside team and name.
    const std::regex figure(R"re(<td data-field="(\w+)">(-?\d+)</td>)re");
    nlohmann::json rows = nlohmann::json::array();
    for (auto it = std::sregex_iterator(dom.begin(), dom.end(), row); it != std::sregex_iterator();
         ++it) {
        nlohmann::json colony = {{"team", std::stoi((*it)[1])}, {"name", (*it)[2].str()}};
        const std::string cells = (*it)[3];
        for (auto cell = std::sregex_iterator(cells.begin(), cells.end(), figure);
             cell != std::sregex_iterator(); ++cell) {
            // nlohmann's objects compare by key and value, not by order, so a row equals the
            // runner's record whatever order the cells come in.
            colony[(*cell)[1].str()] = std::stoi((*cell)[2]);
        }
        rows.push_back(colony);
    }
    return rows;
}

// The first standings record printed for the frame; with none it returns a JSON null, whose size()
// is 0, so the size check below fails.
nlohmann::json StandingsAt(const std::string &out, int frame) {
    for (const std::string &line : Lines(out)) {
        const nlohmann::json record = nlohmann::json::parse(line);
        if (record.contains("colonies") && record["frame"] == frame) {
            return record["colonies"];
        }
    }
    return nullptr;
}

struct PageCase {
    const char *name;
    int sampleSets; // the four sample colonies, this many times over
    int seed;
    int frames;
    int shownFrame;
};

class RunnerPageTest : public testing::TestWithParam<PageCase> {};

TEST_P(RunnerPageTest, ChromiumShowsTheStandingsOfTheFrameInTheAddress) {
    const PageCase &contest = GetParam();
    // Divided by kFrameScale: 1500 stays 1500 in a normal build and becomes 150 in the checked
    // one.
    const int shownFrame = contest.shownFrame / kFrameScale;
    TemporaryFolder folder;
    const std::string replay = folder / "contest.replay";
    const std::string page = folder / "contest.html";
    const std::string recordedPage = folder / "recorded.html";
    std::vector<std::string> arguments = {"--seed", std::to_string(contest.seed), "--frames",
                                          std::to_string(contest.frames / kFrameScale)};
    // With --every set to the shown frame, standings are printed at that frame; in the case of
    // 3000 of 3000 frames that is also the last frame.
    arguments.insert(arguments.end(), {"--every", std::to_string(shownFrame), "--json"});
    arguments.insert(arguments.end(), kSlowColonies.begin(), kSlowColonies.end());
    // The same run records the replay and writes a page at its end, so the two ways of making a
    // page can be compared below.
    arguments.insert(arguments.end(), {"--record", replay, "--html", recordedPage});
    for (const std::string &colony : SampleColonies(contest.sampleSets)) {
        arguments.push_back(colony);
    }
    const RunnerResult live = RunRunner(arguments);
    ASSERT_EQ(live.exitStatus, 0) << live.err;
    const nlohmann::json standings = StandingsAt(live.out, shownFrame);
    // Four colonies per sample set: 4 rows for one set, 12 for three.
    ASSERT_EQ(standings.size(), static_cast<size_t>(4 * contest.sampleSets));

    const RunnerResult written = RunRunner({"--replay", replay, "--html", page});
    ASSERT_EQ(written.exitStatus, 0) << written.err;
    // With --html the page is the only output, and nothing is printed.
    EXPECT_EQ(written.out, "");
    EXPECT_LT(fs::file_size(page), kLargestPage);
    // The page written at the end of the recorded run is the same page.
    EXPECT_TRUE(ReadText(recordedPage) == ReadText(page)) << "the pages differ";

    // Everything is inside: no address, no file or script fetched.
    const std::string html = ReadText(page);
    // No src= or href= attribute anywhere, whatever the spacing before the equals sign.
    EXPECT_FALSE(std::regex_search(html, std::regex(R"((src|href)\s*=)"))) << "outside resources";
    for (const char *outside : {"http:", "https:", "<link", "url(", "import "}) {
        EXPECT_EQ(html.find(outside), std::string::npos) << outside;
    }

    // The fragment picks the frame the page opens at.
    const RunnerResult dom = PageAfterScript(folder, page, "#frame=" + std::to_string(shownFrame));
    ASSERT_EQ(dom.exitStatus, 0) << dom.err;
    EXPECT_TRUE(Contains(dom.out, "data-frame=\"" + std::to_string(shownFrame) + "\""))
        << dom.out.substr(0, 600);
    // The failure box is present and hidden, so the page reported no error.
    EXPECT_TRUE(Contains(dom.out, "<div id=\"failure\" hidden=\"\"></div>"));
    // Every row, with the same team, name and eight figures, must equal the live run's standings
    // at the shown frame.
    EXPECT_EQ(ScoreboardRows(dom.out), standings);
}

// Each instance is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(
    Contests, RunnerPageTest,
    testing::Values(PageCase{"FourSampleColonies", 1, 5, 1600, 1500},
                    PageCase{"TwelveColoniesToTheLastFrame", 3, 7, 3000, 3000}),
    [](const testing::TestParamInfo<PageCase> &info) { return std::string(info.param.name); });

// A set of inputs that must fail, with the exit status expected and a part of the error message.
struct BadPageCase {
    const char *name;
    bool damagedReplay;
    // The page's path in the test's folder ("" for none given).
    const char *page;
    std::vector<std::string> extra;
    int exitStatus;
    const char *message;
};

class RunnerBadPageTest : public testing::TestWithParam<BadPageCase> {};

TEST_P(RunnerBadPageTest, WritesNoPage) {
    const BadPageCase &bad = GetParam();
    TemporaryFolder folder;
    const std::string replay = folder / "contest.replay";
    const RunnerResult recorded =
        RunRunner({"--seed", "2", "--frames", "300", "--record", replay, SampleColony("raider")});
    ASSERT_EQ(recorded.exitStatus, 0) << recorded.err;
    if (bad.damagedReplay) {
        // One byte at the middle of the finished recording is overwritten; the reader should
        // refuse the file with a checksum message.
        std::fstream file(replay, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(fs::file_size(replay) / 2));
        file.put('\x5a');
    }
    // The folder lets PageOverAFolder aim --html at an existing directory, and it is part of the
    // listing expected at the end.
    fs::create_directory(folder / "folder");
    std::vector<std::string> arguments = {"--replay", replay};
    // An empty page path leaves --html out.
    if (*bad.page != '\0') {
        arguments.insert(arguments.end(), {"--html", folder / bad.page});
    }
    arguments.insert(arguments.end(), bad.extra.begin(), bad.extra.end());
    const RunnerResult run = RunRunner(arguments);
    EXPECT_EQ(run.exitStatus, bad.exitStatus) << run.err;
    EXPECT_TRUE(Contains(run.err, bad.message)) << run.err;
    EXPECT_EQ(run.out, "");
    // Nothing beside the replay and the folder: no page, whole or partial.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"contest.replay", "folder"}));
}

// Status 2 for a refused replay or a wrong combination of options, status 1 for a page that could
// not be written.
INSTANTIATE_TEST_SUITE_P(
    Inputs, RunnerBadPageTest,
    testing::Values(BadPageCase{"DamagedReplay", true, "page.html", {}, 2, "checksum"},
                    BadPageCase{"PageInAMissingFolder",
                                false,
                                "missing/page.html",
                                {},
                                1,
                                "the page was not written: cannot write"},
                    BadPageCase{
                        "PageOverAFolder", false, "folder", {}, 1, "the page was not written"},
                    BadPageCase{"PrintedOutputToo",
                                false,
                                "page.html",
                                {"--json"},
                                2,
                                "--html writes a page instead of the printed output"}),
    [](const testing::TestParamInfo<BadPageCase> &info) { return std::string(info.param.name); });

// --html with neither --replay nor --record is refused with status 2.
TEST(RunnerPageOptionTest, HtmlNeedsAReplayOrARecording) {
    const RunnerResult run = RunRunner({"--html", "page.html", SampleColony("raider")});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_TRUE(Contains(run.err, "--html needs --replay FILE or --record FILE")) << run.err;
}

} // namespace
} // namespace formicor::test
