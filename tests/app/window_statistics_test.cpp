// The statistics window, its history, and a contest started as the command
// line asks, against the headless runner's standings for the same seed.
#include "window_test_support.h"

#include "app/colored_text_view.h"
#include "app/statistics_window.h"
#include "app/team_legend.h"
#include "app/window_options.h"
#include "core/world/teams.h"
#include "support/process_table.h"
#include "view/contest_history.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QChart>
#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QValueAxis>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

namespace formicor::test {
namespace {

using StatisticsTest = WindowTest;

// Sample colonies in the order the runner and the window are given them, so team, chart series and
// JSON colony i all come from kSamples[i]; the runner comparison test relies on this when it
// expects series 0 to be named "0 Castes" and series 3 "3 Trail Maker".
const std::vector<std::string> kSamples = {"castes", "gatherer", "raider", "trail_maker"};

// Builds one path per sample under the sample colony directory the build defines, keeping the
// kSamples order; for example "raider" becomes "<dir>/raider.so".
std::vector<std::string> SamplePaths() {
    std::vector<std::string> paths;
    for (const std::string &sample : kSamples) {
        paths.push_back(std::string(FORMICOR_SAMPLE_COLONY_DIR) + "/" + sample + ".so");
    }
    return paths;
}

// The standings objects, by frame, of the runner's JSON Lines for a contest
// of files over frames, printed every `every` frames.
std::map<int, nlohmann::json> RunnerStandings(uint64_t seed, int frames, int every,
                                              const std::vector<std::string> &files) {
    // JSON Lines output with the seed, frame count and print interval, then each plug-in path in
    // turn, so colony i in the output belongs to files[i].
    QStringList arguments = {"--json",
                             "--seed",
                             QString::number(seed),
                             "--frames",
                             QString::number(frames),
                             "--every",
                             QString::number(every)};
    for (const std::string &path : files) {
        arguments << QString::fromStdString(path);
    }
    QProcess runner;
    runner.start(QString::fromLatin1(FORMICOR_RUNNER), arguments);
    // The runner gets two minutes; a timeout or nonzero exit records a failure but does not stop
    // the test, so any output already written is still parsed.
    EXPECT_TRUE(runner.waitForFinished(120000));
    EXPECT_EQ(runner.exitCode(), 0) << runner.readAllStandardError().toStdString();
    std::map<int, nlohmann::json> standings;
    // Each nonempty output line must be a whole JSON object, because parse throws on anything
    // else. Only objects with a "colonies" member are standings, keyed by their "frame". Other
    // objects are skipped, and a repeated frame keeps the last one.
    for (const QByteArray &line : runner.readAllStandardOutput().split('\n')) {
        if (line.isEmpty()) {
            continue;
        }
        const nlohmann::json object = nlohmann::json::parse(line.toStdString());
        if (object.contains("colonies")) {
            standings[object["frame"].get<int>()] = object["colonies"];
        }
    }
    return standings;
}

// The value a chart's series shows at a frame.
std::optional<double> ValueAt(const QChart &chart, int series, int frame) {
    // Treats every series as a QLineSeries and returns the y of the first point whose x equals the
    // frame exactly. Frames are whole numbers, so exact comparison works. A frame the history
    // lacks gives nullopt, which never equals the runner's number.
    const auto *line = static_cast<const QLineSeries *>(chart.series().at(series));
    for (const QPointF &point : line->points()) {
        if (point.x() == frame) {
            return point.y();
        }
    }
    return std::nullopt;
}

// Fixed order: counts, energy, then whichever statistic the choice box selects.
std::vector<QChart *> Charts(const StatisticsWindow &statistics) {
    return {statistics.CountChart(), statistics.EnergyChart(), statistics.StatisticChart()};
}

// The numbers a shown chart writes along an axis, left to right or top to
// bottom, read from the text items of its scene.
std::vector<long long> AxisLabels(const QChart &chart, Qt::Orientation orientation) {
    // The plot area is mapped into scene coordinates so that it can be compared with the scene
    // bounding rects of the text items.
    const QRectF plot = chart.mapRectToScene(chart.plotArea());
    std::vector<std::pair<double, long long>> labels;
    for (QGraphicsItem *item : chart.scene()->items()) {
        const auto *text = qgraphicsitem_cast<QGraphicsTextItem *>(item);
        if (text == nullptr || !text->isVisible()) {
            continue;
        }
        const QRectF box = text->sceneBoundingRect();
        const QPointF middle = box.center();
        // A horizontal label must sit at or below the plot's bottom with its centre inside the
        // plot's left-to-right span. A vertical label must sit at or left of the plot's left edge
        // with its centre inside its top-to-bottom span. The 1 pixel of slack on each side absorbs
        // rounding.
        const bool along = orientation == Qt::Horizontal
                               ? box.top() >= plot.bottom() - 1 && middle.x() >= plot.left() - 1 &&
                                     middle.x() <= plot.right() + 1
                               : box.right() <= plot.left() + 1 && middle.y() >= plot.top() - 1 &&
                                     middle.y() <= plot.bottom() + 1;
        bool number = false;
        // Only text that parses wholly as an integer counts, so axis titles such as "Frame" and
        // any fractional label are left out.
        const long long value = text->toPlainText().toLongLong(&number);
        if (along && number) {
            labels.emplace_back(orientation == Qt::Horizontal ? middle.x() : middle.y(), value);
        }
    }
    // Pairs sort by position first. Scene y grows downward, so vertical labels come out top to
    // bottom, usually largest value first, and horizontal labels left to right.
    std::sort(labels.begin(), labels.end());
    std::vector<long long> values;
    for (const auto &label : labels) {
        values.push_back(label.second);
    }
    return values;
}

// 1, 2, 2.5 or 5 times a power of ten.
bool IsRoundStep(long long step) {
    // Strips trailing zeros, so 2500 becomes 25, 500 becomes 5 and 10 becomes 1. A step of 0 stays
    // 0 and is rejected. Steps are whole numbers, so "2.5 times a power of ten" can only show up
    // as 25, 250 and so on.
    while (step >= 10 && step % 10 == 0) {
        step /= 10;
    }
    return step == 1 || step == 2 || step == 5 || step == 25;
}

// At least two labels, each different, evenly a round step apart and
// multiples of it.
void ExpectDistinctRoundLabels(const std::vector<long long> &labels) {
    // ASSERT ends only this helper. The step comes from the first gap and is taken absolute,
    // because vertical labels descend.
    ASSERT_GE(labels.size(), 2U);
    const long long step = std::llabs(labels[1] - labels[0]);
    EXPECT_TRUE(IsRoundStep(step)) << step;
    for (size_t i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(labels[i]);
        // The max with 1 keeps a zero step from dividing by zero; a zero step has already failed
        // the round-step check.
        EXPECT_EQ(labels[i] % std::max(step, 1LL), 0);
        if (i > 0) {
            EXPECT_EQ(std::llabs(labels[i] - labels[i - 1]), step);
        }
    }
}

// Every chart of a shown window, once laid out, labels both axes distinctly.
void ExpectDistinctRoundAxes(const StatisticsWindow &statistics) {
    // Pending events are processed so that the shown charts lay out and create their axis label
    // items before these are read.
    QApplication::processEvents();
    for (QChart *chart : Charts(statistics)) {
        SCOPED_TRACE(chart->title().toStdString());
        ExpectDistinctRoundLabels(AxisLabels(*chart, Qt::Horizontal));
        ExpectDistinctRoundLabels(AxisLabels(*chart, Qt::Vertical));
    }
}

// A history of twelve colonies whose figures grow with the frame.
void RecordFrames(ContestHistory &history, int frames) {
    // One colony per team, named "Team <n>", with TeamId equal to its index.
    std::vector<HistoryColony> colonies;
    for (int team = 0; team < kTeamCount; ++team) {
        colonies.push_back({static_cast<TeamId>(team), "Team " + std::to_string(team)});
    }
    history.Reset(colonies);
    for (int frame = 1; frame <= frames; ++frame) {
        TColonyTotals totals{};
        TColonyStatistics statistics{};
        for (int team = 0; team < kTeamCount; ++team) {
            // The first figure starts at the team number and rises by one every 7 frames; the
            // second starts at 1000 times the team and rises by 3 each frame. For team 2 at frame
            // 14 that gives 4 and 2042. AntsBorn is frame/11, so for histories of up to 10 frames
            // the statistic chart is flat at zero, a degenerate range the axis tests must still
            // label.
            totals[team] = {team + frame / 7, 1000 * team + 3 * frame};
            statistics[team].AntsBorn = frame / 11;
        }
        history.Record(frame, totals, statistics);
    }
}

// Euclidean distance in RGB, ignoring alpha. Black to white is about 441.7.
double ColorDistance(const QColor &a, const QColor &b) {
    return std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
}

TEST_F(StatisticsTest, PlacedBesideTheMainWindowInsideItsScreen) {
    OpenWindow();
    const QRect available = window->screen()->availableGeometry();
    const int mainWidth = window->frameGeometry().width();
    // QRect::right() is left + width - 1, so this left puts the main frame flush with the screen's
    // right edge. For a 0..1919 screen and an 800 wide frame, that is 1120. Between the two
    // positions, each side of the main window is tested as the one without room.
    for (const int mainLeft : {available.left(), available.right() + 1 - mainWidth}) {
        SCOPED_TRACE(mainLeft);
        window->move(mainLeft, available.top() + 50);
        StatisticsWindow statistics(window->History(), window.get());
        statistics.PlaceBeside(*window);
        const QRect placed = statistics.frameGeometry();
        EXPECT_TRUE(available.contains(placed));
        EXPECT_FALSE(placed.intersects(window->frameGeometry()));
        EXPECT_EQ(placed.top(), window->frameGeometry().top());
    }
}

TEST(StatisticsLookTest, LightPlotsTitledAxesAndTwelveTellableLines) {
    ContestHistory history;
    RecordFrames(history, 30);
    StatisticsWindow statistics(history, nullptr);
    statistics.show();
    for (QChart *chart : Charts(statistics)) {
        SCOPED_TRACE(chart->title().toStdString());
        // lightnessF runs from 0 to 1, so backgrounds must be light (above 0.75) and the axis text
        // dark (below 0.3).
        EXPECT_GT(chart->plotAreaBackgroundBrush().color().lightnessF(), 0.75);
        EXPECT_GT(chart->backgroundBrush().color().lightnessF(), 0.75);
        for (const QAbstractAxis *axis : chart->axes()) {
            EXPECT_FALSE(axis->titleText().isEmpty());
            EXPECT_LT(axis->labelsBrush().color().lightnessF(), 0.3);
            EXPECT_LT(axis->titleBrush().color().lightnessF(), 0.3);
        }
        EXPECT_EQ(chart->axes(Qt::Horizontal).constFirst()->titleText(), "Frame");
    }
    EXPECT_EQ(statistics.StatisticChart()->axes(Qt::Vertical).constFirst()->titleText(), "Ants");
    // Index 4 of the choice box is the one whose vertical title should become "Fights"; the runner
    // comparison test maps the same index to "fights_won". Refresh is what applies the change.
    statistics.StatisticChoice()->setCurrentIndex(4);
    statistics.Refresh();
    EXPECT_EQ(statistics.StatisticChart()->axes(Qt::Vertical).constFirst()->titleText(), "Fights");

    // Teams whose colours are near (orange, brown and salmon are within 130
    // of each other) must differ in their dash pattern.
    const QList<QAbstractSeries *> series = statistics.CountChart()->series();
    // One series per team, in team order, which the colour check below indexes by team.
    ASSERT_EQ(series.size(), kTeamCount);
    // One legend for the three charts names every colony.
    QStringList captions;
    // Captions are the nonempty texts of all QLabel children of the shared legend. Each series
    // name must appear among them, while each chart's own legend stays hidden.
    for (const QLabel *label : statistics.Legend()->findChildren<QLabel *>()) {
        if (!label->text().isEmpty()) {
            captions << label->text();
        }
    }
    for (QChart *chart : Charts(statistics)) {
        EXPECT_FALSE(chart->legend()->isVisible());
    }
    for (int a = 0; a < kTeamCount; ++a) {
        const QPen first = static_cast<QLineSeries *>(series[a])->pen();
        EXPECT_EQ(first.color(), ToQColor(TeamColors[a].Packed()));
        EXPECT_TRUE(captions.contains(series[a]->name())) << series[a]->name().toStdString();
        for (int b = a + 1; b < kTeamCount; ++b) {
            const QPen second = static_cast<QLineSeries *>(series[b])->pen();
            SCOPED_TRACE("teams " + std::to_string(a) + " and " + std::to_string(b));
            // A pair passes when the colours are at least 200 apart or the pens' dash styles
            // differ, so close colours are told apart by pattern.
            EXPECT_TRUE(ColorDistance(first.color(), second.color()) >= 200 ||
                        first.style() != second.style());
        }
    }
}

// The match processes this test process started, by their ids.
std::vector<pid_t> MatchProcesses() {
    // Keeps only processes named formicor-match whose parent is this test process, leaving out
    // zombies (state 'Z'). A killed match must therefore be reaped before it stops being counted.
    std::vector<pid_t> found;
    for (const ProcessEntry &process : ProcessTable()) {
        if (process.Name == "formicor-match" && process.Parent == getpid() &&
            process.State != 'Z') {
            found.push_back(process.Id);
        }
    }
    return found;
}

// With 12 colonies the last team's colour is random at every drawing. When
// the match process ends, the next frame goes on in a fresh one from the
// arena on display, random source and all; drawing takes its colours from a
// source of its own, so the contest stays the runner's for the same seed
// however often the field was drawn before it went on (the window draws it
// with every frame; the test draws it more).
TEST_F(StatisticsTest, TwelveColoniesGiveTheRunnersTotalsHoweverOftenTheFieldIsDrawn) {
    constexpr int kFrames = 100;
    constexpr int kEndedAt = 50;
    constexpr uint64_t kSeed = 5;
    std::vector<std::string> files;
    for (int round = 0; round < 3; ++round) {
        const std::vector<std::string> samples = SamplePaths();
        files.insert(files.end(), samples.begin(), samples.end());
    }
    // Standings are printed only every kFrames, so frame 100 is the one entry read. The twelve
    // files are three rounds of the four samples.
    const nlohmann::json colonies = RunnerStandings(kSeed, kFrames, kFrames, files)[kFrames];
    ASSERT_EQ(colonies.size(), 12U);
    OpenWindow();
    ActivateWindow();
    // Pausing first means only the explicit step clicks below advance frames.
    ClickCheckBox(*window->chkPause);
    // The first pass draws nothing extra after the match process ends and the second draws five
    // more times; both must reach the runner's totals.
    for (const int drawings : {0, 5}) {
        SCOPED_TRACE(::testing::Message() << drawings << " drawings more");
        // Each pass restarts the contest with the same seed and files.
        window->StartContest(kSeed, files);
        while (window->CurrentArena().StepCount < kEndedAt) {
            window->btnStepClick();
        }
        const std::vector<pid_t> matches = MatchProcesses();
        ASSERT_EQ(matches.size(), 1U);
        kill(matches[0], SIGKILL);
        int status = 0;
        // Reaping the killed process removes it from the process table, so the next pass again
        // finds exactly one match process.
        waitpid(matches[0], &status, 0);
        const size_t shown = boxes.Shown.size();
        window->btnStepClick();
        // The first step after the kill must only report the ended process in one message box and
        // leave the frame at 50; later steps carry the contest on.
        ASSERT_EQ(boxes.Shown.size(), shown + 1) << "the end of the match process";
        ASSERT_EQ(window->CurrentArena().StepCount, kEndedAt);
        for (int drawing = 0; drawing < drawings; ++drawing) {
            window->pbxFieldPaint();
        }
        while (window->CurrentArena().StepCount < kFrames) {
            window->btnStepClick();
        }
        // The newest history sample holds the window's frame 100, compared team by team with the
        // runner's count and energy.
        const TColonyTotals &totals = window->History().Samples().back().Totals;
        for (size_t team = 0; team < colonies.size(); ++team) {
            EXPECT_EQ(totals[team].Count, colonies[team]["count"].get<int32_t>()) << team;
            EXPECT_EQ(totals[team].EnergySum, colonies[team]["energy"].get<int32_t>()) << team;
        }
    }
}

TEST(StatisticsLookTest, AxisLabelsAreDistinctAndRound) {
    // One frame is what Restart and Load leave.
    for (const int frames : {1, 2, 9, 240, 1211, 50000}) {
        SCOPED_TRACE(frames);
        ContestHistory history;
        RecordFrames(history, frames);
        StatisticsWindow statistics(history, nullptr);
        statistics.show();
        ExpectDistinctRoundAxes(statistics);
    }
}

TEST_F(StatisticsTest, ChartsShowWhatTheRunnerPrintsForTheSameSeed) {
    constexpr int kFrames = 240;
    constexpr int kEvery = 40;
    constexpr uint64_t kSeed = 17;
    OpenWindow();
    ActivateWindow();
    ClickCheckBox(*window->chkPause);
    window->StartContest(kSeed, SamplePaths());
    // The loop makes kFrames - 1 steps and the assert below expects frame kFrames, so StartContest
    // must leave the arena at frame 1.
    for (int frame = 2; frame <= kFrames; ++frame) {
        window->btnStepClick();
    }
    ASSERT_EQ(window->CurrentArena().StepCount, kFrames);
    // F2 sent to the start button opens the statistics window, which is refreshed to pick up all
    // 240 frames.
    QTest::keyClick(window->btnStart, Qt::Key_F2);
    StatisticsWindow *statistics = window->Statistics();
    ASSERT_NE(statistics, nullptr);
    statistics->Refresh();

    const std::map<int, nlohmann::json> standings =
        RunnerStandings(kSeed, kFrames, kEvery, SamplePaths());
    // Printing every 40 of 240 frames gives six standings, at frames 40, 80 and so on up to 240.
    ASSERT_EQ(standings.size(), static_cast<size_t>(kFrames / kEvery));

    // Each runner JSON field paired with the choice box index that selects the same statistic for
    // the third chart.
    const std::pair<const char *, int> statisticFields[] = {{"born", 0},       {"eggs_lost", 1},
                                                            {"starved", 2},    {"killed", 3},
                                                            {"fights_won", 4}, {"fights_lost", 5}};
    // Sums fights_won over every frame and team, so that the comparison is known not to match on
    // zeros alone.
    int fights = 0;
    for (const auto &[field, choice] : statisticFields) {
        statistics->StatisticChoice()->setCurrentIndex(choice);
        statistics->Refresh();
        for (const auto &[frame, colonies] : standings) {
            ASSERT_EQ(colonies.size(), kSamples.size());
            for (size_t i = 0; i < colonies.size(); ++i) {
                const int series = static_cast<int>(i);
                SCOPED_TRACE(std::string(field) + " of team " + std::to_string(i) + " at frame " +
                             std::to_string(frame));
                EXPECT_EQ(ValueAt(*statistics->CountChart(), series, frame),
                          colonies[i]["count"].get<double>());
                EXPECT_EQ(ValueAt(*statistics->EnergyChart(), series, frame),
                          colonies[i]["energy"].get<double>());
                EXPECT_EQ(ValueAt(*statistics->StatisticChart(), series, frame),
                          colonies[i][field].get<double>());
                if (std::string(field) == "fights_won") {
                    fights += colonies[i][field].get<int>();
                }
            }
        }
    }
    EXPECT_GT(fights, 0) << "the contest should have fights to compare";
    const QList<QAbstractSeries *> series = statistics->CountChart()->series();
    ASSERT_EQ(series.size(), 4);
    EXPECT_EQ(series[0]->name(), "0 Castes");
    EXPECT_EQ(series[3]->name(), "3 Trail Maker");
    // Team 1's pen must be pure blue.
    EXPECT_EQ(static_cast<QLineSeries *>(series[1])->pen().color(), QColor(0, 0, 255));
}

TEST_F(StatisticsTest, WindowOpensBesideTheMainOneAndTheContestRunsOn) {
    OpenWindow();
    ActivateWindow();
    QTest::keyClick(window->btnStart, Qt::Key_F2);
    StatisticsWindow *statistics = window->Statistics();
    ASSERT_NE(statistics, nullptr);
    EXPECT_TRUE(statistics->isVisible());
    // The statistics window must start to the right of the main window's right edge and lie wholly
    // on the available screen.
    EXPECT_GT(statistics->x(), window->x() + window->width() - 1);
    EXPECT_TRUE(window->screen()->availableGeometry().contains(statistics->frameGeometry()));
    // Moving activation to the statistics window and back must keep the frame timer running and
    // leave no deactivation outstanding.
    QApplication::setActiveWindow(statistics);
    EXPECT_TRUE(window->tmrFrames->isActive());
    EXPECT_EQ(window->OutstandingDeactivations(), 0);
    QApplication::setActiveWindow(window.get());
    EXPECT_TRUE(window->tmrFrames->isActive());
    EXPECT_EQ(window->OutstandingDeactivations(), 0);

    // Closing only hides the window: F2 shows the same object again.
    statistics->close();
    QTest::keyClick(window->btnStart, Qt::Key_F2);
    EXPECT_EQ(window->Statistics(), statistics);
    EXPECT_TRUE(statistics->isVisible());
    EXPECT_EQ(window->windowTitle(), "Formicor v2");
}

TEST_F(StatisticsTest, RestartAndLoadStartTheHistoryAfresh) {
    folder.AddColony("idle", "idle.so");
    OpenWindow();
    ClickCheckBox(*window->chkPause);
    Load();
    for (int i = 0; i < 5; ++i) {
        window->btnStepClick();
    }
    // After Load, the history holds the loaded frame plus one sample per step: 1 + 5 = 6, for the
    // single colony shown as "Idle".
    ASSERT_EQ(window->History().Samples().size(), 6U);
    ASSERT_EQ(window->History().Colonies().size(), 1U);
    EXPECT_EQ(window->History().Colonies()[0].Name, "Idle");
    // Pressing Start restarts the contest, leaving a single sample at frame 1, whose axes must
    // still get distinct round labels.
    QTest::mouseClick(window->btnStart, Qt::LeftButton);
    ASSERT_EQ(window->History().Samples().size(), 1U);
    EXPECT_EQ(window->History().Samples()[0].Frame, 1);
    window->ShowStatistics();
    ExpectDistinctRoundAxes(*window->Statistics());
    window->btnStepClick();
    // Loading with nothing selected leaves no colonies and a history of one sample.
    window->flsAIs->clearSelection();
    QTest::mouseClick(window->btnLoad, Qt::LeftButton);
    EXPECT_EQ(window->History().Samples().size(), 1U);
    EXPECT_TRUE(window->History().Colonies().empty());
}

TEST(WindowOptionsTest, CommandLines) {
    struct Case {
        std::vector<std::string> Arguments;
        std::optional<uint64_t> Seed;
        std::vector<std::string> Plugins;
        std::string Error;
    };
    // The largest uint64 is accepted as a seed, and one more is refused. After "--", every
    // argument is a plug-in, even "--seed".
    const Case cases[] = {
        {{}, std::nullopt, {}, ""},
        {{"--seed", "5"}, 5, {}, ""},
        {{"--seed=18446744073709551615", "a.so", "b.so"},
         18446744073709551615ULL,
         {"a.so", "b.so"},
         ""},
        {{"a.so", "--", "--seed"}, std::nullopt, {"a.so", "--seed"}, ""},
        {{"--seed"}, std::nullopt, {}, "--seed needs a value"},
        {{"--seed", "-1"}, std::nullopt, {}, "--seed needs a whole number"},
        {{"--seed=18446744073709551616"}, std::nullopt, {}, "--seed needs a whole number"},
        {{"--frames", "3"}, std::nullopt, {}, "unknown option '--frames'"},
        {{"--replay"}, std::nullopt, {}, "--replay needs a file name"},
        {{"--replay="}, std::nullopt, {}, "--replay needs a file name"},
        {{"--replay", "a.replay", "b.so"}, std::nullopt, {}, "--replay takes no --seed"},
        {{"--seed", "1", "--replay=a.replay"}, std::nullopt, {}, "--replay takes no --seed"},
        {{"--no-sandbox", "--require-sandbox"},
         std::nullopt,
         {},
         "--require-sandbox does not go with --no-sandbox"},
    };
    for (const Case &command : cases) {
        const WindowOptions options = ParseWindowOptions(command.Arguments);
        SCOPED_TRACE(command.Arguments.empty() ? "" : command.Arguments[0]);
        // Only the start of the error is compared, so messages may carry more text after it. The
        // emptiness check is needed because an empty expected prefix matches any error.
        EXPECT_EQ(options.Error.substr(0, command.Error.size()), command.Error);
        EXPECT_EQ(options.Error.empty(), command.Error.empty());
        if (command.Error.empty()) {
            EXPECT_EQ(options.Seed, command.Seed);
            EXPECT_EQ(options.Plugins, command.Plugins);
            // A contest starts when a seed or any plug-in is given; a replay alone never starts
            // one.
            EXPECT_EQ(options.StartsContest(), command.Seed || !command.Plugins.empty());
        }
    }
    EXPECT_TRUE(ParseWindowOptions({"--help"}).Help);
    EXPECT_TRUE(ParseWindowOptions({"--no-sandbox", "a.so"}).NoSandbox);
    EXPECT_TRUE(ParseWindowOptions({"--require-sandbox"}).RequireSandbox);
    EXPECT_FALSE(ParseWindowOptions({"a.so"}).NoSandbox);
    for (const std::vector<std::string> &replay :
         {std::vector<std::string>{"--replay", "a.replay"}, {"--replay=a.replay"}}) {
        const WindowOptions options = ParseWindowOptions(replay);
        EXPECT_EQ(options.Error, "");
        EXPECT_EQ(options.Replay, "a.replay");
        EXPECT_FALSE(options.StartsContest());
    }
}

// What the program does with its command line, as a process.
TEST(WindowCommandLineTest, NonsenseIsRefusedWithUsage) {
    // The built window program runs as a separate process with an invalid seed. It must exit with
    // status 2 and print both the error and the usage line on standard error.
    QProcess window;
    window.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    window.start(QString::fromLatin1(FORMICOR_WINDOW), {"--seed", "x"});
    ASSERT_TRUE(window.waitForFinished(60000));
    EXPECT_EQ(window.exitCode(), 2);
    const QString error = QString::fromUtf8(window.readAllStandardError());
    EXPECT_TRUE(error.contains("--seed needs a whole number")) << error.toStdString();
    EXPECT_TRUE(
        error.contains("Usage: formicor [--seed S] [--no-sandbox | --require-sandbox] [PLUGIN...]"))
        << error.toStdString();
}

} // namespace
} // namespace formicor::test
