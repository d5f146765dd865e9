// formicor-screenshot: the real window in a scripted contest, saved as an
// image. Usage: formicor-screenshot [--statistics] FILE.png [FRAMES [PLUGIN,PLUGIN,...]]
#include "app/arena_window.h"
#include "app/message_boxes.h"
#include "screenshot_run.h"

#include <QApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    formicor::ScreenshotRun run;
    // --statistics is recognized only as the first argument. Everything after it is FILE, then
    // FRAMES, then the plug-in list.
    if (!arguments.isEmpty() && arguments[0] == QStringLiteral("--statistics")) {
        run.Statistics = true;
        arguments.removeFirst();
    }
    if (arguments.isEmpty() || arguments.size() > 3) {
        std::fprintf(stderr, "Usage: formicor-screenshot [--statistics] FILE.png "
                             "[FRAMES [PLUGIN,PLUGIN,...]]\n");
        // Status 2 marks a usage error, as it does for a bad FRAMES below.
        return 2;
    }
    run.File = arguments[0];
    if (arguments.size() > 1) {
        bool valid = false;
        // toInt fails on text such as "10x" or an empty string. "0" parses but is rejected as
        // below 1.
        run.Frames = arguments[1].toInt(&valid);
        if (!valid || run.Frames < 1) {
            std::fprintf(stderr, "FRAMES must be a whole number of 1 or more, not %s\n",
                         qPrintable(arguments[1]));
            return 2;
        }
    }
    if (arguments.size() > 2) {
        // SkipEmptyParts makes "a,,b" give two names and a lone "," give none, and an empty list
        // selects every listed plug-in.
        run.Plugins = arguments[2].split(u',', Qt::SkipEmptyParts);
    }
    formicor::ModalMessageBoxes boxes;
    const QByteArray folder = QFile::encodeName(QCoreApplication::applicationDirPath());
    formicor::TfrmArena window(folder.toStdString(), boxes);
    window.show();
    // ArrangeScreenshotRun only schedules the work. exec runs the event loop, and its return value
    // (0 after quit, 1 after a failed save) becomes the exit status.
    formicor::ArrangeScreenshotRun(window, run);
    return QApplication::exec();
}
