#pragma once

#include "contest/message_kind.h"

#include <windows.h>

#include <string>

namespace formicor {

// The system message box style of a kind: its icon and one OK button.
UINT MessageBoxStyle(MessageKind kind);

// Where the window's message boxes go, so that tests can see the texts.
class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;
    // Shows text over owner and returns once the user has closed the box.
    virtual void Show(HWND owner, MessageKind kind, const std::wstring &text) = 0;
};

// The system's modal message boxes, captioned with the program's name.
class ModalMessageBoxes : public MessageBoxes {
  public:
    void Show(HWND owner, MessageKind kind, const std::wstring &text) override;
};

} // namespace formicor
