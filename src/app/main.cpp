// The program: the arena window over the plug-ins of the program's own folder.
#include "arena_window.h"
#include "message_boxes.h"

#include <QApplication>
#include <QFile>

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    formicor::ModalMessageBoxes boxes;
    const QByteArray folder = QFile::encodeName(QCoreApplication::applicationDirPath());
    formicor::TfrmArena window(folder.toStdString(), boxes);
    window.show();
    return QApplication::exec();
}
