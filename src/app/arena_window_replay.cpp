// The arena window's replays: the live contest is recorded for Ctrl+S, and a
// recorded contest can be shown in viewer mode.
#include "arena_window.h"

#include "colored_text_view.h"
#include "core/world/arena.h"
#include "core/world/world_state.h"
#include "field_view.h"
#include "replay/arena_recorder.h"
#include "view/colony_panel_text.h"
#include "window_shortcuts.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace formicor {

namespace {

// The compressed frames a live contest keeps for Ctrl+S; past it the oldest
// frames are let go, so a saved replay then starts later.
constexpr size_t kRecordingMemoryBound = 64U << 20U;

} // namespace

void TfrmArena::StartRecording() {
    if (viewerMode_) {
        return;
    }
    recorder_ = std::make_unique<replay::ArenaRecorder>(
        replay::HeaderForSlots(*arena_, seed_, slotFiles_, slotFolder_), kRecordingMemoryBound);
    shownTotals_ = {};
    shownStatistics_ = {};
    recorder_->Record(*arena_, 0, {shownTotals_, shownStatistics_}, std::nullopt);
}

// A faulted frame keeps the figures of the frame before it on display.
void TfrmArena::RecordFrame(const FrameReport &report) {
    if (recorder_) {
        recorder_->Record(*arena_, report.Food, {shownTotals_, shownStatistics_},
                          report.Faulted() ? std::optional<std::string>(report.Fault)
                                           : std::nullopt);
    }
}

void TfrmArena::SaveContest() {
    if (!recorder_) {
        return;
    }
    FormDeactivate();
    ++openMessageBoxes_;
    const QString file = boxes_.AskSaveFileName(*this, QStringLiteral("Save the contest"));
    --openMessageBoxes_;
    FormActivate();
    if (file.isEmpty()) {
        return;
    }
    std::string error;
    if (!recorder_->Writer().Save(QFile::encodeName(file).toStdString(), error)) {
        ShowMessageBox(MessageKind::Error, QString::fromStdString(error));
    }
}

void TfrmArena::EnterViewerMode(QWidget *bottom) {
    viewerMode_ = true;
    recorder_.reset();
    tmrFrames->stop();
    shortcuts_->EnterViewerMode();
    for (QWidget *command :
         std::initializer_list<QWidget *>{btnStart, btnLoad, btnStep, chkPause}) {
        command->setEnabled(false);
    }
    bottom_ = bottom;
    bottom->setParent(this);
    bottom->move(0, kFullClient.height());
    bottom->show();
    setFixedSize(ClientSize(!pnlAnts->isHidden()));
}

void TfrmArena::ShowRecordedFrame(const WorldState &world, const FrameReport &report,
                                  const std::array<bool, kTeamCount> &shown) {
    ApplyWorld(*arena_, world);
    ShowFrameLabels(report);
    rtfColonies->SetLines(BuildColonyPanelText(*arena_, report.ColonyTotals, shown));
    pbxField->repaint();
    RefreshInspectorUnderPointer();
}

} // namespace formicor
