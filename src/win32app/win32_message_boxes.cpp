/*
 * Shows the contest's messages in system message boxes, with an icon chosen by the message kind.
 */
#include "win32_message_boxes.h"

namespace formicor {

UINT MessageBoxStyle(MessageKind kind) {
    return MB_OK | (kind == MessageKind::Error ? MB_ICONERROR : MB_ICONINFORMATION);
}

void ModalMessageBoxes::Show(HWND owner, MessageKind kind, const std::wstring &text) {
    // MessageBoxW blocks until the user closes the box.
    MessageBoxW(owner, text.c_str(), L"Formicor", MessageBoxStyle(kind));
}

} // namespace formicor
