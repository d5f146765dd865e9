// The arena window's replays: the live contest is saved with Ctrl+S, and a
// recorded contest can be shown in viewer mode.
#include "arena_window.h"

#include "colored_text_view.h"
#include "contest/contest_controller.h"
#include "core/world/arena.h"
#include "core/world/world_state.h"
#include "field_view.h"
#include "view/colony_panel_text.h"
#include "window_shortcuts.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

namespace formicor {

void TfrmArena::SaveContest() {
    if (!contest_->CanSave()) {
        return;
    }
    QString file;
    contest_->RunModal(
        [&] { file = boxes_.AskSaveFileName(*this, QStringLiteral("Save the contest")); });
    if (file.isEmpty()) {
        return;
    }
    // A name without a suffix gets the replays' own, as the dialog's filter
    // suggests; a name the user gave a suffix keeps it.
    if (QFileInfo(file).suffix().isEmpty()) {
        file += QStringLiteral(".replay");
    }
    std::string error;
    if (!contest_->Save(QFile::encodeName(file).toStdString(), error)) {
        ShowMessageBox(MessageKind::Error, QString::fromStdString(error));
    }
}

void TfrmArena::EnterViewerMode(QWidget *bottom) {
    contest_->EnterViewerMode();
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
    Arena &arena = contest_->CurrentArena();
    ApplyWorld(arena, world);
    ShowFrameLabels(report);
    rtfColonies->SetLines(BuildColonyPanelText(arena, report.ColonyTotals, shown));
    pbxField->repaint();
    RefreshInspectorUnderPointer();
}

} // namespace formicor
