/*
 * Sets up an unattended run from environment variables. It selects plug-ins in the arena window's
 * list; once the event loop runs, it loads them, moves the pointer, and polls until enough frames
 * have run to save a grab of the window.
 */
#include "screenshot_run.h"

#include "arena.h"
#include "arena_window.h"
#include "field_view.h"
#include "teams.h"

#include <QApplication>
#include <QCursor>
#include <QListWidget>
#include <QPixmap>
#include <QTimer>

#include <cstdio>

namespace formicor {

namespace {

constexpr int kDefaultFrames = 300;
constexpr int kPollMs = 50;

void SelectPlugins(QListWidget &list, const QStringList &names) {
    for (int row = 0; row < list.count(); ++row) {
        QListWidgetItem *item = list.item(row);
        // An empty name list selects every row.
        item->setSelected(names.isEmpty() || names.contains(item->text()));
    }
}

void RestPointerOnFirstHome(TfrmArena &window) {
    const TCell home = TeamHomes[0];
    // Cell (3, 5) maps to (28, 44) in the field view before it is turned into global screen
    // coordinates.
    QCursor::setPos(window.pbxField->mapToGlobal(QPoint(home.X * 8 + 4, home.Y * 8 + 4)));
}

void SaveWhenDone(TfrmArena &window, const QString &file, int frames) {
    auto *poll = new QTimer(&window);
    // The timer is a child of the window and checks every 50 ms; a failed save exits with status
    // 1.
    QObject::connect(poll, &QTimer::timeout, &window, [&window, poll, file, frames] {
        if (window.CurrentArena().StepCount < frames) {
            return;
        }
        poll->stop();
        if (!window.grab().save(file)) {
            std::fprintf(stderr, "Could not save the screenshot to %s\n", qPrintable(file));
            QApplication::exit(1);
            return;
        }
        QApplication::quit();
    });
    poll->start(kPollMs);
}

} // namespace

void ArrangeScreenshotRun(TfrmArena &window) {
    const QString file = qEnvironmentVariable("FORMICOR_SCREENSHOT");
    if (file.isEmpty()) {
        return;
    }
    bool valid = false;
    int frames = qEnvironmentVariableIntValue("FORMICOR_SCREENSHOT_FRAMES", &valid);
    // A missing, non-numeric or non-positive value falls back to 300 frames.
    if (!valid || frames < 1) {
        frames = kDefaultFrames;
    }
    const QStringList plugins =
        qEnvironmentVariable("FORMICOR_SCREENSHOT_PLUGINS").split(u',', Qt::SkipEmptyParts);
    SelectPlugins(*window.flsAIs, plugins);
    // Deferred with a zero timeout, so the load starts only once the event loop runs.
    QTimer::singleShot(0, &window, [&window, file, frames] {
        window.btnLoadClick();
        RestPointerOnFirstHome(window);
        SaveWhenDone(window, file, frames);
    });
}

} // namespace formicor
