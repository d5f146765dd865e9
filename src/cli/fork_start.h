#pragma once

#include "replay/replay_reader.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace formicor::cli {

// The recorded frame a fork goes on from, with every ant's and egg's memory.
// A replay holds the memories only at its full frames (every 250th); for a
// frame between two of them the recorded colonies are run again from the
// full frame before it, and every frame they make is checked against the
// recorded one (the world without the memories, and the figures on
// display). Each recorded colony runs the library with the recorded SHA-256:
// the fork's file for its slot when it is that library, else the recorded
// file (both taken relative to folder). A missing library or a frame that
// comes out otherwise than recorded throws FormatError naming it.
replay::ReplayFrame ForkStartFrame(replay::ReplayReader &reader, int32_t frame,
                                   const std::vector<std::string> &plugins,
                                   const std::filesystem::path &folder, bool disqualifyOnFault);

// The files a fork from this replay may load besides its own: the recorded
// libraries, resolved against folder.
std::vector<std::string> RecordedLibraries(const replay::ReplayHeader &header,
                                           const std::filesystem::path &folder);

} // namespace formicor::cli
