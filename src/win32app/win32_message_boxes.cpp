#include "win32_message_boxes.h"

namespace formicor {

void ModalMessageBoxes::Show(HWND owner, MessageKind kind, const std::wstring &text) {
    const UINT icon = kind == MessageKind::Error ? MB_ICONERROR : MB_ICONINFORMATION;
    MessageBoxW(owner, text.c_str(), L"Formicor", MB_OK | icon);
}

} // namespace formicor
