// formicor-screenshot: the real window in a scripted contest, saved as an
// image. Usage: formicor-screenshot FILE.png [FRAMES [PLUGIN,PLUGIN,...]]
#include "arena_window.h"
#include "message_boxes.h"
#include "screenshot_run.h"

#include <QApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty() || arguments.size() > 3) {
        std::fprintf(stderr, "Usage: formicor-screenshot FILE.png [FRAMES [PLUGIN,PLUGIN,...]]\n");
        return 2;
    }
    formicor::ScreenshotRun run;
    run.File = arguments[0];
    if (arguments.size() > 1) {
        bool valid = false;
        run.Frames = arguments[1].toInt(&valid);
        if (!valid || run.Frames < 1) {
            std::fprintf(stderr, "FRAMES must be a whole number of 1 or more, not %s\n",
                         qPrintable(arguments[1]));
            return 2;
        }
    }
    if (arguments.size() > 2) {
        run.Plugins = arguments[2].split(u',', Qt::SkipEmptyParts);
    }
    formicor::ModalMessageBoxes boxes;
    const QByteArray folder = QFile::encodeName(QCoreApplication::applicationDirPath());
    formicor::TfrmArena window(folder.toStdString(), boxes);
    window.show();
    formicor::ArrangeScreenshotRun(window, run);
    return QApplication::exec();
}
