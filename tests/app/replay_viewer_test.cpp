// The window's replays: viewer mode over a recorded contest (seeking, marks,
// the read-outs at a chosen frame, stepping and playing) and Ctrl+S saving
// the live contest.
#include "window_test_support.h"

#include "app/colored_text_view.h"
#include "app/field_view.h"
#include "app/log_view.h"
#include "app/replay_viewer.h"
#include "app/statistics_window.h"
#include "app/timeline_marks.h"
#include "core/frame.h"
#include "core/match.h"
#include "core/world/arena_generation.h"
#include "core/world/teams.h"
#include "replay/arena_recorder.h"
#include "support/sample_colonies.h"
#include "view/colony_panel_text.h"
#include "view/contest_history.h"
#include "view/field_renderer.h"
#include "view/inspector_text.h"
#include "view/picture.h"

#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <functional>
#include <map>

namespace formicor::test {
namespace {

// The last recorded frame. Frame 0 is recorded first and then frames 1 to 360 run, so the slider's
// maximum and the "of" figure in the frame label both equal this number.
constexpr int32_t kLastFrame = 360;

// A recorded contest of two sample colonies and an idle colony, which
// starves, with the arena of some frames kept to compare with.
struct Recording {
    // The whole replay file as the recorder wrote it. Every viewer in the suite opens these bytes.
    std::vector<uint8_t> file;
    // The drawn field's pixels, kept only for the frames in the kept list. After a seek they are
    // compared byte for byte with a fresh drawing of the viewed arena.
    std::map<int32_t, std::vector<uint8_t>> pictures;
    // The colony panel's lines at each kept frame, built from that frame's report totals.
    std::map<int32_t, TextLines> panels;
    // The arena log's lines as they stood after each kept frame ran.
    std::map<int32_t, std::vector<std::string>> logs;
    // The Food figure from each kept frame's report, which the window's Food label must show after
    // a seek.
    std::map<int32_t, int32_t> food;
    // Every frame's figures.
    std::map<int32_t, FrameSample> samples;
    // The first frame whose report counts no ant in slot 2, the idle colony. It stays 0 if that
    // colony never died out within the recorded frames.
    int32_t idleDiedAt = 0;
};

// Copies the whole picture buffer, kHeight lines of kBytesPerLine bytes each, so that two drawings
// can be compared with ==.
std::vector<uint8_t> PixelsOf(const Picture &picture) {
    return {picture.Data(), picture.Data() + Picture::kBytesPerLine * Picture::kHeight};
}

// Runs a contest for kLastFrame frames while recording every frame. For the frames in kept, it
// also stores the read-outs seen at the end of that frame. The same number, 31, is given to the
// match and to the replay header.
Recording RecordContest(const std::vector<int32_t> &kept) {
    Match match(31);
    Arena &arena = match.World;
    const std::filesystem::path samples = FORMICOR_SAMPLE_COLONY_DIR;
    // EXPECT rather than ASSERT, since gtest's ASSERT cannot be used in a function that returns a
    // value. A failed load is reported and recording goes on.
    EXPECT_EQ(LoadAI(match.Slots[0], samples, TestColonyFile("raider")).Outcome,
              LoadOutcome::Loaded);
    EXPECT_EQ(LoadAI(match.Slots[1], samples, TestColonyFile("gatherer")).Outcome,
              LoadOutcome::Loaded);
    // The idle colony comes from the test colonies' folder, not from the samples. Its starving
    // supplies the timeline's extinction mark.
    EXPECT_EQ(LoadAI(match.Slots[2], FORMICOR_TEST_COLONY_DIR, TestColonyFile("idle")).Outcome,
              LoadOutcome::Loaded);
    GenerateNew(arena);
    std::array<std::string, kSlotCount> files = {"raider.so", "gatherer.so", "idle.so"};
    replay::ArenaRecorder recorder(replay::HeaderForSlots(arena, 31, files, samples));
    // Frame 0 is recorded before any frame runs, with no food and empty figures, so the viewer can
    // seek back to the starting arena.
    recorder.Record(arena, 0, {}, std::nullopt);
    Recording recording;
    for (int32_t frame = 1; frame <= kLastFrame; ++frame) {
        const FrameReport report = RunFrame(arena);
        // Each frame is recorded after RunFrame, with its food, totals and statistics. The same
        // figures are kept in samples for the chart test.
        recorder.Record(arena, report.Food, {report.ColonyTotals, arena.Statistics}, std::nullopt);
        recording.samples[frame] = {frame, report.ColonyTotals, arena.Statistics};
        // Only the first frame with a zero count is stored. If the idle colony's last ant dies in
        // frame 200, idleDiedAt stays 200 through every later frame.
        if (recording.idleDiedAt == 0 && report.ColonyTotals[2].Count == 0) {
            recording.idleDiedAt = frame;
        }
        // Read-outs are taken after RunFrame, so they show the state the frame ended with, which
        // is what seeking to that frame must show.
        if (std::find(kept.begin(), kept.end(), frame) != kept.end()) {
            Picture picture;
            DrawField(arena, false, picture);
            recording.pictures[frame] = PixelsOf(picture);
            recording.panels[frame] = BuildColonyPanelText(arena, report.ColonyTotals);
            recording.logs[frame] = arena.Log.Lines();
            recording.food[frame] = report.Food;
        }
    }
    // The bytes are taken only once all kLastFrame frames are recorded.
    recording.file = recorder.Writer().FileBytes();
    return recording;
}

// One recording is shared by every test in the suite, so the 360 frames run only once. Each test
// opens its own window and viewer over those bytes.
class ReplayViewerTest : public WindowTest {
  protected:
    // The recording is built before the suite's first test and deleted after its last one, through
    // the raw static pointer. Frames 37, 250 and 251 keep their read-outs.
    static void SetUpTestSuite() { recording_ = new Recording(RecordContest({37, 250, 251})); }
    static void TearDownTestSuite() { delete recording_; }

    // The window must exist first, because the viewer is built over it and over a reader of the
    // shared bytes.
    void OpenViewer() {
        OpenWindow();
        viewer = std::make_unique<ReplayViewer>(*window, replay::ReplayReader(recording_->file));
    }

    // The log view's text split into lines. Its last line is compared with the arena log's last
    // line.
    QStringList LogLines() const { return window->memLog->toPlainText().split('\n'); }

    static Recording *recording_;
    std::unique_ptr<ReplayViewer> viewer;
};

Recording *ReplayViewerTest::recording_ = nullptr;

TEST_F(ReplayViewerTest, ViewerModeGrowsTheWindowAndStopsTheCommandsThatChangeTheArena) {
    OpenViewer();
    // The live window is 817 by 512. Viewer mode adds the timeline below the field, whose top sits
    // at y 512.
    EXPECT_EQ(window->size(), QSize(817, 512 + viewer->height()));
    EXPECT_GT(viewer->height(), 30);
    EXPECT_EQ(viewer->geometry().top(), 512);
    // The live timer stops and the buttons that change the arena turn off. Hide scents changes
    // only the drawing, so it stays on.
    EXPECT_FALSE(window->tmrFrames->isActive());
    EXPECT_FALSE(window->btnStart->isEnabled());
    EXPECT_FALSE(window->btnLoad->isEnabled());
    EXPECT_FALSE(window->btnStep->isEnabled());
    EXPECT_TRUE(window->chkHideScents->isEnabled());
    EXPECT_EQ(viewer->CurrentFrame(), 0);
    EXPECT_EQ(viewer->lblFrame->text(), QString("Frame 0 of %1").arg(kLastFrame));
    EXPECT_EQ(viewer->sldTimeline->maximum(), kLastFrame);
    // Hiding the plug-in panel keeps the timeline's height.
    window->btnAntpanelClick();
    // Hiding the panel takes 152 pixels of width, 817 minus 665, while the height still includes
    // the timeline.
    EXPECT_EQ(window->size(), QSize(665, 512 + viewer->height()));
}

// The keys of the live frames are off: the timeline alone moves the recorded
// contest.
TEST_F(ReplayViewerTest, ViewerModeTurnsOffTheLiveShortcuts) {
    OpenViewer();
    // Starts at frame 37, so any live step or speed key would move the viewed arena away from the
    // viewer's frame.
    viewer->sldTimeline->setValue(37);
    const QString title = window->windowTitle();
    for (Qt::Key key : {Qt::Key_Period, Qt::Key_Plus, Qt::Key_Minus}) {
        QTest::keyClick(viewer->sldTimeline, key);
        SCOPED_TRACE(key);
        // After each key, the viewed arena is still at the viewer's frame, the title has no new
        // speed, and the live timer is still stopped.
        EXPECT_EQ(window->ViewedArena().StepCount, viewer->CurrentFrame());
        EXPECT_EQ(window->windowTitle(), title);
        EXPECT_FALSE(window->tmrFrames->isActive());
    }
    // Space does not tick Pause in viewer mode.
    QTest::keyClick(window->pbxField, Qt::Key_Space);
    EXPECT_FALSE(window->chkPause->isChecked());
    // Even calling Step's handler directly runs no live frame. The step count and the Steps label
    // stay at the viewer's frame.
    window->btnStepClick();
    EXPECT_EQ(window->ViewedArena().StepCount, viewer->CurrentFrame());
    EXPECT_EQ(window->lblSteps->text(), QString("Steps: %1").arg(viewer->CurrentFrame()));
}

// F2 opens the statistics window over the recorded contest: every point of
// its charts is the figure the recorded frame ended with, up to the last.
TEST_F(ReplayViewerTest, StatisticsWindowChartsTheRecordedFigures) {
    OpenViewer();
    ActivateWindow();
    viewer->sldTimeline->setValue(37);
    // F2 is sent to the focused slider after ActivateWindow, so the shortcut works while the
    // timeline has focus.
    QTest::keyClick(viewer->sldTimeline, Qt::Key_F2);
    StatisticsWindow *statistics = window->Statistics();
    ASSERT_NE(statistics, nullptr);
    // Refresh is called by hand instead of waiting for the statistics window to update by itself.
    statistics->Refresh();
    EXPECT_EQ(viewer->CurrentFrame(), 37);
    struct Line {
        QChart *chart;
        std::function<int32_t(const FrameSample &, size_t)> figure;
    };
    const Line lines[] = {
        {statistics->CountChart(),
         [](const FrameSample &sample, size_t team) { return sample.Totals[team].Count; }},
        {statistics->EnergyChart(),
         [](const FrameSample &sample, size_t team) { return sample.Totals[team].EnergySum; }},
        {statistics->StatisticChart(),
         [](const FrameSample &sample, size_t team) { return sample.Statistics[team].AntsBorn; }}};
    // Index 0 of the statistic choice is the one read as AntsBorn by the third line's figure.
    statistics->StatisticChoice()->setCurrentIndex(0);
    statistics->Refresh();
    for (const Line &line : lines) {
        const QList<QAbstractSeries *> series = line.chart->series();
        // One series per colony, and this recording has three colonies.
        ASSERT_EQ(series.size(), 3);
        for (int team = 0; team < 3; ++team) {
            const QList<QPointF> points = static_cast<const QLineSeries *>(series[team])->points();
            // Over 100 points out of 360 frames are required, not one per frame. The last point
            // must be frame 360 even though the viewer stands at 37, so the charts cover the whole
            // recording.
            ASSERT_GT(points.size(), 100);
            EXPECT_EQ(points.back().x(), kLastFrame);
            for (const QPointF &point : points) {
                const auto frame = static_cast<int32_t>(point.x());
                // Every x must be a recorded frame from 1 to 360. Frame 0 has no sample, so a
                // point at 0 fails here.
                ASSERT_EQ(recording_->samples.count(frame), 1u) << frame;
                EXPECT_EQ(point.y(),
                          line.figure(recording_->samples.at(frame), static_cast<size_t>(team)))
                    << "team " << team << " at frame " << frame;
            }
        }
    }
}

TEST_F(ReplayViewerTest, SeekingShowsTheRecordedFrameInEveryReadOut) {
    OpenViewer();
    // The order 250, then 37, then 251 checks a seek backward, a long seek forward, and then a
    // one-frame seek forward.
    for (int32_t frame : {250, 37, 251}) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        viewer->sldTimeline->setValue(frame);
        ASSERT_EQ(viewer->CurrentFrame(), frame);
        EXPECT_EQ(window->lblSteps->text(), QString("Steps: %1").arg(frame));
        // The Food label shows the food of the report for that frame, as stored during recording.
        EXPECT_EQ(window->lblFood->text(), QString("Food: %1").arg(recording_->food.at(frame)));
        EXPECT_EQ(viewer->lblFrame->text(), QString("Frame %1 of %2").arg(frame).arg(kLastFrame));
        QStringList panel;
        for (const TextLine &line : recording_->panels.at(frame)) {
            panel << QString::fromStdString(line.Text);
        }
        EXPECT_EQ(ReadTexts(*window->rtfColonies), panel);
        Picture picture;
        DrawField(window->ViewedArena(), false, picture);
        // EXPECT_TRUE with == keeps a mismatch from printing the whole pixel buffer.
        EXPECT_TRUE(PixelsOf(picture) == recording_->pictures.at(frame));
        const std::vector<std::string> &log = recording_->logs.at(frame);
        // The arena's log must match the recorded run's log after that frame, and the log view
        // must end with its last line.
        EXPECT_EQ(window->CurrentArena().Log.Lines(), log);
        EXPECT_EQ(LogLines().back(), QString::fromStdString(log.back()));
    }
}

// Before any frame completed, the colony panel counts the founders on the
// field rather than showing zeros.
TEST_F(ReplayViewerTest, FirstFrameCountsTheFoundersOnTheField) {
    OpenViewer();
    ASSERT_EQ(viewer->CurrentFrame(), 0);
    // A separate reader seeks to frame 0 to get the founders, without going through the viewer's
    // own reader.
    const WorldState start = replay::ReplayReader(recording_->file).Seek(0).World;
    TColonyTotals founders{};
    // Adds up count and energy per team over the ants of the start. For example, two founders of
    // 50 energy in team 0 give Count 2 and EnergySum 100.
    for (const AntState &ant : start.Ants) {
        ++founders[ant.Team].Count;
        founders[ant.Team].EnergySum += ant.Energy;
    }
    ASSERT_GT(founders[0].Count, 0);
    QStringList panel;
    for (const TextLine &line :
         BuildColonyPanelText(window->ViewedArena(), founders, {true, true, true})) {
        panel << QString::fromStdString(line.Text);
    }
    EXPECT_EQ(ReadTexts(*window->rtfColonies), panel);
    // The panel must contain "At: " followed by team 0's founder count, which shows it is not
    // filled with zeros.
    EXPECT_TRUE(panel.join('\n').contains(QString("At: %1").arg(founders[0].Count)));
}

TEST_F(ReplayViewerTest, InspectorDescribesTheRecordedCell) {
    OpenViewer();
    // ShowFrame moves the viewer directly, without touching the slider.
    viewer->ShowFrame(250);
    const Arena &arena = window->CurrentArena();
    const TAnt *ant = nullptr;
    // Keeps the first ant that ForEachAnt visits. Once ant is set, every later ant leaves it
    // unchanged.
    arena.ForEachAnt([&](const TAnt &each) { ant = ant != nullptr ? ant : &each; });
    ASSERT_NE(ant, nullptr);
    const TCell cell = ant->Position;
    // Cells are 8 pixels wide, so adding 3 points inside the ant's cell. For example, cell (10, 4)
    // is hovered at (83, 35).
    window->pbxFieldMouseMove(cell.X * 8 + 3, cell.Y * 8 + 3);
    const QStringList shown = ReadTexts(*window->rtfStats);
    // Either sample colony may own the first ant visited, so either name is accepted.
    EXPECT_TRUE(shown.join('\n').contains("Raider") || shown.join('\n').contains("Gatherer"))
        << shown.join('\n').toStdString();
}

TEST_F(ReplayViewerTest, MarksShowWhereTheIdleColonyDiedAndWhereFightsHappened) {
    OpenViewer();
    const replay::ReplayOverview &overview = viewer->Overview();
    ASSERT_GT(recording_->idleDiedAt, 0);
    // Only the idle colony dies out, once, at the frame the recording found.
    EXPECT_EQ(overview.Extinctions, std::vector<int32_t>{recording_->idleDiedAt});
    ASSERT_FALSE(overview.Fights.empty());
    for (int32_t frame : overview.Fights) {
        viewer->ShowFrame(frame);
        // The test reads LogEnd[frame - 1] as the log's length before this frame's own lines. Only
        // the lines the fight frame added are searched: if that entry is 40, the search starts at
        // line index 40.
        const size_t before = overview.LogEnd[static_cast<size_t>(frame - 1)];
        const auto &lines = window->CurrentArena().Log.Lines();
        EXPECT_TRUE(std::any_of(
            lines.begin() + static_cast<ptrdiff_t>(before), lines.end(),
            [](const std::string &line) { return line.find("fight") != std::string::npos; }))
            << "frame " << frame;
    }
    // The extinction's tick has the idle colony's colour, and its tooltip
    // names it.
    const QImage strip = viewer->pbxMarks->grab().toImage();
    // Row 0 of the mark strip, at the extinction's x, carries the idle colony's colour,
    // TeamColors[2].
    const int x = viewer->pbxMarks->XOf(recording_->idleDiedAt);
    const TeamColor &idle = TeamColors[2];
    EXPECT_EQ(strip.pixelColor(x, 0), QColor(idle.Red, idle.Green, idle.Blue));
    // The tooltip is asked one pixel to the right of the tick, so a point near a mark still names
    // it.
    EXPECT_EQ(viewer->pbxMarks->ToolTipAt(x + 1),
              QString("Frame %1: Idle died out").arg(recording_->idleDiedAt));
    // A fight's column is drawn in the fights' orange, whatever its depth.
    const int32_t fight = overview.Fights.front();
    // The fight checks run only when the fight's column is more than kSnap + 2 pixels from the
    // extinction tick. Otherwise the two marks could share pixels or a tooltip.
    if (std::abs(viewer->pbxMarks->XOf(fight) - x) > TimelineMarks::kSnap + 2) {
        const QColor shade =
            strip.pixelColor(viewer->pbxMarks->XOf(fight), viewer->pbxMarks->height() - 1);
        // Orange is checked only as more red than blue, on the strip's bottom row.
        EXPECT_GT(shade.red(), shade.blue()) << shade.name().toStdString();
        EXPECT_TRUE(viewer->pbxMarks->ToolTipAt(viewer->pbxMarks->XOf(fight)).contains("fights"));
    }
}

// A click on the slider's bar jumps there rather than paging; a click on a
// mark jumps to its frame; N and P go from marked frame to marked frame.
TEST_F(ReplayViewerTest, ClicksAndKeysJumpToFramesAndMarks) {
    OpenViewer();
    ActivateWindow();
    QSlider &slider = *viewer->sldTimeline;
    // A click three quarters across should land near frame 270 (360 × 3 / 4), with 12 frames of
    // slack. It must also pass pageStep, which is where a paging click from frame 0 would stop.
    QTest::mouseClick(&slider, Qt::LeftButton, {},
                      QPoint(slider.width() * 3 / 4, slider.height() / 2));
    EXPECT_NEAR(viewer->CurrentFrame(), kLastFrame * 3 / 4, 12);
    EXPECT_GT(viewer->CurrentFrame(), slider.pageStep());

    const int32_t died = recording_->idleDiedAt;
    QTest::mouseClick(viewer->pbxMarks, Qt::LeftButton, {},
                      QPoint(viewer->pbxMarks->XOf(died), viewer->pbxMarks->height() / 2));
    EXPECT_EQ(viewer->CurrentFrame(), died);

    // Fights and the extinction, merged, sorted and deduplicated, give the order that N and P
    // walk. A frame with both marks counts once.
    std::vector<int32_t> events = viewer->Overview().Fights;
    events.push_back(died);
    std::sort(events.begin(), events.end());
    events.erase(std::unique(events.begin(), events.end()), events.end());
    ASSERT_GE(events.size(), 2U);
    viewer->ShowFrame(0);
    QTest::keyClick(window.get(), Qt::Key_N);
    EXPECT_EQ(viewer->CurrentFrame(), events[0]);
    QTest::keyClick(window.get(), Qt::Key_N);
    EXPECT_EQ(viewer->CurrentFrame(), events[1]);
    QTest::keyClick(window.get(), Qt::Key_P);
    EXPECT_EQ(viewer->CurrentFrame(), events[0]);
    // From the last frame, P goes to the last mark before it. If a mark sits at 360 itself, P goes
    // to the one before that.
    viewer->ShowFrame(kLastFrame);
    QTest::keyClick(window.get(), Qt::Key_P);
    EXPECT_EQ(viewer->CurrentFrame(),
              events.back() == kLastFrame ? events[events.size() - 2] : events.back());
}

TEST_F(ReplayViewerTest, StepsAndPlayMoveOneFrameAtATime) {
    OpenViewer();
    viewer->btnStepForwardClick();
    viewer->btnStepForwardClick();
    EXPECT_EQ(viewer->CurrentFrame(), 2);
    viewer->btnStepBackClick();
    EXPECT_EQ(viewer->CurrentFrame(), 1);
    EXPECT_EQ(viewer->sldTimeline->value(), 1);
    viewer->btnStepBackClick();
    viewer->btnStepBackClick();
    EXPECT_EQ(viewer->CurrentFrame(), 0);

    // The play timer's tick is called directly, and each call advances exactly one frame.
    viewer->btnPlayClick();
    EXPECT_TRUE(viewer->Playing());
    EXPECT_EQ(viewer->btnPlay->text(), "Pause");
    viewer->tmrPlayTimer();
    EXPECT_EQ(viewer->CurrentFrame(), 1);
    // The last speed entry is Max, which sets the play timer's interval to 0.
    viewer->cmbSpeed->setCurrentIndex(viewer->cmbSpeed->count() - 1);
    EXPECT_EQ(viewer->cmbSpeed->currentText(), "Max");
    EXPECT_EQ(viewer->tmrPlay->interval(), 0);
    // From frame 359 one tick reaches 360, the end. Play then stops by itself and the button reads
    // Play again.
    viewer->ShowFrame(kLastFrame - 1);
    viewer->tmrPlayTimer();
    EXPECT_EQ(viewer->CurrentFrame(), kLastFrame);
    EXPECT_FALSE(viewer->Playing());
    EXPECT_EQ(viewer->btnPlay->text(), "Play");
}

// A contest of twelve idle colonies, more than the colony panel shows at once,
// recorded for a few frames.
std::vector<uint8_t> RecordTwelveColonies() {
    // The idle colony is loaded into every slot up to kTeamCount. Only three frames are recorded
    // after frame 0, enough to fill the colony panel.
    Match match(5);
    std::array<std::string, kSlotCount> files;
    for (TeamId team = 0; team < kTeamCount; ++team) {
        EXPECT_EQ(
            LoadAI(match.Slots[team], FORMICOR_TEST_COLONY_DIR, TestColonyFile("idle")).Outcome,
            LoadOutcome::Loaded);
        files[team] = "idle.so";
    }
    GenerateNew(match.World);
    replay::ArenaRecorder recorder(
        replay::HeaderForSlots(match.World, 5, files, FORMICOR_TEST_COLONY_DIR));
    recorder.Record(match.World, 0, {}, std::nullopt);
    for (int frame = 1; frame <= 3; ++frame) {
        const FrameReport report = RunFrame(match.World);
        recorder.Record(match.World, report.Food, {report.ColonyTotals, match.World.Statistics},
                        std::nullopt);
    }
    return recorder.Writer().FileBytes();
}

// The viewer fills the colony panel before the window first shows, as
// `formicor --replay` does; the panel still opens at its first colony's name.
TEST_F(ReplayViewerTest, ColonyPanelOpensAtTheFirstColony) {
    // The window is built here instead of through OpenWindow, so the viewer fills the panel before
    // the first show().
    window = std::make_unique<TfrmArena>(folder.Path(), boxes);
    viewer = std::make_unique<ReplayViewer>(*window, replay::ReplayReader(RecordTwelveColonies()));
    window->show();
    const QScrollBar &bar = *window->rtfColonies->verticalScrollBar();
    // A scroll range above 0 shows the panel overflows. It must still open at the top, with the
    // first block's line inside the viewport.
    ASSERT_GT(bar.maximum(), 0);
    EXPECT_EQ(bar.value(), 0);
    const QTextBlock first = window->rtfColonies->document()->firstBlock();
    const QRect line = window->rtfColonies->cursorRect(QTextCursor(first));
    EXPECT_TRUE(window->rtfColonies->viewport()->rect().contains(line));
}

// A file the viewer cannot show is named in an error box and no viewer opens.
TEST_F(ReplayViewerTest, BadFilesGetAnErrorBoxAndNoViewer) {
    std::vector<uint8_t> damaged = recording_->file;
    // The last chunk's compressed bytes end just before the end record.
    damaged[damaged.size() - 60] ^= 0x04;
    // Keeps only the first 1000 bytes, so the reader runs out of data partway through.
    const std::vector<uint8_t> truncated(recording_->file.begin(), recording_->file.begin() + 1000);
    folder.AddFile("damaged.replay", std::string(damaged.begin(), damaged.end()));
    folder.AddFile("truncated.replay", std::string(truncated.begin(), truncated.end()));
    struct Case {
        std::filesystem::path file;
        const char *reason;
    };
    // The folder itself, a flipped bit in the last chunk, a cut-short file and a missing path each
    // give their own reason in the box.
    const std::vector<Case> cases = {
        {folder.Path(), "is not a regular file"},
        {folder.Path() / "damaged.replay", "chunk 2 (frames 250 to 360) is damaged"},
        {folder.Path() / "truncated.replay", "ends too early"},
        {folder.Path() / "absent.replay", "cannot open"},
    };
    OpenWindow();
    for (const Case &bad : cases) {
        SCOPED_TRACE(bad.file.string());
        // Shown is cleared for each case, so each case must add exactly one box.
        boxes.Shown.clear();
        EXPECT_EQ(OpenReplayViewer(*window, boxes, bad.file), nullptr);
        ASSERT_EQ(boxes.Shown.size(), 1U);
        EXPECT_EQ(boxes.Shown[0].Kind, MessageKind::Error);
        EXPECT_TRUE(boxes.Shown[0].Text.contains(QString::fromStdString(bad.file.string())));
        EXPECT_TRUE(boxes.Shown[0].Text.contains(QString::fromLatin1(bad.reason)))
            << boxes.Shown[0].Text.toStdString();
        // A refused file leaves the live window as it was, with Start still enabled.
        EXPECT_TRUE(window->btnStart->isEnabled());
    }
}

// Each save test starts with two colonies loaded in a paused window. target is saved.replay inside
// the test folder.
class SaveContestTest : public WindowTest {
  protected:
    void SetUp() override {
        folder.AddColony("idle", "idle.so");
        folder.AddColony("frame_forager", "forager.so");
        OpenWindow();
        ClickCheckBox(*window->chkPause);
        Load();
        target = QString::fromStdString((folder.Path() / "saved.replay").string());
    }
    QString target;
};

// The five steps before Restart are dropped: the file holds frames 0 to 8 of the restarted
// contest.
TEST_F(SaveContestTest, CtrlSSavesTheContestSinceTheLastRestart) {
    for (int i = 0; i < 5; ++i) {
        window->btnStepClick();
    }
    window->btnStartClick();
    for (int i = 0; i < 7; ++i) {
        window->btnStepClick();
    }
    boxes.SaveFileName = target;
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keySequence(window.get(), QKeySequence::Save);
    ASSERT_EQ(boxes.SaveQuestions, 1);
    replay::ReplayReader reader = replay::ReplayReader::Open(target.toStdString());
    EXPECT_EQ(reader.FirstFrame(), 0);
    EXPECT_EQ(reader.LastFrame(), 8);
    // Slot 0 holds forager.so and slot 1 the idle colony, the reverse of the order the colonies
    // were added to the folder.
    EXPECT_EQ(reader.Header().Slots[0].File, "forager.so");
    EXPECT_EQ(reader.Header().Slots[1].Name, "Idle");
    // The saved last frame must match the live arena in ground amounts, random state and number of
    // ants.
    const WorldState saved = reader.Seek(8).World;
    const WorldState live = CaptureWorld(window->CurrentArena(), false);
    EXPECT_EQ(saved.GroundAmounts, live.GroundAmounts);
    EXPECT_EQ(saved.RandomState, live.RandomState);
    EXPECT_EQ(saved.Ants.size(), live.Ants.size());
    EXPECT_EQ(window->OutstandingDeactivations(), 1); // Pause only
}

// A name without a suffix gets ".replay"; one with a suffix keeps it.
TEST_F(SaveContestTest, SavedNameGetsTheReplaySuffixWhenItHasNone) {
    window->btnStepClick();
    struct Case {
        const char *given;
        const char *written;
    };
    // "plain" has no suffix, so it is written as plain.replay; "kept.rpl" is written as given.
    for (const Case &name : {Case{"plain", "plain.replay"}, Case{"kept.rpl", "kept.rpl"}}) {
        SCOPED_TRACE(name.given);
        boxes.SaveFileName = QString::fromStdString((folder.Path() / name.given).string());
        window->SaveContest();
        EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path() / name.written));
    }
    // Nothing is left behind under the bare name.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "plain"));
    EXPECT_TRUE(boxes.Shown.empty());
}

TEST_F(SaveContestTest, CancelledDialogWritesNothing) {
    window->btnStepClick();
    // An empty SaveFileName makes the dialog come back with no name, as a cancel does: one
    // question, no file and no box.
    boxes.SaveFileName.clear();
    window->SaveContest();
    EXPECT_EQ(boxes.SaveQuestions, 1);
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(boxes.Shown.empty());
}

TEST_F(SaveContestTest, UnwritableFileIsReported) {
    // The folder "no" does not exist, so the file cannot be created, and one box reports it.
    boxes.SaveFileName = QString::fromStdString((folder.Path() / "no" / "such.replay").string());
    window->SaveContest();
    ASSERT_EQ(boxes.Shown.size(), 1U);
    EXPECT_TRUE(boxes.Shown[0].Text.contains("cannot write")) << boxes.Shown[0].Text.toStdString();
}

} // namespace
} // namespace formicor::test
