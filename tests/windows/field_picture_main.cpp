// Writes the field picture that the view library composes for a scripted
// contest, as a binary PPM file, for comparison with the Windows window:
//   formicor_field_picture FOLDER SEED FRAMES show|hide OUT.ppm COLONY...
// The script is the window's: a first arena, then Load with the colonies
// (a new arena and one frame), then FRAMES frames.
#include "core/frame.h"
#include "core/match.h"
#include "core/world/arena.h"
#include "core/world/arena_generation.h"
#include "support/test_colonies.h"
#include "view/field_renderer.h"
#include "view/picture.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char *argv[]) {
    if (argc < 6) {
        std::cerr << "usage: formicor_field_picture FOLDER SEED FRAMES show|hide OUT.ppm "
                     "COLONY...\n";
        return 2;
    }
    using namespace formicor;
    const std::string folder = argv[1];
    Match match(std::strtoull(argv[2], nullptr, 10));
    Arena &arena = match.World;
    const int frames = std::atoi(argv[3]);
    const bool hideScents = std::string(argv[4]) == "hide";
    const std::vector<std::string> names(argv + 6, argv + argc);

    GenerateNew(arena);
    test::RecordingSink sink;
    LoadSlots(match.Slots, folder, names, sink);
    GenerateNew(arena);
    for (int frame = 0; frame <= frames; ++frame) {
        RunFrame(arena);
    }
    Picture picture;
    DrawField(arena, hideScents, picture);

    std::ofstream out(argv[5], std::ios::binary);
    out << "P6\n" << Picture::kWidth << ' ' << Picture::kHeight << "\n255\n";
    out.write(reinterpret_cast<const char *>(picture.Data()),
              static_cast<std::streamsize>(Picture::kBytesPerLine) * Picture::kHeight);
    for (const std::string &message : sink.Messages) {
        std::cerr << message << '\n';
    }
    return out && sink.Messages.empty() ? 0 : 1;
}
