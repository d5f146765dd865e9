/*
 * Drives the real main window through a scripted contest and saves an image of it.
 * ArrangeScreenshotRun selects the plug-ins in the list, unless the statistics mode loads them by
 * file name instead. It then starts the contest from a zero-delay timer, once the event loop is
 * running. A polling timer then checks the step count every kPollMs and, once run.Frames is
 * reached, grabs the window, saves the image and ends the application.
 */
#include "screenshot_run.h"

#include "app/arena_window.h"
#include "app/field_view.h"
#include "app/statistics_window.h"
#include "core/world/arena.h"
#include "core/world/teams.h"
#include "view/cell_pixels.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace formicor {

namespace {

// The contest keeps stepping between polls, so the grab may show a step past the requested frame
// count.
constexpr int kPollMs = 50;

void SelectPlugins(QListWidget &list, const QStringList &names) {
    for (int row = 0; row < list.count(); ++row) {
        QListWidgetItem *item = list.item(row);
        // An empty name list selects every item. Otherwise an item is selected only when its text
        // matches a name exactly.
        item->setSelected(names.isEmpty() || names.contains(item->text()));
    }
}

void RestPointerOnFirstHome(TfrmArena &window) {
    const TCell home = TeamHomes[0];
    // Places the pointer in the middle of the first home's cell: x = X * kCellPixels + kCellPixels
    // / 2 in the field widget's coordinates, mapped to the screen.
    const int middle = kCellPixels / 2;
    QCursor::setPos(window.pbxField->mapToGlobal(
        QPoint(home.X * kCellPixels + middle, home.Y * kCellPixels + middle)));
}

// The main window, and the statistics window to its right when it is open.
QPixmap Grab(TfrmArena &window) {
    const QPixmap main = window.grab();
    StatisticsWindow *statistics = window.Statistics();
    if (statistics == nullptr || !statistics->isVisible()) {
        return main;
    }
    // Refreshes the statistics before grabbing them, so they match the step shown in the main
    // window.
    statistics->Refresh();
    const QPixmap beside = statistics->grab();
    constexpr int kGap = 8;
    // Width is both grabs plus the gap, and height is the taller one. The white fill shows in the
    // gap and below the shorter grab.
    QPixmap both(main.width() + kGap + beside.width(), std::max(main.height(), beside.height()));
    both.fill(Qt::white);
    QPainter painter(&both);
    painter.drawPixmap(0, 0, main);
    painter.drawPixmap(main.width() + kGap, 0, beside);
    return both;
}

std::vector<std::string> FilesInProgramFolder(const QStringList &names) {
    std::vector<std::string> files;
    for (const QString &name : names) {
        files.push_back(
            QFile::encodeName(QCoreApplication::applicationDirPath() + u'/' + name).toStdString());
    }
    return files;
}

void SaveWhenDone(TfrmArena &window, const QString &file, int frames) {
    // The timer is parented to the window, so it is deleted with it. The lambda captures the file
    // and the frame count by value.
    auto *poll = new QTimer(&window);
    QObject::connect(poll, &QTimer::timeout, &window, [&window, poll, file, frames] {
        if (window.CurrentArena().StepCount < frames) {
            return;
        }
        poll->stop();
        if (!Grab(window).save(file)) {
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
    // In statistics mode the plug-ins come from files named in run.Plugins, so the list selection
    // is left alone.
    if (!run.Statistics) {
        SelectPlugins(*window.flsAIs, run.Plugins);
    }
    // run is copied into the lambda, so the caller's object need not outlive this call.
    QTimer::singleShot(0, &window, [&window, run] {
        if (run.Statistics) {
            window.StartContest(std::nullopt, FilesInProgramFolder(run.Plugins));
            window.ShowStatistics();
        } else {
            window.btnLoadClick();
        }
        RestPointerOnFirstHome(window);
        SaveWhenDone(window, run.File, run.Frames);
    });
}

} // namespace formicor
