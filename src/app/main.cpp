// The program: the arena window over the plug-ins of the program's own folder,
// or, with --replay FILE, over a recorded contest.
#include "arena_window.h"
#include "message_boxes.h"
#include "replay_viewer.h"
#include "window_options.h"

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <memory>

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    // Qt has taken its own options out of argv.
    const formicor::WindowOptions options =
        formicor::ParseWindowOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!options.Error.empty()) {
        std::fprintf(stderr, "formicor: %s\n%s", options.Error.c_str(), formicor::kWindowUsage);
        return 2;
    }
    if (options.Help) {
        std::fputs(formicor::kWindowUsage, stdout);
        return 0;
    }
    formicor::ModalMessageBoxes boxes;
    const QByteArray folder = QFile::encodeName(QCoreApplication::applicationDirPath());
    formicor::TfrmArena window(folder.toStdString(), boxes);
    window.SetSandbox({!options.NoSandbox, options.RequireSandbox});
    std::unique_ptr<formicor::ReplayViewer> viewer;
    if (options.Replay) {
        viewer = formicor::OpenReplayViewer(window, boxes, *options.Replay);
        if (!viewer) {
            return 2;
        }
    }
    window.show();
    if (options.StartsContest()) {
        window.StartContest(options.Seed, options.Plugins);
    }
    return QApplication::exec();
}
