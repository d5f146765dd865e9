/*
 * Implements MessageBoxes with Qt's modal dialogs, each parented to the given owner and captioned
 * with the application name.
 */
#include "message_boxes.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace formicor {

void ModalMessageBoxes::Show(QWidget &owner, MessageKind kind, const QString &text) {
    const QString caption = QApplication::applicationName();
    if (kind == MessageKind::Error) {
        QMessageBox::critical(&owner, caption, text);
    } else {
        QMessageBox::information(&owner, caption, text);
    }
}

QString ModalMessageBoxes::AskSaveFileName(QWidget &owner, const QString &caption) {
    // Gives an empty string when the user cancels; replay files are offered first.
    return QFileDialog::getSaveFileName(
        &owner, caption, QString(), QStringLiteral("Formicor replays (*.replay);;All files (*)"));
}

} // namespace formicor
