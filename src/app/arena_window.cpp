/*
 * A Qt window that turns the user's commands into calls on a ContestController and carries out
 * what that controller asks of it through the ContestEvents callbacks: showing frames, messages,
 * the pause state, the caption, and starting or stopping the frame timer. The controller owns the
 * arena, its log and the contest history, and the window reads them back for painting and for the
 * read-outs. The constructor's order matters: the widgets are created, then connected, then the
 * shortcuts are attached, and FormCreate runs last. Focus comes in through two routes, the
 * application state and the window's own activate and deactivate events, and both reach
 * FocusChanged.
 */
#include "arena_window.h"

#include "colored_text_view.h"
#include "contest/contest_controller.h"
#include "core/frame.h"
#include "core/host/colony_name_probe.h"
#include "core/host/display_text.h"
#include "core/world/arena.h"
#include "core/world/random_source.h"
#include "field_view.h"
#include "log_view.h"
#include "plugin_files.h"
#include "statistics_window.h"
#include "view/colony_panel_text.h"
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

#include <set>
#include <utility>

namespace formicor {

namespace {

// Every byte string from the plug-in files or the contest passes through DisplayText first;
// fromStdString then reads the result as UTF-8.
QString ShownText(const std::string &bytes) {
    return QString::fromStdString(DisplayText(bytes));
}

// Tab and Backtab are left out so that they still move the focus. Space, which yields " ", counts
// as a character key; a bare Shift, which yields empty text, does not.
bool IsCharacterKey(const QKeyEvent &key) {
    return !key.text().isEmpty() && key.key() != Qt::Key_Tab && key.key() != Qt::Key_Backtab;
}

} // namespace

TfrmArena::TfrmArena(std::filesystem::path pluginFolder, MessageBoxes &boxes, QWidget *parent)
    : QWidget(parent), FieldBitmap(std::make_unique<Picture>()),
      contest_(std::make_unique<ContestController>(static_cast<ContestEvents &>(*this),
                                                   std::move(pluginFolder), ClockSeed())),
      boxes_(boxes) {
    // CreateComponents needs contest_ (for the timer speed) and FieldBitmap, both built in the
    // initializer list. ConnectHandlers needs the widgets, so it runs after it.
    CreateComponents();
    ConnectHandlers();
    shortcuts_ = new WindowShortcuts(*this);
    // FormCreate needs memLog and flsAIs, so it runs after CreateComponents.
    FormCreate();
}

TfrmArena::~TfrmArena() {
    // The arena's log stops reporting to memLog before the contest and the child widgets are torn
    // down.
    contest_->CurrentArena().Log.SetListener(nullptr);
}

// Start-up: the focus notifications, the log of the contest's arena and the
// plug-in list.
void TfrmArena::FormCreate() {
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                // Any state other than active, such as inactive or hidden, counts as a loss of
                // focus.
                contest_->FocusChanged(state == Qt::ApplicationActive);
            });
    contest_->CurrentArena().Log.SetListener(memLog);
    FillPluginList();
}

int32_t TfrmArena::OutstandingDeactivations() const {
    return contest_->OutstandingDeactivations();
}

const Arena &TfrmArena::CurrentArena() const {
    return contest_->CurrentArena();
}

Arena &TfrmArena::ViewedArena() {
    return contest_->CurrentArena();
}

TAISlots &TfrmArena::ViewedSlots() {
    return contest_->Slots();
}

const ContestHistory &TfrmArena::History() const {
    return contest_->History();
}

void TfrmArena::ConnectHandlers() {
    connect(tmrFrames, &QTimer::timeout, this, &TfrmArena::tmrFramesTimer);
    connect(btnStart, &QPushButton::clicked, this, &TfrmArena::btnStartClick);
    connect(btnStep, &QPushButton::clicked, this, &TfrmArena::btnStepClick);
    connect(btnLoad, &QPushButton::clicked, this, &TfrmArena::btnLoadClick);
    connect(btnAntpanel, &QPushButton::clicked, this, &TfrmArena::btnAntpanelClick);
    connect(btnQuit, &QPushButton::clicked, this, &TfrmArena::btnQuitClick);
    connect(chkPause, &QCheckBox::clicked, this, &TfrmArena::chkPauseClick);
    // The filter lets eventFilter see chkPause's ShortcutOverride and KeyPress events before the
    // checkbox handles them.
    chkPause->installEventFilter(this);
    connect(pbxField, &FieldView::Composing, this, &TfrmArena::pbxFieldPaint);
    connect(pbxField, &FieldView::PointerMoved, this, &TfrmArena::pbxFieldMouseMove);
}

// Each item's tooltip is the colony's name as its library reports it, read
// once here, or why it could not be read.
void TfrmArena::FillPluginList() {
    const std::filesystem::path &folder = contest_->PluginFolder();
    // The raw file name is kept under Qt::UserRole, so Load and RereadPluginFolder use the name as
    // listed rather than its display text.
    for (const std::string &name : ListPluginFiles(folder)) {
        auto *item = new QListWidgetItem(ShownText(name), flsAIs);
        item->setData(Qt::UserRole, QByteArray::fromStdString(name));
        // Only the height counts; with uniform item sizes every row is 16 pixels high.
        item->setSizeHint(QSize(0, 16));
        item->setToolTip(ShownText(ProbeColonyName(folder, name).Text));
    }
}

void TfrmArena::RereadPluginFolder() {
    // Selected a.so and b.so, with the folder now holding b.so and c.so, leaves only b.so
    // selected; a new file starts unselected.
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

void TfrmArena::FormShow() {
    contest_->Shown();
}

void TfrmArena::FormActivate() {
    contest_->Activate();
}

void TfrmArena::FormDeactivate() {
    contest_->Deactivate();
}

void TfrmArena::chkPauseClick() {
    contest_->PauseClicked(chkPause->isChecked());
}

void TfrmArena::chkPauseKeyPress() {
    // The filter calls this before the checkbox sees the key, so PauseClicked receives the checked
    // state as it stood when the key arrived.
    chkPauseClick();
}

void TfrmArena::btnStepClick() {
    contest_->Step();
}

void TfrmArena::btnStartClick() {
    contest_->Restart();
}

void TfrmArena::SetSandbox(const match::SandboxChoice &choice) {
    contest_->SetSandbox(choice);
}

void TfrmArena::StartContest(std::optional<uint64_t> seed, const std::vector<std::string> &files) {
    contest_->StartContest(seed, files);
}

void TfrmArena::ShowStatistics() {
    // The window is created once, parented to this window, and placed just right of its frame
    // (QRect::right is the last column, hence +1). Later calls only show and raise it, so it stays
    // wherever the user moved it.
    if (statistics_ == nullptr) {
        statistics_ = new StatisticsWindow(contest_->History(), this);
        const QRect frame = frameGeometry();
        statistics_->move(frame.right() + 1, frame.top());
    }
    statistics_->show();
    statistics_->raise();
}

// Loads the selection in list order.
void TfrmArena::btnLoadClick() {
    // If the user selects row 3 and then row 1, the names go out as row 1 then row 3. With no
    // selection, Load receives an empty list.
    std::vector<std::string> names;
    for (int row = 0; row < flsAIs->count(); ++row) {
        const QListWidgetItem *item = flsAIs->item(row);
        if (item->isSelected()) {
            names.push_back(item->data(Qt::UserRole).toByteArray().toStdString());
        }
    }
    contest_->Load(names);
}

void TfrmArena::btnAntpanelClick() {
    // The width switches between 817 and 665, plus the bottom widget's height in viewer mode; "<<"
    // is shown while the panel is visible.
    const bool show = pnlAnts->isHidden();
    pnlAnts->setVisible(show);
    btnAntpanel->setText(show ? QStringLiteral("<<") : QStringLiteral(">>"));
    setFixedSize(ClientSize(show));
}

void TfrmArena::btnQuitClick() {
    close();
}

void TfrmArena::tmrFramesTimer() {
    contest_->RunFrame();
}

// The labels show every frame; a faulted frame leaves the panel, the field
// and the inspector as they were.
void TfrmArena::ShowFrame(const FrameReport &report) {
    ShowFrameLabels(report);
    if (report.Faulted()) {
        return;
    }
    rtfColonies->SetLines(BuildColonyPanelText(contest_->CurrentArena(), report.ColonyTotals,
                                               contest_->PlayingTeams()));
    // repaint draws at once, so the field matches this frame before the inspector is read again.
    pbxField->repaint();
    RefreshInspectorUnderPointer();
}

void TfrmArena::ShowMessage(MessageKind kind, const std::string &text) {
    // The contest's own messages go straight to boxes_, without the RunModal wrapping that
    // ShowMessageBox uses.
    boxes_.Show(*this, kind, ShownText(text));
}

void TfrmArena::SetFrameTimer(bool running, int32_t intervalMs) {
    if (running) {
        tmrFrames->start(intervalMs);
    } else {
        // A stopped timer still records the interval, so interval() follows the speed while
        // paused.
        tmrFrames->stop();
        tmrFrames->setInterval(intervalMs);
    }
}

void TfrmArena::ShowPaused(bool paused) {
    // setChecked does not emit clicked, so this does not loop back into PauseClicked.
    chkPause->setChecked(paused);
}

void TfrmArena::ShowCaption(const std::string &caption) {
    setWindowTitle(QString::fromStdString(caption));
}

void TfrmArena::ShowFrameLabels(const FrameReport &report) {
    lblSteps->setText(QStringLiteral("Steps: %1").arg(report.StepCount));
    lblFood->setText(QStringLiteral("Food: %1").arg(report.Food));
}

void TfrmArena::pbxFieldPaint() {
    // FieldBitmap is the picture FieldView was given, and the scent choice is read afresh at each
    // paint.
    DrawField(contest_->CurrentArena(), chkHideScents->isChecked(), *FieldBitmap);
}

void TfrmArena::pbxFieldMouseMove(int x, int y) {
    // When BuildInspectorText gives no text, the previous inspector text stays.
    if (std::optional<TextLines> lines = BuildInspectorText(contest_->CurrentArena(), x, y)) {
        rtfStats->SetLines(*lines);
    }
}

// The inspector follows the frames for the cell under a resting pointer; a
// pointer off the field leaves it as it is.
void TfrmArena::RefreshInspectorUnderPointer() {
    // The cursor is mapped into the field's own coordinates, so rect() tests against 0..511 on
    // both axes.
    const QPoint pointer = pbxField->mapFromGlobal(QCursor::pos());
    if (pbxField->rect().contains(pointer)) {
        pbxFieldMouseMove(pointer.x(), pointer.y());
    }
}

// A box of the window's own (not the contest's): one more reason to stop
// while open.
void TfrmArena::ShowMessageBox(MessageKind kind, const QString &text) {
    contest_->RunModal([&] { boxes_.Show(*this, kind, text); });
}

// The statistics window belongs to the program: turning to it is no loss of
// focus, so the contest runs on beside it.
bool TfrmArena::event(QEvent *event) {
    if (event->type() == QEvent::WindowActivate) {
        contest_->FocusChanged(true);
    } else if (event->type() == QEvent::WindowDeactivate) {
        if (statistics_ == nullptr || QApplication::activeWindow() != statistics_) {
            contest_->FocusChanged(false);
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
        // Only the maximized and full-screen bits are cleared; a minimized state stays.
        setWindowState(windowState() & ~enlarged);
    }
}

// Every character key on Pause is Pause's own, shortcut or not.
bool TfrmArena::eventFilter(QObject *watched, QEvent *event) {
    if (watched == chkPause && event->type() == QEvent::ShortcutOverride &&
        IsCharacterKey(*static_cast<QKeyEvent *>(event))) {
        // Accepting the override makes Qt deliver the key to chkPause as a KeyPress instead of
        // firing a shortcut.
        event->accept();
        return true;
    }
    if (watched == chkPause && event->type() == QEvent::KeyPress &&
        IsCharacterKey(*static_cast<QKeyEvent *>(event))) {
        chkPauseKeyPress();
    }
    // After a character key, the base result still lets the checkbox handle the key itself.
    return QWidget::eventFilter(watched, event);
}

void TfrmArena::showEvent(QShowEvent *event) {
    // Show events from the window system, such as a restore from minimized, are skipped; only a
    // show made by the program reaches Shown.
    if (!event->spontaneous()) {
        FormShow();
    }
    QWidget::showEvent(event);
}

} // namespace formicor
