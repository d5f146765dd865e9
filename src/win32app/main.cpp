// The program: the arena window over the plug-ins of the program's own folder.
#include "arena_window.h"
#include "message_boxes.h"
#include "plugin_files.h"
#include "random_source.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    formicor::ModalMessageBoxes boxes;
    formicor::TfrmArena window(formicor::ProgramFolder(), boxes, formicor::ClockSeed());
    return formicor::RunEventLoop(window);
}
