#include "arena_window.h"

#include "colored_text_view.h"
#include "core/frame.h"
#include "core/host/colony_name_probe.h"
#include "core/host/display_text.h"
#include "core/host/message_sink.h"
#include "core/world/arena.h"
#include "core/world/arena_generation.h"
#include "core/world/random_source.h"
#include "field_view.h"
#include "log_view.h"
#include "plugin_files.h"
#include "replay/arena_recorder.h"
#include "statistics_window.h"
#include "view/colony_panel_text.h"
#include "view/contest_history.h"
#include "view/field_renderer.h"
#include "view/inspector_text.h"
#include "view/picture.h"
#include "window_shortcuts.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <set>
#include <utility>

namespace formicor {

namespace {

QString ShownText(const std::string &bytes) {
    return QString::fromStdString(DisplayText(bytes));
}

// Hands the core's loading messages to the window's message boxes.
class LoadMessages : public MessageSink {
  public:
    explicit LoadMessages(std::function<void(const QString &)> show) : show_(std::move(show)) {}
    void ShowMessage(const std::string &text) override { show_(ShownText(text)); }

  private:
    std::function<void(const QString &)> show_;
};

bool IsCharacterKey(const QKeyEvent &key) {
    return !key.text().isEmpty() && key.key() != Qt::Key_Tab && key.key() != Qt::Key_Backtab;
}

} // namespace

TfrmArena::TfrmArena(std::filesystem::path pluginFolder, MessageBoxes &boxes, QWidget *parent)
    : QWidget(parent), FieldBitmap(std::make_unique<Picture>()),
      history_(std::make_unique<ContestHistory>()), pluginFolder_(std::move(pluginFolder)),
      boxes_(boxes) {
    CreateComponents();
    ConnectHandlers();
    shortcuts_ = new WindowShortcuts(*this);
    FormCreate();
}

TfrmArena::~TfrmArena() {
    arena_->Log.SetListener(nullptr);
    arena_.reset();
    UnloadSlots(slots_);
}

// Start-up: the focus notifications, the arena with its egg list and its
// clock-seeded random source, a first arena and the plug-in list.
void TfrmArena::FormCreate() {
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { FocusChanged(state == Qt::ApplicationActive); });
    seed_ = ClockSeed();
    arena_ = std::make_unique<Arena>(slots_, seed_);
    arena_->Log.SetListener(memLog);
    GenerateNew(*arena_);
    ResetHistory();
    StartRecording();
    FillPluginList();
}

void TfrmArena::ConnectHandlers() {
    connect(tmrFrames, &QTimer::timeout, this, &TfrmArena::tmrFramesTimer);
    connect(btnStart, &QPushButton::clicked, this, &TfrmArena::btnStartClick);
    connect(btnStep, &QPushButton::clicked, this, &TfrmArena::btnStepClick);
    connect(btnLoad, &QPushButton::clicked, this, &TfrmArena::btnLoadClick);
    connect(btnAntpanel, &QPushButton::clicked, this, &TfrmArena::btnAntpanelClick);
    connect(btnQuit, &QPushButton::clicked, this, &TfrmArena::btnQuitClick);
    connect(chkPause, &QCheckBox::clicked, this, &TfrmArena::chkPauseClick);
    chkPause->installEventFilter(this);
    connect(pbxField, &FieldView::Composing, this, &TfrmArena::pbxFieldPaint);
    connect(pbxField, &FieldView::PointerMoved, this, &TfrmArena::pbxFieldMouseMove);
}

// Each item's tooltip is the colony's name as its library reports it, read
// once here, or why it could not be read.
void TfrmArena::FillPluginList() {
    for (const std::string &name : ListPluginFiles(pluginFolder_)) {
        auto *item = new QListWidgetItem(ShownText(name), flsAIs);
        item->setData(Qt::UserRole, QByteArray::fromStdString(name));
        item->setSizeHint(QSize(0, 16));
        item->setToolTip(ShownText(ProbeColonyName(pluginFolder_, name).Text));
    }
}

void TfrmArena::RereadPluginFolder() {
    std::set<QByteArray> selected;
    for (const QListWidgetItem *item : flsAIs->selectedItems()) {
        selected.insert(item->data(Qt::UserRole).toByteArray());
    }
    flsAIs->clear();
    FillPluginList();
    for (int row = 0; row < flsAIs->count(); ++row) {
        QListWidgetItem *item = flsAIs->item(row);
        item->setSelected(selected.count(item->data(Qt::UserRole).toByteArray()) > 0);
    }
}

void TfrmArena::StartFrames() {
    if (!tmrFrames->isActive() && !viewerMode_) {
        tmrFrames->start();
    }
}

void TfrmArena::FormShow() {
    StartFrames();
}

void TfrmArena::FormActivate() {
    --DeactivationCount;
    if (DeactivationCount < 1) {
        StartFrames();
        DeactivationCount = 0;
    }
}

void TfrmArena::FormDeactivate() {
    ++DeactivationCount;
    tmrFrames->stop();
}

void TfrmArena::chkPauseClick() {
    if (chkPause->isChecked()) {
        FormDeactivate();
    } else {
        DeactivationCount = 0;
        FormActivate();
    }
}

void TfrmArena::chkPauseKeyPress() {
    chkPauseClick();
}

void TfrmArena::btnStepClick() {
    if (viewerMode_) {
        return;
    }
    tmrFramesTimer();
}

void TfrmArena::btnStartClick() {
    GenerateNew(*arena_);
    ResetHistory();
    StartRecording();
    tmrFramesTimer();
}

void TfrmArena::ResetHistory() {
    std::vector<HistoryColony> colonies;
    for (TeamId team = 0; team < kTeamCount; ++team) {
        if (slots_[team].IsLoaded()) {
            colonies.push_back({team, arena_->TeamName(team)});
        }
    }
    history_->Reset(std::move(colonies));
}

void TfrmArena::StartContest(std::optional<uint64_t> seed, const std::vector<std::string> &files) {
    std::error_code error;
    const std::filesystem::path workingFolder = std::filesystem::current_path(error);
    LoadFiles(error ? std::filesystem::path(".") : workingFolder, files);
    if (seed) {
        arena_->Rng.Seed(*seed);
        seed_ = *seed;
    }
    btnStartClick();
}

void TfrmArena::ShowStatistics() {
    if (viewerMode_) {
        return;
    }
    if (statistics_ == nullptr) {
        statistics_ = new StatisticsWindow(*history_, this);
        statistics_->PlaceBeside(*this);
    }
    statistics_->show();
    statistics_->raise();
}

// Refills the slots from the selection in list order, then restarts. A fault
// inside a plug-in's AIInfo ends the Load without a restart.
void TfrmArena::btnLoadClick() {
    std::vector<std::string> names;
    for (int row = 0; row < flsAIs->count(); ++row) {
        const QListWidgetItem *item = flsAIs->item(row);
        if (item->isSelected()) {
            names.push_back(item->data(Qt::UserRole).toByteArray().toStdString());
        }
    }
    if (LoadFiles(pluginFolder_, names)) {
        btnStartClick();
    }
}

// A fault inside a plug-in's AIInfo is reported, ends the walk and gives
// false.
bool TfrmArena::LoadFiles(const std::filesystem::path &folder,
                          const std::vector<std::string> &files) {
    LoadMessages messages(
        [this](const QString &text) { ShowMessageBox(MessageKind::Information, text); });
    slotFiles_ = {};
    std::copy_n(files.begin(), std::min(files.size(), slotFiles_.size()), slotFiles_.begin());
    slotFolder_ = folder;
    const LoadResult result = LoadSlots(slots_, folder, files, messages);
    if (result.Outcome == LoadOutcome::Faulted) {
        ShowMessageBox(MessageKind::Error, ShownText(result.Message));
        return false;
    }
    return true;
}

void TfrmArena::btnAntpanelClick() {
    const bool show = pnlAnts->isHidden();
    pnlAnts->setVisible(show);
    btnAntpanel->setText(show ? QStringLiteral("<<") : QStringLiteral(">>"));
    setFixedSize(ClientSize(show));
}

void TfrmArena::btnQuitClick() {
    close();
}

// One frame, then the read-outs and the field. A fault inside a plug-in ends
// the frame with a message after the two labels, which the frame has set
// before any plug-in runs; the panel, the field and the inspector stay.
// Frames then stay paused until the user resumes them, so that a colony
// faulting at every step does not raise box after box.
void TfrmArena::tmrFramesTimer() {
    const FrameReport report = RunFrame(*arena_);
    if (!report.Faulted()) {
        shownTotals_ = report.ColonyTotals;
        shownStatistics_ = arena_->Statistics;
    }
    RecordFrame(report);
    ShowFrameLabels(report);
    if (report.Faulted()) {
        ShowMessageBox(MessageKind::Error, ShownText(report.Fault));
        PauseAfterFault();
        return;
    }
    history_->Record(report.StepCount, report.ColonyTotals, arena_->Statistics);
    rtfColonies->SetLines(BuildColonyPanelText(*arena_, report.ColonyTotals));
    pbxField->repaint();
    RefreshInspectorUnderPointer();
}

void TfrmArena::PauseAfterFault() {
    if (!chkPause->isChecked()) {
        chkPause->setChecked(true);
        chkPauseClick();
    }
}

void TfrmArena::ShowFrameLabels(const FrameReport &report) {
    lblSteps->setText(QStringLiteral("Steps: %1").arg(report.StepCount));
    lblFood->setText(QStringLiteral("Food: %1").arg(report.Food));
}

void TfrmArena::pbxFieldPaint() {
    DrawField(*arena_, chkHideScents->isChecked(), *FieldBitmap);
}

void TfrmArena::pbxFieldMouseMove(int x, int y) {
    if (std::optional<TextLines> lines = BuildInspectorText(*arena_, x, y)) {
        rtfStats->SetLines(*lines);
    }
}

// The inspector follows the frames for the cell under a resting pointer; a
// pointer off the field leaves it as it is.
void TfrmArena::RefreshInspectorUnderPointer() {
    const QPoint pointer = pbxField->mapFromGlobal(QCursor::pos());
    if (pbxField->rect().contains(pointer)) {
        pbxFieldMouseMove(pointer.x(), pointer.y());
    }
}

// A message box is one reason to stop: counted here, so that it also ends
// where the platform sends no activation once the box has closed.
void TfrmArena::ShowMessageBox(MessageKind kind, const QString &text) {
    FormDeactivate();
    ++openMessageBoxes_;
    boxes_.Show(*this, kind, text);
    --openMessageBoxes_;
    FormActivate();
}

// The window's and the application's notifications of one loss of focus count
// once; those caused by an open message box are the box's own.
void TfrmArena::FocusChanged(bool active) {
    const bool lost = !active;
    if (openMessageBoxes_ > 0 || lost == focusLossCounted_) {
        return;
    }
    focusLossCounted_ = lost;
    if (lost) {
        FormDeactivate();
    } else {
        FormActivate();
    }
}

// The statistics window belongs to the program: turning to it is no loss of
// focus, so the contest runs on beside it.
bool TfrmArena::event(QEvent *event) {
    if (event->type() == QEvent::WindowActivate) {
        FocusChanged(true);
    } else if (event->type() == QEvent::WindowDeactivate) {
        if (statistics_ == nullptr || QApplication::activeWindow() != statistics_) {
            FocusChanged(false);
        }
    } else if (event->type() == QEvent::WindowStateChange) {
        KeepNormalSize();
    }
    return QWidget::event(event);
}

// The size is fixed: a request to maximize or fill the screen is undone.
void TfrmArena::KeepNormalSize() {
    const Qt::WindowStates enlarged = Qt::WindowMaximized | Qt::WindowFullScreen;
    if ((windowState() & enlarged) != 0) {
        setWindowState(windowState() & ~enlarged);
    }
}

// Every character key on Pause is Pause's own, shortcut or not.
bool TfrmArena::eventFilter(QObject *watched, QEvent *event) {
    if (watched == chkPause && event->type() == QEvent::ShortcutOverride &&
        IsCharacterKey(*static_cast<QKeyEvent *>(event))) {
        event->accept();
        return true;
    }
    if (watched == chkPause && event->type() == QEvent::KeyPress &&
        IsCharacterKey(*static_cast<QKeyEvent *>(event))) {
        chkPauseKeyPress();
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmArena::showEvent(QShowEvent *event) {
    if (!event->spontaneous()) {
        FormShow();
    }
    QWidget::showEvent(event);
}

} // namespace formicor
