#pragma once

#include "win32app/win32_arena_window.h"
#include "win32app/win32_message_boxes.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Drives the Windows arena window through its messages, as the user would.
namespace formicor::test {

// Keeps the texts of the window's message boxes. Each box is the program's
// own modal box of the system; while it is open, whileOpen (if set) sees the
// window and what the box shows is read, then the box is closed as the user
// would close it.
class ClosingMessageBoxes : public MessageBoxes {
  public:
    void Show(HWND owner, MessageKind kind, const std::wstring &text) override;

    struct Shown {
        MessageKind Kind;
        std::string Text;    // UTF-8
        std::string BoxText; // UTF-8, the text the open box shows
        HICON BoxIcon = nullptr;
    };
    std::vector<Shown> Boxes;
    std::function<void()> whileOpen;
};

// A window over the plug-ins of a folder with a fixed seed, and its boxes.
struct DrivenWindow {
    explicit DrivenWindow(const std::string &folder, uint64_t seed = 1);
    // Closes the window and takes back the end of the event loop that closing
    // it asks for, so that the next window's message boxes are not ended.
    ~DrivenWindow();
    ClosingMessageBoxes boxes;
    std::unique_ptr<TfrmArena> window;
    TfrmArena &operator*() { return *window; }
    TfrmArena *operator->() { return window.get(); }
};

// Dispatches every message waiting in the thread's queue.
void DispatchWaitingMessages();

// A click on a button or check box.
void Click(HWND control);

// Selects the named entries of the plug-in list; false if one is missing.
bool SelectPlugins(TfrmArena &window, const std::vector<std::string> &names);

std::string WindowText(HWND window);
SIZE ClientSize(HWND window);
// left, top, width, height within the parent's client area.
RECT PlaceInParent(HWND control);

// The pixels of a rectangle of a device context, as rows of red, green, blue.
std::vector<uint8_t> ScreenPixels(HDC source, int left, int top, int width, int height);

// The folder of the test colonies, in the form the window takes.
std::string TestColonies();

} // namespace formicor::test
