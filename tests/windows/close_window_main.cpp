// Finds a top-level window by its caption, prints the size of its client
// area as WIDTHxHEIGHT and asks it to close, as the close box would:
//   formicor_close_window CAPTION
// Exits with 1 when no such window is there.
#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char *argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: formicor_close_window CAPTION\n");
        return 2;
    }
    HWND window = FindWindowA(nullptr, argv[1]);
    if (window == nullptr) {
        std::fprintf(stderr, "no window captioned \"%s\"\n", argv[1]);
        return 1;
    }
    RECT client{};
    GetClientRect(window, &client);
    std::printf("%ldx%ld\n", client.right - client.left, client.bottom - client.top);
    PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    return 0;
}
