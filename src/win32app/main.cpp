// The program: the arena window over the plug-ins of the program's own folder.
#include "core/world/random_source.h"
#include "win32_arena_window.h"
#include "win32_message_boxes.h"
#include "win32_plugin_files.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    formicor::ModalMessageBoxes boxes;
    formicor::TfrmArena window(formicor::ProgramFolder(), boxes, formicor::ClockSeed());
    return formicor::RunEventLoop(window);
}
