// Drives the Windows arena window through a scripted contest and writes what
// the screen shows as a binary PPM file:
//   formicor_window_picture FOLDER SEED FRAMES show|hide field|window OUT.ppm COLONY...
// The script: Pause, Hide scents if asked, the colonies selected, Load (a new
// arena and one frame), then FRAMES clicks on Step. "field" writes the 512 x
// 512 pixels of the field, "window" the window's whole client area.
#include "core/world/arena.h"
#include "core/world/teams.h"
#include "window_driver.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char *argv[]) {
    if (argc < 7) {
        std::cerr << "usage: formicor_window_picture FOLDER SEED FRAMES show|hide field|window "
                     "OUT.ppm COLONY...\n";
        return 2;
    }
    using namespace formicor;
    const int frames = std::atoi(argv[3]);
    const bool wholeWindow = std::string(argv[5]) == "window";
    test::DrivenWindow window(argv[1], std::strtoull(argv[2], nullptr, 10));
    SetWindowPos(window->frmArena, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE);

    test::Click(window->chkPause);
    if (window->CurrentArena().StepCount != 0) {
        std::cerr << "a frame ran before Pause\n";
        return 1;
    }
    if (std::string(argv[4]) == "hide") {
        test::Click(window->chkHideScents);
    }
    if (!test::SelectPlugins(*window, std::vector<std::string>(argv + 7, argv + argc))) {
        std::cerr << "a colony is not in the list\n";
        return 1;
    }
    test::Click(window->btnLoad);
    for (int frame = 0; frame < frames; ++frame) {
        test::Click(window->btnStep);
    }
    if (wholeWindow) {
        // The pointer rests on the first colony's home, as a user's would.
        SendMessageW(window->pbxField.Handle(), WM_MOUSEMOVE, 0,
                     MAKELPARAM(TeamHomes[0].X * 8 + 4, TeamHomes[0].Y * 8 + 4));
    }
    UpdateWindow(window->frmArena);
    test::DispatchWaitingMessages();
    for (const auto &box : window.boxes.Boxes) {
        std::cerr << box.Text << '\n';
    }

    RECT place{0, 0, 512, 512};
    HWND source = window->pbxField.Handle();
    if (wholeWindow) {
        GetClientRect(window->frmArena, &place);
        MapWindowPoints(window->frmArena, HWND_DESKTOP, reinterpret_cast<POINT *>(&place), 2);
        source = nullptr;
    }
    HDC dc = GetDC(source);
    const int width = place.right - place.left;
    const int height = place.bottom - place.top;
    const std::vector<uint8_t> rgb = test::ScreenPixels(dc, place.left, place.top, width, height);
    ReleaseDC(source, dc);

    std::ofstream out(argv[6], std::ios::binary);
    out << "P6\n" << width << ' ' << height << "\n255\n";
    out.write(reinterpret_cast<const char *>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    return out && window.boxes.Boxes.empty() ? 0 : 1;
}
