#pragma once

#include "contest/message_kind.h"

#include <QString>

class QWidget;

namespace formicor {

// Where the window's message boxes go, so that tests can read the texts
// without a modal box blocking them.
class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;
    // Shows text over owner and returns once the user has closed the box.
    virtual void Show(QWidget &owner, MessageKind kind, const QString &text) = 0;
    // Asks where to save a file; empty when the user cancels.
    virtual QString AskSaveFileName(QWidget &owner, const QString &caption) = 0;
};

// The real modal boxes, captioned with the application's name.
class ModalMessageBoxes : public MessageBoxes {
  public:
    void Show(QWidget &owner, MessageKind kind, const QString &text) override;
    QString AskSaveFileName(QWidget &owner, const QString &caption) override;
};

} // namespace formicor
