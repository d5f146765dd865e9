// The program: the arena window over the plug-ins of the program's own folder,
// or, with --replay FILE, over a recorded contest.
#include "arena_window.h"
#include "byte_stream.h"
#include "message_boxes.h"
#include "replay_viewer.h"

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <memory>

namespace {

constexpr int kUsageError = 2;

} // namespace

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const bool replay = arguments.size() == 2 && arguments[0] == QStringLiteral("--replay");
    if (!arguments.isEmpty() && !replay) {
        std::fputs("Usage: formicor [--replay FILE]\n", stderr);
        return kUsageError;
    }
    formicor::ModalMessageBoxes boxes;
    const QByteArray folder = QFile::encodeName(QCoreApplication::applicationDirPath());
    formicor::TfrmArena window(folder.toStdString(), boxes);
    std::unique_ptr<formicor::ReplayViewer> viewer;
    if (replay) {
        const QByteArray file = QFile::encodeName(arguments[1]);
        try {
            viewer = std::make_unique<formicor::ReplayViewer>(
                window, formicor::replay::ReplayReader::Open(file.toStdString()));
        } catch (const formicor::FormatError &error) {
            std::fprintf(stderr, "formicor: %s: %s\n", file.constData(), error.what());
            return kUsageError;
        }
    }
    window.show();
    return QApplication::exec();
}
