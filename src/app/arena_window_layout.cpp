// The components of the arena window: kinds, positions, sizes, captions,
// colours, fonts and the keyboard focus order.
#include "arena_window.h"

#include "colored_text_view.h"
#include "contest/contest_controller.h"
#include "field_view.h"
#include "log_view.h"
#include "toggle_list.h"
#include "view/picture.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

namespace formicor {

namespace {

// Geometry is in parent coordinates; the same pointer comes back with its own type, so callers can
// keep working on it.
template <typename Widget>
Widget *Place(Widget *widget, const char *name, int left, int top, int width, int height) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

QFont WindowFont() {
    // When the family is missing, the style hint picks a sans-serif default in its place.
    QFont font(QStringLiteral("MS Sans Serif"));
    if (!QFontDatabase::hasFamily(font.family())) {
        font.setStyleHint(QFont::SansSerif);
        font.setFamily(font.defaultFamily());
    }
    // A pixel size rather than a point size keeps the text in step with the layout's fixed pixel
    // positions.
    font.setPixelSize(11);
    return font;
}

// The panels take the palette's dark shade, the nearest to the system's
// application-workspace colour.
QWidget *Panel(QWidget *parent, const char *name, int left, int width) {
    // Each panel spans the full 512-pixel height from the top.
    auto *panel = Place(new QWidget(parent), name, left, 0, width, 512);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Dark));
    panel->setPalette(palette);
    // Without auto-fill, a plain child QWidget would not paint the Window colour it was given.
    panel->setAutoFillBackground(true);
    return panel;
}

// The read-outs of the controls panel share the panel's colour.
template <typename View> View *ReadOut(View *view, const char *name, int top, int height) {
    Place(view, name, 1, top, 152, height);
    QPalette palette = view->palette();
    // The text area's Base takes the view's Window colour, which the view takes from the panel it
    // was created in.
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    view->setPalette(palette);
    return view;
}

ColoredTextView *ColoredReadOut(QWidget *parent, const char *name, int top, int height) {
    auto *view = ReadOut(new ColoredTextView(parent), name, top, height);
    QFont font = view->font();
    // Fixed pitch is only a request to the font matcher; it lines up the columns of the colony and
    // inspector text.
    font.setFixedPitch(true);
    view->setFont(font);
    return view;
}

QLabel *Label(QWidget *parent, const char *name, int top, const char *text) {
    return Place(new QLabel(QString::fromLatin1(text), parent), name, 1, top, 152, 16);
}

} // namespace

void TfrmArena::CreateComponents() {
    setWindowTitle(QStringLiteral("Formicor v2"));
    // A fixed size: the window manager offers no maximize or full-screen.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // The font and palette are set before any child exists, so every child inherits them.
    setFont(WindowFont());
    QPalette buttonFace = palette();
    buttonFace.setColor(QPalette::Window, buttonFace.color(QPalette::Button));
    setPalette(buttonFace);
    setAutoFillBackground(true);

    tmrFrames = new QTimer(this);
    tmrFrames->setObjectName(QStringLiteral("tmrFrames"));
    // The interval comes from the contest's speed at start-up; the timer is not started here.
    tmrFrames->setInterval(contest_->Speed().IntervalMs());

    // FieldBitmap is already built, because it comes first in the member order.
    pbxField = Place(new FieldView(*FieldBitmap, this), "pbxField", 0, 0, 512, 512);
    PlaceControlsPanel();
    PlacePluginPanel();
    SetTabOrder();
    // The window opens with the plug-in panel shown, at 817 by 512.
    setFixedSize(ClientSize(true));
    auto *save = new QShortcut(QKeySequence::Save, this);
    connect(save, &QShortcut::activated, this, &TfrmArena::SaveContest);
}

QSize TfrmArena::ClientSize(bool withPluginPanel) const {
    // For a 60-pixel bottom widget with the panel hidden, the size is 665 by 572.
    const QSize usual = withPluginPanel ? kFullClient : kFieldAndControlsClient;
    return bottom_ == nullptr ? usual : QSize(usual.width(), usual.height() + bottom_->height());
}

void TfrmArena::PlaceControlsPanel() {
    pnlControls = Panel(this, "pnlControls", 512, 153);
    lblSteps = Label(pnlControls, "lblSteps", 1, "Steps: 0");
    lblFood = Label(pnlControls, "lblFood", 14, "Food: 0");
    rtfStats = ColoredReadOut(pnlControls, "rtfStats", 28, 85);
    rtfStats->SetLines({{"X: 0; Y: 0", std::nullopt}});
    rtfStats->setToolTip(QStringLiteral("The cell under the pointer.\n"
                                        "Ant: E energy, K kills (always 0), A aggression,\n"
                                        "T age in frames. Egg: E energy."));
    rtfColonies = ColoredReadOut(pnlControls, "rtfColonies", 112, 201);
    rtfColonies->setToolTip(QStringLiteral("Each loaded colony:\n"
                                           "At: its ants and eggs\n"
                                           "Et: their total energy\n"
                                           "Ea: their average energy"));
    memLog = ReadOut(new LogView(pnlControls), "memLog", 312, 113);
    chkHideScents = Place(new QCheckBox(QStringLiteral("Hide scents"), pnlControls),
                          "chkHideScents", 8, 428, 137, 17);
    btnStart =
        Place(new QPushButton(QStringLiteral("Restart"), pnlControls), "btnStart", 8, 448, 137, 25);
    btnQuit =
        Place(new QPushButton(QStringLiteral("Quit"), pnlControls), "btnQuit", 8, 480, 105, 25);
    btnAntpanel =
        Place(new QPushButton(QStringLiteral("<<"), pnlControls), "btnAntpanel", 120, 479, 25, 25);
}

void TfrmArena::PlacePluginPanel() {
    pnlAnts = Panel(this, "pnlAnts", 664, 153);
    flsAIs = Place(new ToggleList(pnlAnts), "flsAIs", 0, 0, 153, 441);
    flsAIs->setUniformItemSizes(true);
    btnLoad = Place(new QPushButton(QStringLiteral("Load"), pnlAnts), "btnLoad", 8, 448, 137, 25);
    chkPause = Place(new QCheckBox(QStringLiteral("Pause"), pnlAnts), "chkPause", 8, 484, 137, 17);
    // btnStep covers the right part of chkPause's area (x 64 to 145 of 8 to 145); raise draws it
    // above the checkbox, and it takes the clicks there.
    btnStep = Place(new QPushButton(QStringLiteral("Step"), pnlAnts), "btnStep", 64, 480, 81, 25);
    btnStep->raise();
}

// Within each panel by the panels' own order: the controls panel first, then
// the plug-in panel.
void TfrmArena::SetTabOrder() {
    // Each pair links order[i - 1] to order[i], so the 11 widgets form one chain of 10 links.
    QWidget *const order[] = {btnStart,      rtfStats, memLog,  btnAntpanel, btnQuit, rtfColonies,
                              chkHideScents, flsAIs,   btnLoad, btnStep,     chkPause};
    for (size_t i = 1; i < std::size(order); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
}

} // namespace formicor
