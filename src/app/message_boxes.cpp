#include "message_boxes.h"

#include <QApplication>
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

} // namespace formicor
