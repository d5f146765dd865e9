#include "screenshot_run.h"

#include "arena.h"
#include "arena_window.h"
#include "cell_pixels.h"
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

constexpr int kPollMs = 50;

void SelectPlugins(QListWidget &list, const QStringList &names) {
    for (int row = 0; row < list.count(); ++row) {
        QListWidgetItem *item = list.item(row);
        item->setSelected(names.isEmpty() || names.contains(item->text()));
    }
}

void RestPointerOnFirstHome(TfrmArena &window) {
    const TCell home = TeamHomes[0];
    const int middle = kCellPixels / 2;
    QCursor::setPos(window.pbxField->mapToGlobal(
        QPoint(home.X * kCellPixels + middle, home.Y * kCellPixels + middle)));
}

void SaveWhenDone(TfrmArena &window, const QString &file, int frames) {
    auto *poll = new QTimer(&window);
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

void ArrangeScreenshotRun(TfrmArena &window, const ScreenshotRun &run) {
    SelectPlugins(*window.flsAIs, run.Plugins);
    QTimer::singleShot(0, &window, [&window, run] {
        window.btnLoadClick();
        RestPointerOnFirstHome(window);
        SaveWhenDone(window, run.File, run.Frames);
    });
}

} // namespace formicor
