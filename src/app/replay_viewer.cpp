/*
 * Builds the replay timeline panel and drives the arena window from a ReplayReader. The
 * constructor surveys the replay for fights, extinctions and log lines, merges the marked frames,
 * builds the widgets and puts the window into viewer mode. From then on every control, shortcut
 * and play tick ends in ShowFrame. ShowFrame seeks the reader, hands the world and totals to the
 * window, brings the log up to the frame and moves the slider without calling itself again.
 */
#include "replay_viewer.h"

#include "arena_window.h"
#include "contest/contest_controller.h"
#include "core/world/arena.h"
#include "message_boxes.h"
#include "replay/arena_snapshot.h"
#include "replay/byte_stream.h"
#include "replay/starting_totals.h"
#include "timeline_marks.h"
#include "timeline_slider.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSlider>
#include <QTimer>

#include <algorithm>

namespace formicor {

namespace {

constexpr int kHeight = 56;
// The period for 1x playing; the other speeds divide it, so 2x is 50 ms, 10x is 10 ms, and Max's 0
// ms fires whenever the event loop is idle.
constexpr int kFramePeriodMs = 100;

struct Speed {
    const char *caption;
    int periodMs; // 0: as fast as the window can draw
};
constexpr Speed kSpeeds[] = {{"1x", kFramePeriodMs},
                             {"2x", kFramePeriodMs / 2},
                             {"5x", kFramePeriodMs / 5},
                             {"10x", kFramePeriodMs / 10},
                             {"Max", 0}};

// Names and positions a new child widget and returns it, so that creating and placing fit in one
// expression.
template <typename Widget>
Widget *Place(Widget *widget, const char *name, int left, int top, int width, int height) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

} // namespace

// overview_ is declared after reader_, so reader_ already holds the moved reader when Survey reads
// it.
ReplayViewer::ReplayViewer(TfrmArena &window, replay::ReplayReader reader)
    : window_(window), reader_(std::move(reader)), overview_(replay::Survey(reader_)) {
    const replay::ReplayHeader &header = reader_.Header();
    for (size_t team = 0; team < shownTeams_.size(); ++team) {
        shownTeams_[team] = header.Slots[team].Loaded;
    }
    NameSlots(window_.ViewedSlots(), header.Slots);
    // Fights and extinctions are merged, sorted and deduplicated, so a frame with both is marked
    // once and NextEvent and PreviousEvent can binary-search.
    events_ = overview_.Fights;
    events_.insert(events_.end(), overview_.Extinctions.begin(), overview_.Extinctions.end());
    std::sort(events_.begin(), events_.end());
    events_.erase(std::unique(events_.begin(), events_.end()), events_.end());
    // Built before the first ShowFrame below, which writes the label, the slider and the timer.
    CreateComponents();
    window_.EnterViewerMode(this);
    window_.Contest().ShowRecordedHistory(reader_);
    ShowFrame(reader_.FirstFrame());
}

void ReplayViewer::CreateComponents() {
    setObjectName(QStringLiteral("pnlTimeline"));
    setFixedSize(817, kHeight);
    sldTimeline = Place(NewTimelineSlider(this), "sldTimeline", 4, 2, 809, 20);
    sldTimeline->setRange(reader_.FirstFrame(), reader_.LastFrame());
    // A page is a twentieth of the frame range, at least one: frames 0 to 1000 page by 50, and
    // frames 0 to 10 by 1.
    sldTimeline->setPageStep(std::max(1, (reader_.LastFrame() - reader_.FirstFrame()) / 20));
    pbxMarks = Place(new TimelineMarks(this, reader_.FirstFrame(), reader_.LastFrame()), "pbxMarks",
                     4, 22, 809, 6);
    std::vector<ExtinctionMark> extinctions;
    for (size_t i = 0; i < overview_.Extinctions.size(); ++i) {
        // ExtinctTeams runs parallel to Extinctions: entry i names the team that died out at frame
        // Extinctions[i].
        const TeamId team = overview_.ExtinctTeams[i];
        const TeamColor &color = TeamColors[team];
        // The black team's colour stands for random ones; its tick is grey.
        const QColor shade =
            color.Packed() == 0 ? QColor(Qt::gray) : QColor(color.Red, color.Green, color.Blue);
        extinctions.push_back({overview_.Extinctions[i], shade,
                               QString::fromStdString(reader_.Header().Slots[team].Name)});
    }
    pbxMarks->SetMarks(std::move(extinctions), overview_.Fights);
    btnStepBack = Place(new QPushButton(QStringLiteral("<"), this), "btnStepBack", 8, 30, 25, 23);
    btnPlay = Place(new QPushButton(QStringLiteral("Play"), this), "btnPlay", 36, 30, 60, 23);
    btnStepForward =
        Place(new QPushButton(QStringLiteral(">"), this), "btnStepForward", 99, 30, 25, 23);
    cmbSpeed = Place(new QComboBox(this), "cmbSpeed", 132, 30, 60, 23);
    for (const Speed &speed : kSpeeds) {
        cmbSpeed->addItem(QString::fromLatin1(speed.caption));
    }
    lblFrame = Place(new QLabel(this), "lblFrame", 204, 33, 300, 16);
    tmrPlay = new QTimer(this);
    tmrPlay->setObjectName(QStringLiteral("tmrPlay"));
    tmrPlay->setInterval(kFramePeriodMs);

    connect(sldTimeline, &QSlider::valueChanged, this, &ReplayViewer::ShowFrame);
    connect(pbxMarks, &TimelineMarks::FrameClicked, this, &ReplayViewer::ShowFrame);
    // Parented to the arena window, so N and P work wherever the focus is inside that window, not
    // only on the timeline.
    auto *nextEvent = new QShortcut(QKeySequence(Qt::Key_N), &window_);
    connect(nextEvent, &QShortcut::activated, this, [this] { ShowFrame(NextEvent(current_)); });
    auto *previousEvent = new QShortcut(QKeySequence(Qt::Key_P), &window_);
    connect(previousEvent, &QShortcut::activated, this,
            [this] { ShowFrame(PreviousEvent(current_)); });
    connect(btnPlay, &QPushButton::clicked, this, &ReplayViewer::btnPlayClick);
    connect(btnStepBack, &QPushButton::clicked, this, &ReplayViewer::btnStepBackClick);
    connect(btnStepForward, &QPushButton::clicked, this, &ReplayViewer::btnStepForwardClick);
    connect(cmbSpeed, &QComboBox::currentIndexChanged, this, &ReplayViewer::cmbSpeedChange);
    connect(tmrPlay, &QTimer::timeout, this, &ReplayViewer::tmrPlayTimer);
}

void ReplayViewer::ShowFrame(int32_t frame) {
    // Clamping turns a step past either end into the frame already shown, which then returns
    // without seeking.
    frame = std::clamp(frame, reader_.FirstFrame(), reader_.LastFrame());
    if (frame == current_) {
        return;
    }
    const replay::ReplayFrame *seeked = nullptr;
    // Seek's reference is held as a pointer because a reference cannot be bound outside the try
    // block.
    try {
        seeked = &reader_.Seek(frame);
    } catch (const FormatError &error) {
        // The frame shown stays; the slider goes back to it.
        tmrPlay->stop();
        btnPlay->setText(QStringLiteral("Play"));
        window_.ReportError(QString::fromStdString(error.what()));
        const QSignalBlocker quiet(sldTimeline);
        sldTimeline->setValue(current_);
        return;
    }
    const replay::ReplayFrame &shown = *seeked;
    current_ = frame;
    FrameReport report;
    report.StepCount = frame;
    report.Food = shown.Info.Food;
    // The first frame's totals are computed from its world through StartingTotals; later frames
    // use the totals recorded with them.
    report.ColonyTotals = frame == reader_.FirstFrame()
                              ? replay::StartingTotals(shown.Info, shown.World)
                              : shown.Info.Totals;
    window_.ShowRecordedFrame(shown.World, report, shownTeams_);
    ShowLogUpTo(frame);
    lblFrame->setText(QStringLiteral("Frame %1 of %2").arg(frame).arg(reader_.LastFrame()));
    // The blocker stops valueChanged from calling back into ShowFrame while the slider catches up.
    const QSignalBlocker quiet(sldTimeline);
    sldTimeline->setValue(frame);
}

// Going forward appends the new lines; any other move rebuilds the log.
void ReplayViewer::ShowLogUpTo(int32_t frame) {
    EventLog &log = window_.ViewedArena().Log;
    // LogEnd, indexed from the first frame, counts the log lines up to each frame. With logShown_
    // at 40, going back to a frame whose end is 20 clears the log and appends 20 lines; going on
    // to one whose end is 45 appends 5.
    const size_t end = overview_.LogEnd[static_cast<size_t>(frame - reader_.FirstFrame())];
    if (end < logShown_) {
        log.Clear();
        logShown_ = 0;
    }
    for (size_t line = logShown_; line < end; ++line) {
        log.Append(overview_.LogLines[line]);
    }
    logShown_ = end;
}

int32_t ReplayViewer::NextEvent(int32_t frame) const {
    // upper_bound finds the first marked frame strictly after frame: with marks {10, 30},
    // NextEvent(10) is 30 and NextEvent(30) stays 30.
    const auto after = std::upper_bound(events_.begin(), events_.end(), frame);
    return after == events_.end() ? frame : *after;
}

int32_t ReplayViewer::PreviousEvent(int32_t frame) const {
    // lower_bound stops at the first mark not before frame, so the one before it is strictly
    // earlier: PreviousEvent(30) is 10, and PreviousEvent(10) stays 10.
    const auto at = std::lower_bound(events_.begin(), events_.end(), frame);
    return at == events_.begin() ? frame : *(at - 1);
}

bool ReplayViewer::Playing() const {
    return tmrPlay->isActive();
}

void ReplayViewer::btnPlayClick() {
    if (Playing()) {
        tmrPlay->stop();
    } else {
        // Play at the last frame starts over from the first.
        if (current_ == reader_.LastFrame()) {
            ShowFrame(reader_.FirstFrame());
        }
        tmrPlay->start();
    }
    btnPlay->setText(Playing() ? QStringLiteral("Pause") : QStringLiteral("Play"));
}

void ReplayViewer::btnStepBackClick() {
    ShowFrame(current_ - 1);
}

void ReplayViewer::btnStepForwardClick() {
    ShowFrame(current_ + 1);
}

void ReplayViewer::cmbSpeedChange(int index) {
    // The combo box reports -1 when it has no current item; the clamp maps any out-of-range index
    // onto the table, and -1 to 1x.
    tmrPlay->setInterval(
        kSpeeds[std::clamp(index, 0, static_cast<int>(std::size(kSpeeds)) - 1)].periodMs);
}

void ReplayViewer::tmrPlayTimer() {
    ShowFrame(current_ + 1);
    // Reaching the last frame calls btnPlayClick, which stops the timer and sets the caption back
    // to Play.
    if (current_ == reader_.LastFrame()) {
        btnPlayClick();
    }
}

std::unique_ptr<ReplayViewer> OpenReplayViewer(TfrmArena &window, MessageBoxes &boxes,
                                               const std::filesystem::path &file) {
    // A FormatError from opening the file or from building the viewer ends in the error box and a
    // null result.
    try {
        return std::make_unique<ReplayViewer>(window, replay::ReplayReader::Open(file));
    } catch (const FormatError &error) {
        boxes.Show(
            window, MessageKind::Error,
            QStringLiteral("The replay %1 cannot be shown:\n%2")
                .arg(QString::fromStdString(file.string()), QString::fromStdString(error.what())));
        return nullptr;
    }
}

} // namespace formicor
