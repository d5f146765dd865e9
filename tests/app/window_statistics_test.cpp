// The statistics window, its history, and a contest started as the command
// line asks, against the headless runner's standings for the same seed.
#include "window_test_support.h"

#include "app/statistics_window.h"
#include "app/window_options.h"
#include "view/contest_history.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QChart>
#include <QComboBox>
#include <QLineSeries>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <map>

namespace formicor::test {
namespace {

using StatisticsTest = WindowTest;

const std::vector<std::string> kSamples = {"castes", "gatherer", "raider", "trail_maker"};

std::vector<std::string> SamplePaths() {
    std::vector<std::string> paths;
    for (const std::string &sample : kSamples) {
        paths.push_back(std::string(FORMICOR_SAMPLE_COLONY_DIR) + "/" + sample + ".so");
    }
    return paths;
}

// The standings objects of a runner's JSON Lines, by frame.
std::map<int, nlohmann::json> RunnerStandings(const QStringList &arguments) {
    QProcess runner;
    runner.start(QString::fromLatin1(FORMICOR_RUNNER), arguments);
    EXPECT_TRUE(runner.waitForFinished(120000));
    EXPECT_EQ(runner.exitCode(), 0) << runner.readAllStandardError().toStdString();
    std::map<int, nlohmann::json> standings;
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
    const auto *line = static_cast<const QLineSeries *>(chart.series().at(series));
    for (const QPointF &point : line->points()) {
        if (point.x() == frame) {
            return point.y();
        }
    }
    return std::nullopt;
}

TEST_F(StatisticsTest, ChartsShowWhatTheRunnerPrintsForTheSameSeed) {
    constexpr int kFrames = 240;
    constexpr int kEvery = 40;
    constexpr uint64_t kSeed = 17;
    OpenWindow();
    ActivateWindow();
    ClickCheckBox(*window->chkPause);
    window->StartContest(kSeed, SamplePaths());
    for (int frame = 2; frame <= kFrames; ++frame) {
        window->btnStepClick();
    }
    ASSERT_EQ(window->CurrentArena().StepCount, kFrames);
    QTest::keyClick(window->btnStart, Qt::Key_F2);
    StatisticsWindow *statistics = window->Statistics();
    ASSERT_NE(statistics, nullptr);
    statistics->Refresh();

    QStringList arguments = {"--json",
                             "--seed",
                             QString::number(kSeed),
                             "--frames",
                             QString::number(kFrames),
                             "--every",
                             QString::number(kEvery)};
    for (const std::string &path : SamplePaths()) {
        arguments << QString::fromStdString(path);
    }
    const std::map<int, nlohmann::json> standings = RunnerStandings(arguments);
    ASSERT_EQ(standings.size(), static_cast<size_t>(kFrames / kEvery));

    const std::pair<const char *, int> statisticFields[] = {{"born", 0},       {"eggs_lost", 1},
                                                            {"starved", 2},    {"killed", 3},
                                                            {"fights_won", 4}, {"fights_lost", 5}};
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
    EXPECT_EQ(static_cast<QLineSeries *>(series[1])->pen().color(), QColor(0, 0, 255));
}

TEST_F(StatisticsTest, WindowOpensBesideTheMainOneAndTheContestRunsOn) {
    OpenWindow();
    ActivateWindow();
    QTest::keyClick(window->btnStart, Qt::Key_F2);
    StatisticsWindow *statistics = window->Statistics();
    ASSERT_NE(statistics, nullptr);
    EXPECT_TRUE(statistics->isVisible());
    EXPECT_GT(statistics->x(), window->x() + window->width() - 1);
    QApplication::setActiveWindow(statistics);
    EXPECT_TRUE(window->tmrFrames->isActive());
    EXPECT_EQ(window->OutstandingDeactivations(), 0);
    QApplication::setActiveWindow(window.get());
    EXPECT_TRUE(window->tmrFrames->isActive());
    EXPECT_EQ(window->OutstandingDeactivations(), 0);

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
    ASSERT_EQ(window->History().Samples().size(), 6U);
    ASSERT_EQ(window->History().Colonies().size(), 1U);
    EXPECT_EQ(window->History().Colonies()[0].Name, "Idle");
    QTest::mouseClick(window->btnStart, Qt::LeftButton);
    ASSERT_EQ(window->History().Samples().size(), 1U);
    EXPECT_EQ(window->History().Samples()[0].Frame, 1);
    window->btnStepClick();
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
    };
    for (const Case &command : cases) {
        const WindowOptions options = ParseWindowOptions(command.Arguments);
        SCOPED_TRACE(command.Arguments.empty() ? "" : command.Arguments[0]);
        EXPECT_EQ(options.Error.substr(0, command.Error.size()), command.Error);
        EXPECT_EQ(options.Error.empty(), command.Error.empty());
        if (command.Error.empty()) {
            EXPECT_EQ(options.Seed, command.Seed);
            EXPECT_EQ(options.Plugins, command.Plugins);
            EXPECT_EQ(options.StartsContest(), command.Seed || !command.Plugins.empty());
        }
    }
    EXPECT_TRUE(ParseWindowOptions({"--help"}).Help);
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
    QProcess window;
    window.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    window.start(QString::fromLatin1(FORMICOR_WINDOW), {"--seed", "x"});
    ASSERT_TRUE(window.waitForFinished(60000));
    EXPECT_EQ(window.exitCode(), 2);
    const QString error = QString::fromUtf8(window.readAllStandardError());
    EXPECT_TRUE(error.contains("--seed needs a whole number")) << error.toStdString();
    EXPECT_TRUE(error.contains("Usage: formicor [--seed S] [PLUGIN...]")) << error.toStdString();
}

} // namespace
} // namespace formicor::test
